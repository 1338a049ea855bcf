#include "device/download.h"
#include "download_fixture.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"

#include <QTest>

namespace {

// The time the simulated card events begin from; every test fills March 2024.
const QDateTime Start(QDate(2024, 3, 11), QTime(7, 0, 0));

QStringList countMessages(const RecordingMainView &view)
{
    // Only the closing "Liczba pobranych zdarzeń" message matches, so an empty list means no count
    // was shown.
    return view.callsStartingWith(QStringLiteral("appendMessage Liczba"));
}

QString countMessage(int count, int fresh)
{
    return QStringLiteral("appendMessage Liczba pobranych zdarzeń: %1, w tym %2 nowe").arg(count).arg(fresh);
}

QList<int> progressValues(const RecordingMainView &view)
{
    QList<int> values;
    // A call such as "setProgress 42" yields 42; mid(12) skips the 12 characters of "setProgress
    // ".
    for (const QString &call : view.callsStartingWith(QStringLiteral("setProgress ")))
        values.append(call.mid(12).toInt());
    return values;
}

int tableSize(const Database &db)
{
    int n = 0;
    // Counts every event across the whole table.
    forEachEvent(db, [&](const EventRecord &) { ++n; });
    return n;
}

} // namespace

class TestDownload : public QObject {
    Q_OBJECT
private slots:
    void recordCounts_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("chunksRead");
        // Exchanges grow with the records: none takes one read, one to three take two, and four to
        // six take three.
        QTest::newRow("empty memory") << 0 << 1;
        QTest::newRow("one record") << 1 << 2;
        QTest::newRow("three records") << 3 << 2;
        QTest::newRow("four records") << 4 << 3;
        QTest::newRow("five records") << 5 << 3;
        QTest::newRow("six records") << 6 << 3;
    }
    void recordCounts()
    {
        QFETCH(int, records);
        QFETCH(int, chunksRead);
        DownloadFixture f;
        f.recorder.fillWithCardEvents(records, Start);
        f.connect();
        const int before = f.recorder.exchangeCount();
        const DownloadResult result = f.download();
        // The outcome is Finished even for an empty memory.
        QCOMPARE(result.outcome, DownloadOutcome::Finished);
        QCOMPARE(int(result.recordCount), records);
        QCOMPARE(f.recorder.exchangeCount() - before, chunksRead);
        QCOMPARE(countMessages(f.view), QStringList { countMessage(records, records) });
        QCOMPARE(f.view.rows().size(), records);
        QCOMPARE(tableSize(f.db), records);
        // The session keeps the new-event count for the caller.
        QCOMPARE(f.session.newEventCount, uint32_t(records));
    }

    void aFinishedDownloadTalksToTheWindowInOrder()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(4, Start);
        f.connect();
        f.timers.arm(CardPollTimer, 1000);
        f.download();
        // Controls are disabled first and enabled last. The progress bar shows one value per
        // exchange, three zeros for four records, before the table is refreshed and the count
        // announced.
        QCOMPARE(f.view.calls(),
            (QStringList { QStringLiteral("setControlsEnabled 0"),
                QStringLiteral("appendMessage Rozpoczęcie pobierania zdarzeń. Proszę czekać..."),
                QStringLiteral("clearDeviceEventList"), QStringLiteral("showProgress 1"),
                QStringLiteral("setProgress 0"), QStringLiteral("setProgress 0"),
                QStringLiteral("setProgress 0"), QStringLiteral("showProgress 0"),
                QStringLiteral("refreshAfterDownload"), countMessage(4, 4),
                QStringLiteral("setControlsEnabled 1") }));
        // 0x23 is logged at the start and 0x24 after a finished download.
        QCOMPARE(f.loggedCodes(), (QStringList { QStringLiteral("0x23"), QStringLiteral("0x24") }));
        QVERIFY(f.prompter.prompts().isEmpty());
        // The card poll armed before the download runs again afterwards with its old period.
        QVERIFY(f.timers.isArmed(CardPollTimer));
        QCOMPARE(f.timers.period(CardPollTimer), 1000);
    }

    void shutdownInTheMiddleKeepsWhatWasMerged_data()
    {
        QTest::addColumn<int>("deliveredCalls");
        QTest::addColumn<int>("merged");
        // With ten records, the first delivered call starts the download and each later one merges
        // one chunk of three. Three calls therefore merge two chunks, 6 events, and five calls
        // merge 10 events.
        QTest::newRow("before the start") << 0 << 0;
        QTest::newRow("after two chunks") << 3 << 6;
        QTest::newRow("at the end") << 5 << 10;
    }
    void shutdownInTheMiddleKeepsWhatWasMerged()
    {
        QFETCH(int, deliveredCalls);
        QFETCH(int, merged);
        DownloadFixture f;
        f.recorder.fillWithCardEvents(10, Start);
        f.connect();
        int calls = 0;
        // Returning false stands for a GUI thread that will no longer run work, as at shutdown.
        f.context.onGuiThread = [&](const std::function<void()> &work) {
            if (calls++ >= deliveredCalls)
                return false;
            work();
            return true;
        };
        const DownloadResult result = f.download();
        QCOMPARE(result.outcome, DownloadOutcome::Interrupted);
        const MonthSlot *march = f.db.monthSlot(2024, 3);
        QCOMPARE(march ? int(march->count()) : 0, merged);
        // Nothing more was read once a call went undelivered.
        QCOMPARE(calls, deliveredCalls + 1);
        QVERIFY(!f.view.calls().contains(QStringLiteral("refreshAfterDownload")));
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    // Several chunks per GUI call: the same table, rows, progress and count;
    // a read error still merges what arrived before it.
    void chunksTakenTogether_data()
    {
        QTest::addColumn<int>("records");
        QTest::addColumn<int>("unplugAfter");
        QTest::newRow("end inside a call") << 100 << -1;
        // 3 * 16 * 2 = 96 records fill exactly two calls of 16 chunks with three records each.
        QTest::newRow("end on a call's edge") << 3 * 16 * 2 << -1;
        // The unplug comes after 20 exchanges, partway through the second call.
        QTest::newRow("read error") << 200 << 20;
    }
    void chunksTakenTogether()
    {
        QFETCH(int, records);
        QFETCH(int, unplugAfter);
        DownloadFixture one;
        DownloadFixture together;
        // Sixteen chunks are handed to the GUI thread per call instead of one.
        together.context.chunksPerGuiCall = 16;
        int callsTogether = 0;
        together.context.onGuiThread = [&](const std::function<void()> &work) {
            ++callsTogether;
            work();
            return true;
        };
        // Both fixtures get the same memory and the same fault, so only the grouping differs.
        for (DownloadFixture *f : { &one, &together }) {
            f->recorder.fillWithCardEvents(records, Start);
            f->connect();
            if (unplugAfter >= 0)
                f->recorder.faults.disconnectAfter = f->recorder.exchangeCount() + unplugAfter;
        }
        const DownloadResult a = one.download();
        const DownloadResult b = together.download();
        QCOMPARE(int(b.outcome), int(a.outcome));
        QCOMPARE(b.newEventCount, a.newEventCount);
        QCOMPARE(tableSize(together.db), tableSize(one.db));
        QCOMPARE(together.view.rows(), one.view.rows());
        QCOMPARE(progressValues(together.view), progressValues(one.view));
        QCOMPARE(countMessages(together.view), countMessages(one.view));
        QCOMPARE(together.prompter.texts(), one.prompter.texts());
        // Start, one call per 16 chunks (the empty chunk included), end.
        const int chunks = unplugAfter >= 0 ? unplugAfter : records / 3 + 1;
        // For 100 records there are 34 chunks and (34 + 15) / 16 = 3 grouped calls, plus the start
        // and end calls, 5 in all. For the read error, 20 chunks give 2 + 2 = 4.
        QCOMPARE(callsTogether, 2 + (chunks + 15) / 16);
    }

    void theCardPollIsStoppedWhileTheDownloadRuns()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(2, Start);
        f.connect();
        f.timers.arm(CardPollTimer, 1000);
        bool pollArmedDuringRead = true;
        // Samples the poll timer after each call between the first setProgress and showProgress 0,
        // that is, while chunks are being read.
        f.context.onGuiThread = [&](const std::function<void()> &work) {
            work();
            if (!f.view.callsStartingWith(QStringLiteral("setProgress")).isEmpty()
                && f.view.callsStartingWith(QStringLiteral("showProgress 0")).isEmpty())
                pollArmedDuringRead = f.timers.isArmed(CardPollTimer);
            return true;
        };
        f.download();
        QVERIFY(!pollArmedDuringRead);
        QVERIFY(f.timers.isArmed(CardPollTimer));
    }

    void secondDownloadFindsNothingNew()
    {
        DownloadFixture f;
        f.recorder.addDemoEvents(10, Start);
        f.connect();
        f.download();
        f.view.clearDeviceEventList();
        const DownloadResult again = f.download();
        QCOMPARE(again.newEventCount, 0u);
        // The second download counts all 10 events again but finds 0 new ones.
        QCOMPARE(countMessages(f.view).last(), countMessage(10, 0));
        QCOMPARE(tableSize(f.db), 10);
        // After two downloads every event carries origin 2, and no duplicates were added.
        forEachEvent(f.db, [](const EventRecord &event) { QCOMPARE(event.origin, uint8_t(2)); });
        QCOMPARE(f.view.rows().size(), 10); // the list was emptied first
    }

    void knownEventsKeepTheirPlace()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(3, Start);
        EventRecord local;
        local.type = ManualEvent;
        local.year = 2024;
        local.month = 3;
        local.day = 1;
        local.hour = 9;
        // A manual event on 1 March, earlier than every downloaded one, so it sorts to index 0.
        insertEvent(f.db, local);
        f.connect();
        f.download();
        // Origin 0 marks the event known only locally; the first downloaded event follows at index
        // 1 with origin 1.
        QCOMPARE(f.db.monthSlot(2024, 3)->events[0].origin, uint8_t(0)); // only in the local table
        QCOMPARE(f.db.monthSlot(2024, 3)->events[1].origin, uint8_t(1));
    }

    void fullMemory()
    {
        DownloadFixture f;
        // Every slot of the memory is filled, 65536 records.
        f.recorder.fillWithCardEvents(SimulatedRecorder::SlotCount, Start);
        f.connect();
        const int before = f.recorder.exchangeCount();
        const DownloadResult result = f.download();
        QCOMPARE(result.outcome, DownloadOutcome::Finished);
        // 65536 slots of 16 bytes make 1048576 bytes. 21845 chunks of 48 bytes cover 1048560 of
        // them, and the last 16-byte slot is read on its own, giving 21846 exchanges.
        QCOMPARE(f.recorder.exchangeCount() - before, 21846);
        QCOMPARE(countMessages(f.view), QStringList { countMessage(65536, 65536) });
        QCOMPARE(f.view.rows().size(), 65536);
        QCOMPARE(f.view.rows().last().at(2), QStringLiteral("102000ffff"));
        const QList<int> progress = progressValues(f.view);
        // One progress value per 48-byte chunk, none for the lone last slot.
        QCOMPARE(progress.size(), 21845);
        QCOMPARE(progress.first(), 0);
        // The last chunk starts at 1048512, which is record 65532. 65532 * 100 / 65536 in integer
        // arithmetic is 99, so the bar never shows 100.
        QCOMPARE(progress.last(), 1048512 / 16 * 100 / 65536);
        QVERIFY(std::is_sorted(progress.begin(), progress.end()));
    }

    // The last chunk of the memory leaves its last slot to a read of its own;
    // a memory that is nearly full must still count what it holds.
    void nearlyFullMemory_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("65533") << 65533;
        QTest::newRow("65534") << 65534;
        QTest::newRow("65535") << 65535;
    }
    void nearlyFullMemory()
    {
        QFETCH(int, records);
        DownloadFixture f;
        f.recorder.fillWithCardEvents(records, Start);
        f.connect();
        const DownloadResult result = f.download();
        QCOMPARE(int(result.recordCount), records);
        QCOMPARE(countMessages(f.view), QStringList { countMessage(records, records) });
    }

    void badChecksumIsListedButNotMerged()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(5, Start);
        // Corrupts the checksum of one record of the five.
        f.recorder.corruptChecksum(2);
        f.connect();
        const DownloadResult result = f.download();
        QCOMPARE(result.recordCount, 5u);
        // All 5 records are counted and listed, but only 4 are new, because the corrupted one is
        // not merged.
        QCOMPARE(result.newEventCount, 4u);
        QCOMPARE(f.view.rows().size(), 5);
        QCOMPARE(tableSize(f.db), 4);
    }

    void pendingRepliesDoNotDisturbTheDownload()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(7, Start);
        // Two stale reports arrive before each reply and must be skipped, not taken as the answer.
        f.recorder.faults.pendingReportsBeforeReply = 2;
        f.connect();
        QCOMPARE(f.download().recordCount, 7u);
    }

    void unplugMidway()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(30, Start);
        f.connect();
        f.timers.arm(CardPollTimer, 1000);
        // Only four more exchanges succeed, so the download gets four chunks of three, 12 records,
        // before the unplug.
        f.recorder.faults.disconnectAfter = f.recorder.exchangeCount() + 4;
        const DownloadResult result = f.download();
        QCOMPARE(result.outcome, DownloadOutcome::ReadError);
        QCOMPARE(f.view.rows().size(), 12); // four chunks arrived
        QCOMPARE(tableSize(f.db), 12);
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd odczytu!") });
        const Prompt box = f.prompter.prompts().first();
        QCOMPARE(box.caption, QStringLiteral("Błąd"));
        QCOMPARE(box.icon, PromptIcon::Warning);
        QVERIFY(box.systemModal);
        // A read error closes the connection and leaves the card poll stopped.
        QVERIFY(!f.session.connectedLink);
        QVERIFY(!f.timers.isArmed(CardPollTimer));
        const QStringList calls = f.view.calls();
        QCOMPARE(calls.mid(calls.size() - 3),
            (QStringList { QStringLiteral("setStatusText Rozłączony"), QStringLiteral("showProgress 0"),
                QStringLiteral("setControlsEnabled 1") }));
        QVERIFY(countMessages(f.view).isEmpty());
        // After 0x23, a read error logs 0x25 instead of 0x24.
        QCOMPARE(f.loggedCodes(), (QStringList { QStringLiteral("0x23"), QStringLiteral("0x25") }));
    }

    void silentRecorderIsAReadError()
    {
        DownloadFixture f;
        f.recorder.fillWithCardEvents(30, Start);
        f.connect();
        // The recorder answers two more exchanges, so only two chunks, 6 rows, arrive.
        f.recorder.faults.stopAnsweringAfter = f.recorder.exchangeCount() + 2;
        QCOMPARE(f.download().outcome, DownloadOutcome::ReadError);
        QCOMPARE(f.view.rows().size(), 6);
    }

    void refusedChunkIsAskedForAgain_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("finished");
        QTest::newRow("once") << 1 << true;
        QTest::newRow("three times") << 3 << true;
        QTest::newRow("four times") << 4 << false;
    }
    void refusedChunkIsAskedForAgain()
    {
        QFETCH(int, refusals);
        QFETCH(bool, finished);
        DownloadFixture f;
        f.recorder.fillWithCardEvents(9, Start);
        f.connect();
        // The second chunk is refused.
        for (int i = 0; i < refusals; ++i)
            f.recorder.faults.refusedExchanges.insert(f.recorder.exchangeCount() + 1 + i);
        const DownloadResult result = f.download();
        QCOMPARE(result.outcome, finished ? DownloadOutcome::Finished : DownloadOutcome::ReadError);
        // Three refusals are retried through. A fourth is a read error that keeps only the first
        // chunk's 3 records.
        QCOMPARE(f.view.rows().size(), finished ? 9 : 3);
        QCOMPARE(tableSize(f.db), finished ? 9 : 3);
        if (finished)
            QCOMPARE(result.recordCount, 9u);
    }

    void notConnected()
    {
        DownloadFixture f;
        // Stale from an earlier download; a failed start must still reset it to 0.
        f.session.newEventCount = 17;
        f.timers.arm(CardPollTimer, 1000);
        const DownloadResult result = f.download();
        QCOMPARE(result.outcome, DownloadOutcome::NotConnected);
        QCOMPARE(f.session.newEventCount, 0u);
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Nie połączony") });
        QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Error);
        // Nothing touches the view, the log or the timer when there is no connection; only the
        // error box appears.
        QVERIFY(f.view.calls().isEmpty());
        QVERIFY(f.loggedCodes().isEmpty());
        QVERIFY(f.timers.isArmed(CardPollTimer));
    }

    void countAtTheEnd_data()
    {
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("count");
        const QByteArray full(48, '\x01');
        QByteArray one = full;
        // Only the first slot is filled; slots 2 and 3 are all 0xFF.
        one.replace(16, 32, QByteArray(32, char(0xFF)));
        QByteArray two = full;
        two.replace(32, 16, QByteArray(16, char(0xFF)));
        QTest::newRow("at 0") << QByteArray(48, char(0xFF)) << 0 << 0;
        QTest::newRow("previous full") << full << 48 << 3;
        QTest::newRow("previous holds one") << one << 96 << 4;
        QTest::newRow("previous holds two") << two << 96 << 5;
    }
    void countAtTheEnd()
    {
        QFETCH(QByteArray, previous);
        QFETCH(int, address);
        QFETCH(int, count);
        // From these rows, the count is (address - 48) / 16 plus the filled slots in the chunk
        // just before the address. At 96 with one slot filled, that is 3 + 1 = 4; at 48 with a
        // full chunk, 0 + 3 = 3; at 0 it is 0.
        QCOMPARE(int(countRecordsAtEnd(
                     uint32_t(address), reinterpret_cast<const uint8_t *>(previous.constData()))),
            count);
    }
};

ZEGARNIK_TEST(TestDownload);
#include "tst_download.moc"
