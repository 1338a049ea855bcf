/*
 * Checks how report text turns into file bytes and how saving reports its outcome. reportFileBytes
 * gives UTF-16 little-endian bytes and reportFileStart gives the leading mark for each format.
 * saveReportText writes through the atomic writer and, on failure, shows a prompt through the
 * prompter it is given. One test lowers the atomic write limit, and cleanup resets it.
 */
#include "platform/atomic_file.h"
#include "recording_prompter.h"
#include "report_test_data.h"
#include "reports/report_file.h"
#include "test_registry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace report_test;

class TestReportFile : public QObject {
    Q_OBJECT
private slots:
    // Qt runs cleanup after every test function, so the 10-byte limit set in the failed-write test
    // cannot carry over into later tests.
    void cleanup() { setAtomicWriteLimitForTesting(-1); }

    void bytesAreUtf16LittleEndianWithoutTerminator()
    {
        // Four characters give eight bytes, two per character with the low byte first, and nothing
        // is added after the line break.
        QCOMPARE(reportFileBytes(QStringLiteral("Aż\r\n")), QByteArray("A\0\x7C\x01\r\0\n\0", 8));
        QCOMPARE(reportFileBytes(QString()), QByteArray());
        QCOMPARE(reportFileBytes(reportFileStart(ReportFileFormat::SpreadsheetCsv)), QByteArray("\xFF\xFE", 2));
        QCOMPARE(reportFileBytes(reportFileStart(ReportFileFormat::Text)), QByteArray("\xFF\xFE", 2));
        // The spreadsheet CSV and text formats share the same two-byte mark, while plain CSV
        // starts with no bytes at all.
        QVERIFY(reportFileStart(ReportFileFormat::PlainCsv).isEmpty());
    }

    void saveReplacesAnExistingFileWithoutAsking()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("raport.txt"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(1000, 'x'));
        old.close();
        RecordingPrompter prompter;
        // A false return means no error was shown. The old file holds 1000 bytes, more than the
        // new content, so an exact match also proves that no tail of the old file is left.
        QVERIFY(!saveReportText(path, QStringLiteral("Łódź"), prompter));
        QCOMPARE(readAll(path), reportFileBytes(QStringLiteral("Łódź")));
        QVERIFY(prompter.prompts().isEmpty());
    }

    void failedWriteKeepsTheOldFileAndTellsTheUser()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("raport.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous report");
        old.close();
        // 500 characters need 1000 bytes, far over this 10-byte limit, so the write has to fail.
        setAtomicWriteLimitForTesting(10);
        RecordingPrompter prompter;
        QVERIFY(saveReportText(path, QString(500, u'a'), prompter));
        QCOMPARE(readAll(path), QByteArray("previous report"));
        // The listing includes hidden files, so it also shows that no temporary file is left
        // beside the kept original.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("raport.csv") });
        QCOMPARE(prompter.prompts().size(), 1);
        const Prompt prompt = prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("save error"));
        QCOMPARE(prompt.caption, QStringLiteral("error"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QCOMPARE(prompt.buttons, PromptButtons::Ok);
    }

    void fileThatCannotBeCreated()
    {
        QTemporaryDir dir;
        RecordingPrompter prompter;
        const QString path = dir.filePath(QStringLiteral("brak/raport.txt"));
        // The parent folder does not exist, so writeReportFile returns a non-empty error text, and
        // saveReportText returns true after a single error prompt.
        QVERIFY(!writeReportFile(path, QStringLiteral("x")).isEmpty());
        QVERIFY(saveReportText(path, QStringLiteral("x"), prompter));
        QCOMPARE(prompter.texts(), QStringList { QStringLiteral("save error") });
    }
};

ZEGARNIK_TEST(TestReportFile);
#include "tst_report_file.moc"
