// "Drukuj" past its dialog: printReport on QPrinter's own PDF output, with
// the dialog answered by the test; the page range, the failures the user is
// told of, the job's name; and Qt's dialogs in Polish. The print system's
// side (a real CUPS queue) is in the client tests.
#include "platform/qt_translation.h"
#include "reports/report_printout.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"
#include "ui/report_printing.h"
#include "ui_fixture.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

namespace {

// Checks printReport by handing it a dialog runner that shows no dialog but points QPrinter at a
// PDF file, optionally with a page range, and then counts the pages in that file. Each test builds
// the same three-employee database with staff(), a March 2024 request with request(), and a
// ReportBuilder over both before calling printReport. The PrintResult's outcome, failure text and
// laid-out and drawn page counts are checked against the PDF written. The job name is read back
// from the printer the runner receives. A last test installs Qt's Polish translation and reads
// texts from a QMessageBox and a QPrintDialog.
const QStringList Names = { QStringLiteral("Adamska Anna"), QStringLiteral("Borowy Jan"), QStringLiteral("Cichy Piotr") };

// Three employees with two days each: three pages when each has its own.
Database staff()
{
    Database db;
    for (int i = 0; i < Names.size(); ++i) {
        // Card numbers are ten digits, e.g. 0000000001 for i = 0, and the same i + 1 numbers the
        // K- string.
        const QString card = QStringLiteral("000000000%1").arg(i + 1);
        addOrUpdateUser(db, card, QStringLiteral("K-%1").arg(i + 1), Names[i]);
        // Each day gets two events of the same type, at 7:30 and 15:45, so every employee has data
        // on 4 and 5 March 2024, the month marchReport asks for.
        for (const int day : { 4, 5 }) {
            insertEvent(db, cardEvent(CardEvent, 2024, 3, day, 7, 30, 0, card));
            insertEvent(db, cardEvent(CardEvent, 2024, 3, day, 15, 45, 0, card));
        }
    }
    return db;
}

// A selected report puts each timesheet on a page of its own.
ReportRequest request(ReportKind kind)
{
    ReportRequest request = marchReport(kind);
    // Daily and Single get false here, so only a Selected report is expected to lay out the three
    // pages that rangeIsDrawnIntoTheFile counts.
    request.eachOnNewPage = kind == ReportKind::Selected;
    return request;
}

// The print dialog's answer: QPrinter's PDF output into path, pages from-to (0: all).
PrintDialogRunner pdfInto(const QString &path, int from = 0, int to = 0, int *asked = nullptr)
{
    // The lambda copies path, from, to and asked by value; asked is a pointer, so the count lands
    // in the caller's int, which must outlive the runner. Returning true stands for the user
    // accepting the dialog.
    return [=](QPrinter &printer, QWidget *) {
        if (asked)
            ++*asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        // With from 0 the printer's own range is left alone, so every page prints; to is read only
        // when from is positive.
        if (from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(from, to);
        }
        return true;
    };
}

int pdfPages(const QString &path)
{
    QFile file(path);
    // The newline after "Page" keeps the "/Type /Pages" tree node out of the count, so only page
    // objects are counted. An unreadable or missing file gives -1, which never equals an expected
    // count.
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count("/Type /Page\n")) : -1;
}

} // namespace

class TestReportPrinting : public QObject {
    Q_OBJECT
private slots:
    void rangeIsDrawnIntoTheFile_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("pages");
        // Each row gives the range passed to pdfInto and the pages expected. For example, 2 to 9
        // reaches past the three pages and still draws only pages 2 and 3.
        QTest::newRow("every page") << 0 << 0 << 3;
        QTest::newRow("page 2") << 2 << 2 << 1;
        QTest::newRow("pages 2 to 3") << 2 << 3 << 2;
        QTest::newRow("pages 2 to 9") << 2 << 9 << 2;
    }
    void rangeIsDrawnIntoTheFile()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, pages);
        const Database db = staff();
        ReportBuilder builder { db, request(ReportKind::Selected), {} };
        const QString path = dir.filePath(QStringLiteral("zakres.pdf"));
        // The same QTemporaryDir serves every row, so an older zakres.pdf is removed first;
        // otherwise pdfPages could count a file left by another row.
        QFile::remove(path);
        const PrintResult result = printReport(pdfInto(path, from, to), nullptr, builder, {});
        QCOMPARE(result.outcome, PrintResult::Printed);
        QVERIFY(result.failure.isEmpty());
        // pagesLaidOut is the whole report whatever the range, while pagesDrawn follows the range,
        // e.g. 2 for pages 2 to 3.
        QCOMPARE(result.pagesLaidOut, 3);
        QCOMPARE(result.pagesDrawn, pages);
        QCOMPARE(pdfPages(path), pages);
    }

    void failuresAreTold_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("from");
        QTest::addColumn<QString>("failure");
        // The folder brak does not exist, so the printer cannot open its file; the expected text
        // is only a prefix because the file's path follows it. The next row starts at page 4 of 3,
        // unlike 2 to 9 above, which starts inside the report.
        QTest::newRow("file in a missing folder")
            << QStringLiteral("brak/raport.pdf") << 0
            << QStringLiteral("Wydruk nie powiódł się: nie można rozpocząć wydruku na pliku ");
        QTest::newRow("range past the last page")
            << QStringLiteral("raport.pdf") << 4
            << QStringLiteral("Wydruk nie powiódł się: raport ma 3 str., a wybrano strony 4-5.");
    }
    void failuresAreTold()
    {
        QFETCH(QString, path);
        QFETCH(int, from);
        QFETCH(QString, failure);
        const Database db = staff();
        ReportBuilder builder { db, request(ReportKind::Selected), {} };
        const QString file = dir.filePath(path);
        QFile::remove(file);
        // to is always from + 1, giving pages 4-5 in the second row; in the first row from is 0,
        // so no range is set.
        const PrintResult result = printReport(pdfInto(file, from, from + 1), nullptr, builder, {});
        QCOMPARE(result.outcome, PrintResult::Failed);
        QVERIFY2(result.failure.startsWith(failure), qPrintable(result.failure));
        QCOMPARE(result.pagesDrawn, 0);
        // A failure leaves no file behind: no empty PDF for the range past the end, and nothing
        // for the missing folder.
        QVERIFY(!QFile::exists(file));
    }

    void cancelledDialogPrintsNothing()
    {
        const Database db = staff();
        ReportBuilder builder { db, request(ReportKind::Daily), {} };
        int asked = 0;
        const PrintResult result = printReport(
            [&](QPrinter &, QWidget *) {
                ++asked;
                return false;
            },
            nullptr, builder, {});
        QCOMPARE(asked, 1);
        QCOMPARE(result.outcome, PrintResult::Cancelled);
        QVERIFY(result.failure.isEmpty());
    }

    void jobNames_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<QString>("name");
        // With employeeIndex 1 the single report is for the second of Names, Borowy Jan with K-2.
        QTest::newRow("single") << ReportKind::Single
                                << QStringLiteral("Zegarnik – Ewidencja czasu pracy – Borowy Jan K-2 – marzec 2024");
        QTest::newRow("selected") << ReportKind::Selected
                                  << QStringLiteral("Zegarnik – Raport wybranych pracowników – marzec 2024");
        QTest::newRow("daily") << ReportKind::Daily << QStringLiteral("Zegarnik – Raport dzienny – marzec 2024");
    }
    void jobNames()
    {
        QFETCH(ReportKind, kind);
        QFETCH(QString, name);
        const Database db = staff();
        ReportRequest single = request(kind);
        // Set for every row, though only the single report's expected name shows an employee.
        single.employeeIndex = 1;
        ReportBuilder builder { db, single, {} };
        QCOMPARE(printJobName(builder), name);
        QString asked;
        // The runner reads docName when the dialog would open and then cancels, so the name must
        // already be on the printer before the dialog, and nothing is printed.
        printReport(
            [&](QPrinter &printer, QWidget *) {
                asked = printer.docName();
                return false;
            },
            nullptr, builder, {});
        QCOMPARE(asked, name);
    }

    // Qt's own dialogs and buttons speak Polish once the translation is in.
    void qtDialogsInPolish()
    {
        // A null translator means Qt's Polish catalogue was not found; the message names the
        // package that provides it.
        QTranslator *translator = installQtPolishTranslation();
        QVERIFY2(translator, "qtbase_pl (qt6-translations-l10n) is not installed");
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        const QString yes = box.button(QMessageBox::Yes)->text();
        const QString no = box.button(QMessageBox::No)->text();
        // The dialog's title is read right after construction, while the translator is still
        // installed.
        QPrinter printer;
        QPrintDialog dialog(&printer);
        const QString title = dialog.windowTitle();
        // Removing and deleting the translator before the comparisons means a failing QCOMPARE,
        // which returns from the test, does not leave Polish installed for later tests.
        QCoreApplication::removeTranslator(translator);
        delete translator;
        QCOMPARE(yes, QStringLiteral("&Tak"));
        QCOMPARE(no, QStringLiteral("&Nie"));
        QCOMPARE(title, QStringLiteral("Drukowanie"));
    }

private:
    QTemporaryDir dir;
};

ZEGARNIK_TEST(TestReportPrinting);
#include "tst_report_printing.moc"
