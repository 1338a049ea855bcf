// The recorder from the running program: found by the search, greeted, and
// downloaded from the window's button into the lists, the month tree and the
// file; pulled out in the middle of a download; a card held to its reader.

#include "controllers/recorder_controller.h"
#include "device/device_link.h"
#include "device/recorder_clock.h"
#include "device/recorder_session.h"
#include "sim/simulated_recorder.h"
#include "store/cards.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "test_files.h"
#include "test_registry.h"
#include "ui/main_window.h"
#include "ui/row_colours.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QProgressBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Drives a simulated recorder through the running program under fake timers. The search, the
// connect and the greeting's prompts are stepped by hand, then the tests download from the
// window's button and check the messages, the month tree, the lists, the selectors and the saved
// event file. They also cover a recorder that drops out partway through a download, a card held to
// the reader, clock synchronisation and shutdown while connected. The fixture fills the recorder
// with ten card events over two months for one card, and writes that card's user to the data files
// before start-up. settled waits until the controller is idle and no longer downloading, so each
// step ends in a stable state.
const CardBytes Card = textToCard(QStringLiteral("0a1b2c3d4e"));

struct RecorderWindowFixture : UiFixture {
    SimulatedRecorder recorder;

    RecorderWindowFixture()
    {
        // The simulated recorder is plugged into the fake HID port before start, so the search
        // finds it.
        hidPort.add(recorder);
        // Two months of one employee's card: the newest month is March.
        for (int day = 27; day <= 29; ++day) {
            recorder.appendCardEvent(QDateTime(QDate(2024, 2, day), QTime(7, 55)), Card);
            recorder.appendCardEvent(QDateTime(QDate(2024, 2, day), QTime(16, 5)), Card);
        }
        for (int day = 4; day <= 5; ++day) {
            recorder.appendCardEvent(QDateTime(QDate(2024, 3, day), QTime(8, 0)), Card);
            recorder.appendCardEvent(QDateTime(QDate(2024, 3, day), QTime(16, 0)), Card);
        }
        // The card's user is written to the data files before start, so the program can name the
        // card's owner.
        Database users;
        addOrUpdateUser(users, QStringLiteral("0a1b2c3d4e"), QStringLiteral("K-7"), QStringLiteral("Nowak Anna"));
        writeDataFiles(users, dir.path());
    }

    bool settled()
    {
        RecorderController &controller = *app->recorder();
        for (int round = 0; round < 2; ++round) {
            // Waits up to 10 s for the controller to be idle, then handles queued events. This is
            // done twice because handling those events may start more controller work. Returns
            // false on a timeout, or if a download is still running at the end.
            if (!QTest::qWaitFor([&] { return controller.isIdle(); }, 10000))
                return false;
            QCoreApplication::processEvents();
        }
        return !controller.isDownloading();
    }

    // Start-up, the search and the greeting answered No twice.
    bool startConnected()
    {
        if (!start())
            return false;
        // The two No answers are queued before the timers run; the greeting's prompts take them in
        // order, so no download starts.
        prompter.scriptAnswer(PromptAnswer::No);
        prompter.scriptAnswer(PromptAnswer::No);
        // The fake timers only fire when advanced: the search delay first, then the connect delay,
        // each followed by settling.
        timers.advance(FirstDeviceSearchDelayMs);
        if (!settled())
            return false;
        timers.advance(ConnectDelayMs);
        if (!settled())
            return false;
        // Prompts from start-up are forgotten, so a test sees only the ones its own actions raise.
        prompter.clear();
        return app->session().connectedLink != nullptr;
    }

    bool download()
    {
        window().downloadButton->click();
        return settled();
    }

    int savedEventCount() const
    {
        Database saved;
        decodeEventFile(saved, readTestFile(path(QStringLiteral("events.dat"))));
        int count = 0;
        // The file is decoded into a fresh Database, and the events of every month of every year
        // are summed.
        for (const YearSlot &year : saved.years)
            for (const MonthSlot &month : year.months)
                count += int(month.count());
        return count;
    }

    // The entry cell's colour of the first day row of the employee.
    QColor firstEntryColour()
    {
        MainWindow &w = window();
        // Selecting the first employee fills the day list; cell (0, 1) is the entry column of the
        // first day.
        w.employeeList.widget->selectRow(0);
        return w.cellColours(w.dayList, 0, 1)->text;
    }
};

} // namespace

class TestRecorderWindow : public QObject {
    Q_OBJECT
private slots:
    void downloadFromTheButton()
    {
        RecorderWindowFixture f;
        QVERIFY(f.startConnected());
        MainWindow &w = f.window();
        QCOMPARE(w.statusText(), QStringLiteral("Połączony - wersja oprogramowania urządzenia: 1.5"));
        QVERIFY(w.messageText().contains(QStringLiteral("Rejestrator czasu pracy RFID")));

        QVERIFY(f.download());
        // 3 days times 2 events plus 2 days times 2 events gives the 10 events counted in the
        // message, all new on the first download.
        QVERIFY(w.messageText().contains(QStringLiteral("Liczba pobranych zdarzeń: 10, w tym 10 nowe")));
        QVERIFY(w.downloadButton->isEnabled());
        QVERIFY(!w.progressBar->isVisible());
        QVERIFY(f.prompter.prompts().isEmpty());
        // The month tree and the selectors know the new months; the newest is
        // picked in the tree (its records are listed) and viewed.
        QCOMPARE(w.monthTree->topLevelItemCount(), 1);
        QCOMPARE(w.monthTree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(w.viewState.treeMonth, 3u);
        // The tree picks the newest month: its 2 days of 2 events each give 4 rows.
        QCOMPARE(w.deviceEventList.widget->rowCount(), 4);
        QCOMPARE(w.viewState.viewYear, 2024u);
        QCOMPARE(w.viewState.viewMonth, 3u);
        // monthNames is indexed from 0, so entry 2 is the third month.
        QCOMPARE(w.monthCombo->currentText(), monthNames().at(2));
        QVERIFY(w.yearCombo->currentText().startsWith(QStringLiteral("2024")));
        QCOMPARE(f.savedEventCount(), 10);
        // The entry colour changes from green after the first download to black after the second,
        // once the events are no longer new.
        QCOMPARE(f.firstEntryColour(), RowColour::Green);
        QVERIFY(f.timers.isArmed(CardPollTimer));

        // Again: nothing new, and every event is now known to both sides.
        QVERIFY(f.download());
        QVERIFY(w.messageText().contains(QStringLiteral("Liczba pobranych zdarzeń: 10, w tym 0 nowe")));
        QCOMPARE(f.firstEntryColour(), RowColour::Black);
    }

    void greetingStartsTheDownload()
    {
        RecorderWindowFixture f;
        QVERIFY(f.start());
        f.prompter.scriptAnswer(PromptAnswer::No);
        f.prompter.scriptAnswer(PromptAnswer::Yes);
        f.timers.advance(FirstDeviceSearchDelayMs);
        QVERIFY(f.settled());
        f.timers.advance(ConnectDelayMs);
        QVERIFY(f.settled());
        QVERIFY(f.window().messageText().contains(QStringLiteral("Liczba pobranych zdarzeń: 10, w tym 10 nowe")));
        QCOMPARE(f.savedEventCount(), 10);
    }

    void unplugDuringADownload()
    {
        RecorderWindowFixture f;
        f.recorder.fillWithCardEvents(300, QDateTime(QDate(2024, 4, 1), QTime(6, 0)));
        QVERIFY(f.startConnected());
        MainWindow &w = f.window();
        // The fault is counted from the exchanges already done, so the link drops ten exchanges
        // into the download of the 300 extra events.
        f.recorder.faults.disconnectAfter = f.recorder.exchangeCount() + 10;
        QVERIFY(f.download());
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Błąd odczytu!") });
        QCOMPARE(w.statusText(), QStringLiteral("Rozłączony"));
        QVERIFY(!f.app->session().connectedLink);
        QVERIFY(w.downloadButton->isEnabled());
        QVERIFY(w.connectButton->isEnabled());
        QVERIFY(!w.progressBar->isVisible());
        // The events received before the drop are kept: 30 in the list and 30 in the file.
        QCOMPARE(w.deviceEventList.widget->rowCount(), 30);
        QCOMPARE(f.savedEventCount(), 30);
        QVERIFY(!f.timers.isArmed(CardPollTimer));
    }

    void cardHeldToTheReader()
    {
        RecorderWindowFixture f;
        QVERIFY(f.startConnected());
        f.recorder.card = Card;
        f.prompter.scriptAnswer(PromptAnswer::No);
        // One card poll period fires the poll timer once; the card on the reader raises a single
        // prompt naming its user, which is answered No.
        f.timers.advance(CardPollPeriodMs);
        QVERIFY(f.settled());
        QCOMPARE(f.prompter.texts(),
            QStringList { QStringLiteral("Wykryto kartę o numerze 0a1b2c3d4e, przypisaną dla: K-7 Nowak Anna.  "
                                         "Czy chcesz zmienić dane jej pracownika?") });
        // The held card is selected in the window even though the edit was declined.
        QCOMPARE(f.window().viewState.selectedCard, Card);
        QVERIFY(f.timers.isArmed(CardPollTimer));
    }

    // The clock button: the message area says how far the recorder's clock
    // was off, then gives the new date.
    void clockButtonShowsTheDrift()
    {
        RecorderWindowFixture f;
        QVERIFY(f.startConnected());
        // Setting the recorder 192 s behind shows as 3 min 12 s with a minus sign in the message.
        f.recorder.setClock(f.clock.now().addSecs(-192));
        f.window().syncClockButton->click();
        QVERIFY(f.settled());
        QVERIFY2(f.window().messageText().endsWith(
                     QStringLiteral("Zegar urządzenia różnił się o \u22123 min 12 s (spóźniał się)\n")
                     + newDateLine(f.clock.now()) + u'\n'),
            qPrintable(f.window().messageText()));
        // After the sync, the recorder's clock equals the program's clock.
        QCOMPARE(f.recorder.clock, f.clock.now());
        QVERIFY(f.prompter.prompts().isEmpty());
    }

    void clockButtonWithoutARecorder()
    {
        UiFixture f;
        QVERIFY(f.start());
        f.window().syncClockButton->click();
        // With no recorder connected, the button only raises one prompt.
        QCOMPARE(f.prompter.texts(), QStringList { QStringLiteral("Nie połączony") });
    }

    // The shutdown closes the connection: the recorder sees its client go.
    void shutdownWhileConnected()
    {
        RecorderWindowFixture f;
        QVERIFY(f.startConnected());
        const auto link = f.app->session().connectedLink;
        f.app->shutdown();
        // After shutdown the link no longer holds its device, which shows the connection was
        // closed.
        QVERIFY(!link->device);
    }
};

ZEGARNIK_TEST(TestRecorderWindow);
#include "tst_recorder_window.moc"
