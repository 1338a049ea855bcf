// The report dialog driven through its widgets: the boxes, the preview, the
// three save buttons through a scripted save dialog, printing through a
// recording action, the keys that close it; and the way there from the
// window's report commands.

#include "recording_prompter.h"
#include "scripted_file_chooser.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/event_types.h"
#include "test_registry.h"
#include "ui/bitmaps.h"
#include "ui/dialogs/report_dialog.h"
#include "ui/list_control.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <memory>

namespace {

// Card identifiers used as each user's key and as the card on every event; tests look for the
// users' names in report text to tell whose report was built.
const QString Anna = QStringLiteral("0000000001");
const QString Jan = QStringLiteral("0000000002");
// The company name's presence in a report text is how these tests tell whether the company data
// was included.
const QString CompanyName = QStringLiteral("Zakład Ślusarski");

// Builds a new database on each call: two users, the second with an empty second field, a company
// record with one empty field, and two card events for each card on 4 March 2024.
Database staff()
{
    Database db;
    addOrUpdateUser(db, Anna, QStringLiteral("A-1"), QStringLiteral("Adamska Anna"));
    addOrUpdateUser(db, Jan, QString(), QStringLiteral("Nowak Jan"));
    db.company = { CompanyName, QStringLiteral("ul. Długa 5"), QStringLiteral("00-950"),
        QStringLiteral("Gdańsk"), QString(), QStringLiteral("NIP 123") };
    // Both cards get the same 7:30 and 15:45 pair, so whichever row a report picks, it has March
    // content to show.
    for (const QString &card : { Anna, Jan }) {
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 7, 30, 0, card));
        insertEvent(db, cardEvent(CardEvent, 2024, 3, 4, 15, 45, 0, card));
    }
    return db;
}

// The dialog and the expected documents both take their request from here, so any comparison
// between them starts from the same request.
ReportRequest request(ReportKind kind)
{
    return marchReport(kind);
}

// Builds the text that the preview should show: a ReportBuilder over db with the request and an
// empty third member, filled by buildReportText under the given options. options(true) matches the
// company box as it opens, options(false) matches it unticked.
QString document(const Database &db, const ReportRequest &request, const ReportOptions &options)
{
    ReportBuilder builder { db, request, {} };
    buildReportText(builder, options);
    return builder.reportText;
}

// The preview holds the document with its line breaks as the edit keeps them.
QString previewed(const QString &text)
{
    // The parameter is const, so a copy is edited; each CRLF pair becomes LF, e.g. "a\r\nb"
    // becomes "a\nb", which lets a document be compared with toPlainText().
    QString lines = text;
    return lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// An unopenable or missing file yields an empty array, so a byte comparison then fails instead of
// the test stopping with an error.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One entry per call of the print action: the parent the dialog passed, the request and company
// flag it handed over, and the text built from them, so tests can check each of these.
struct PrintCall {
    QWidget *parent = nullptr;
    ReportRequest request;
    bool includeCompany = false;
    QString document;
};

// Each test's own surroundings: a temporary folder for saved files, the database, a prompter that
// records, a save chooser that answers from a script, and lists that capture prints and window
// messages. The callbacks in open() capture this, so the fixture must outlive the dialog; in the
// tests the dialog is declared after the fixture and is therefore destroyed first.
struct DialogFixture {
    // Removed together with its files when the fixture is destroyed.
    QTemporaryDir dir;
    Database db = staff();
    RecordingPrompter prompter;
    ScriptedFileChooser files;
    QList<PrintCall> printed;
    // What the next print comes back with.
    PrintResult printResult { PrintResult::Printed, {}, 1, 1 };
    // The lines the dialog gave the main window's message area.
    QStringList toldWindow;
    // Only Jan's row of the report list is ticked.
    std::function<bool(uint32_t)> ticked = [](uint32_t row) { return row == 1; };

    // Wires the fixture into ReportDialogServices and shows the dialog without exec(), so tests
    // can click and type into it with no modal loop. The caller owns the returned dialog.
    std::unique_ptr<ReportDialog> open(ReportKind kind)
    {
        // Takes the printer's place: it builds the report text into the builder from the options
        // the dialog passes, records the call, and returns whatever printResult the test has set.
        const ReportPrintAction print
            = [this](QWidget *parent, ReportBuilder &builder, const ReportOptions &options) {
                  buildReportText(builder, options);
                  printed.append({ parent, builder.request, options.includeCompany, builder.reportText });
                  return printResult;
              };
        // Collects each line the dialog sends to the main window's message area, in order.
        const auto tellWindow = [this](const QString &text) { toldWindow.append(text); };
        // The services refer to the fixture's own db, prompter, files and ticked, so a change to
        // f.db after opening is seen by the dialog's next rebuild.
        auto dialog = std::make_unique<ReportDialog>(
            ReportDialogServices { db, prompter, files, print, ticked, tellWindow }, request(kind));
        dialog->show();
        return dialog;
    }
    // Uses the same ticked predicate as the dialog, so an expected document selects the same rows
    // as the preview.
    ReportOptions options(bool company) const { return { company, ticked }; }
};

} // namespace

class TestReportDialog : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before the first test function.
    void initTestCase() { initResources(); }

    // Only the Selected kind enables the box for a new page per employee; each kind opens with the
    // company box ticked.
    void boxesAtOpening_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<bool>("eachOnNewPageEnabled");
        QTest::newRow("single") << ReportKind::Single << false;
        QTest::newRow("selected") << ReportKind::Selected << true;
        QTest::newRow("daily") << ReportKind::Daily << false;
    }
    void boxesAtOpening()
    {
        QFETCH(ReportKind, kind);
        QFETCH(bool, eachOnNewPageEnabled);
        DialogFixture f;
        const auto dialog = f.open(kind);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Wydruk raportu"));
        QCOMPARE(dialog->eachOnNewPageBox()->text(),
            QStringLiteral("Drukuj raport każdego pracownika na nowej stronie"));
        QCOMPARE(dialog->eachOnNewPageBox()->isEnabled(), eachOnNewPageEnabled);
        QVERIFY(!dialog->eachOnNewPageBox()->isChecked());
        QCOMPARE(dialog->companyBox()->text(), QStringLiteral("Dołącz dane firmy do wydruku lub pliku .txt"));
        QVERIFY(dialog->companyBox()->isChecked());
    }

    void previewIsTheTextDocumentInAFixedFont_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::newRow("single") << ReportKind::Single;
        QTest::newRow("selected") << ReportKind::Selected;
        QTest::newRow("daily") << ReportKind::Daily;
    }
    // The preview must be read-only, hold the document built with the company included, use the
    // system fixed font, and set a tab stop eight spaces wide: if a space is 7.0 px wide, the tab
    // stop is 56.0 px.
    void previewIsTheTextDocumentInAFixedFont()
    {
        QFETCH(ReportKind, kind);
        DialogFixture f;
        const auto dialog = f.open(kind);
        QPlainTextEdit *preview = dialog->preview();
        QVERIFY(preview->isReadOnly());
        // The contains check makes sure the comparison really covers the company block and is not
        // passing on a document that lacks it.
        const QString expected = document(f.db, request(kind), f.options(true));
        QVERIFY(expected.contains(CompanyName));
        QCOMPARE(preview->toPlainText(), previewed(expected));
        const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        QCOMPARE(preview->font().family(), fixed.family());
        QCOMPARE(preview->tabStopDistance(), 8 * QFontMetricsF(fixed).horizontalAdvance(QLatin1Char(' ')));
    }

    // The Selected report is limited by the ticked predicate: with only row 1 ticked, Jan's name
    // appears and Anna's does not.
    void selectedReportTakesTheTickedRows()
    {
        DialogFixture f;
        const auto dialog = f.open(ReportKind::Selected);
        const QString text = dialog->preview()->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Nowak Jan")));
        QVERIFY(!text.contains(QStringLiteral("Adamska Anna")));
    }

    // Each click on the company box rebuilds the preview from the database as it is at that
    // moment, not from earlier text; the first click drops the company block and the second
    // restores it.
    void companyBoxRebuildsThePreview()
    {
        DialogFixture f;
        const auto dialog = f.open(ReportKind::Single);
        QTest::mouseClick(dialog->companyBox(), Qt::LeftButton);
        QVERIFY(!dialog->companyBox()->isChecked());
        QCOMPARE(dialog->preview()->toPlainText(),
            previewed(document(f.db, request(ReportKind::Single), f.options(false))));
        QVERIFY(!dialog->preview()->toPlainText().contains(CompanyName));
        // The records as they are at the click: a later event shows.
        insertEvent(f.db, cardEvent(CardEvent, 2024, 3, 5, 7, 0, 0, Anna));
        QTest::mouseClick(dialog->companyBox(), Qt::LeftButton);
        QCOMPARE(dialog->preview()->toPlainText(),
            previewed(document(f.db, request(ReportKind::Single), f.options(true))));
        QVERIFY(dialog->preview()->toPlainText().contains(CompanyName));
    }

    // One row per save button (803, 804, 805): the filter, pattern and suffix the save question
    // must offer, and the bytes the file must start with.
    void saveButtonWritesTheReportFile_data()
    {
        QTest::addColumn<int>("buttonId");
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QByteArray>("start");
        // The byte-order mark alone: a quotation mark after it would open a
        // field that runs on to the next quotation mark in the file.
        const QByteArray bom("\xff\xfe", 2);
        // The flavours' starts, with the first letters of the first header ("Ew").
        const QByteArray plainCsv("E\0w\0", 4);
        // Expected starts: the txt file with the mark alone, the Excel csv with the mark followed
        // by the header, the Open Office csv with the header and no mark.
        QTest::newRow("Zapis txt") << 803 << ReportKind::Single << "Pliki tekstowe (*.txt)"
                                   << "*.txt"
                                   << "txt" << bom;
        QTest::newRow("Zapis csv (Excel)") << 804 << ReportKind::Selected << "Pliki csv (*.csv)"
                                           << "*.csv"
                                           << "csv" << bom + plainCsv;
        QTest::newRow("Zapis csv (Open Office)") << 805 << ReportKind::Single << "Pliki csv (*.csv)"
                                                 << "*.csv"
                                                 << "csv" << plainCsv;
    }
    // A large old file sits at the path the chooser will give; one click must ask exactly one
    // question with the right suffix and two filters, then write bytes equal to an independently
    // built file text. Because the whole file is compared, any leftover old bytes would make it
    // fail.
    void saveButtonWritesTheReportFile()
    {
        QFETCH(int, buttonId);
        QFETCH(ReportKind, kind);
        QFETCH(QString, filter);
        QFETCH(QString, pattern);
        QFETCH(QString, suffix);
        QFETCH(QByteArray, start);
        DialogFixture f;
        const QString path = f.dir.filePath(QStringLiteral("raport.") + suffix);
        // An existing file is replaced without a question.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        // 100000 bytes is more than any report built here, so a write that did not truncate would
        // leave trailing 'x' bytes behind.
        old.write(QByteArray(100000, 'x'));
        old.close();
        // The single scripted answer for the one save question.
        f.files.answers = { path };
        const auto dialog = f.open(kind);

        QTest::mouseClick(dialog->button(buttonId), Qt::LeftButton);

        QCOMPARE(f.files.questions.size(), 1);
        const SaveFileQuestion question = f.files.questions.first();
        QCOMPARE(question.defaultSuffix, suffix);
        QCOMPARE(question.filters.size(), 2);
        QCOMPARE(question.filters[0].name, filter);
        QCOMPARE(question.filters[0].pattern, pattern);
        QCOMPARE(question.filters[1].name, QStringLiteral("Wszystkie pliki"));
        QCOMPARE(question.filters[1].pattern, QStringLiteral("*.*"));
        // The expected text is built apart from the dialog, with the button id converted straight
        // into the file format and the company option on, as the box opens.
        ReportBuilder builder { f.db, request(kind), {} };
        buildReportFileText(builder, ReportFileFormat(buttonId), f.options(true));
        const QByteArray written = fileBytes(path);
        QCOMPARE(written, reportFileBytes(builder.reportText));
        QVERIFY(written.startsWith(start));
        // Box 807 is ticked: only the text file holds the company.
        QCOMPARE(builder.reportText.contains(CompanyName), buttonId == 803);
        // A successful save shows no prompt and leaves the dialog open.
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(dialog->isVisible());
    }

    // With the company box unticked before saving, the text file is the mark followed by the bytes
    // of the plain document without the company, the same document as the preview's.
    void textFileWithoutCompanyBeginsWithTheTitle()
    {
        DialogFixture f;
        const QString path = f.dir.filePath(QStringLiteral("raport.txt"));
        f.files.answers = { path };
        const auto dialog = f.open(ReportKind::Single);
        QTest::mouseClick(dialog->companyBox(), Qt::LeftButton);
        QTest::mouseClick(dialog->button(803), Qt::LeftButton);
        const QString expected = document(f.db, request(ReportKind::Single), f.options(false));
        QVERIFY(!expected.contains(CompanyName));
        QCOMPARE(fileBytes(path), QByteArray("\xff\xfe", 2) + reportFileBytes(expected));
    }

    void cancelledSaveWritesNothing_data()
    {
        QTest::addColumn<int>("buttonId");
        QTest::newRow("Zapis txt") << 803;
        QTest::newRow("Zapis csv (Excel)") << 804;
        QTest::newRow("Zapis csv (Open Office)") << 805;
    }
    // An empty answer from the chooser is taken as a cancelled save: the folder stays empty, no
    // prompt appears, the dialog stays open and the preview is unchanged.
    void cancelledSaveWritesNothing()
    {
        QFETCH(int, buttonId);
        DialogFixture f;
        f.files.answers = { QString() };
        const auto dialog = f.open(ReportKind::Daily);
        const QString before = dialog->preview()->toPlainText();
        QTest::mouseClick(dialog->button(buttonId), Qt::LeftButton);
        QCOMPARE(f.files.questions.size(), 1);
        QVERIFY(QDir(f.dir.path()).isEmpty());
        QVERIFY(f.prompter.prompts().isEmpty());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->preview()->toPlainText(), before);
    }

    void unwritablePathShowsSaveError()
    {
        DialogFixture f;
        // The folder does not exist, so the file cannot be created there.
        f.files.answers = { f.dir.filePath(QStringLiteral("no-such-folder/raport.txt")) };
        const auto dialog = f.open(ReportKind::Single);
        QTest::mouseClick(dialog->button(803), Qt::LeftButton);
        // A failed write gives exactly one warning prompt, and the dialog stays open afterwards.
        QCOMPARE(f.prompter.prompts().size(), 1);
        const Prompt prompt = f.prompter.prompts().first();
        QCOMPARE(prompt.text, QStringLiteral("save error"));
        QCOMPARE(prompt.caption, QStringLiteral("error"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QVERIFY(dialog->isVisible());
    }

    // The first row keeps both boxes as they open; the second flips both, since a click toggles a
    // box.
    void printHandsOverTheBoxes_data()
    {
        QTest::addColumn<bool>("eachOnNewPage");
        QTest::addColumn<bool>("company");
        QTest::newRow("as opened") << false << true;
        QTest::newRow("both changed") << true << false;
    }
    // Print (802) must pass the dialog as parent, the request with the page box's state, the
    // Selected kind and the company box's state, and must print the very document shown in the
    // preview without changing it.
    void printHandsOverTheBoxes()
    {
        QFETCH(bool, eachOnNewPage);
        QFETCH(bool, company);
        DialogFixture f;
        const auto dialog = f.open(ReportKind::Selected);
        if (eachOnNewPage)
            QTest::mouseClick(dialog->eachOnNewPageBox(), Qt::LeftButton);
        if (!company)
            QTest::mouseClick(dialog->companyBox(), Qt::LeftButton);
        const QString preview = dialog->preview()->toPlainText();
        QTest::mouseClick(dialog->button(802), Qt::LeftButton);
        QCOMPARE(f.printed.size(), 1);
        const PrintCall call = f.printed.first();
        QCOMPARE(call.parent, dialog.get());
        QCOMPARE(call.request.eachOnNewPage, eachOnNewPage);
        QCOMPARE(reportKind(call.request), ReportKind::Selected);
        QCOMPARE(call.includeCompany, company);
        // The printout's document is the preview's, ticked rows included.
        QCOMPARE(previewed(call.document), preview);
        QCOMPARE(dialog->preview()->toPlainText(), preview);
    }

    // Only a failed print is reported; a finished or cancelled print says nothing.
    void printOutcomeIsTold_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("told");
        QTest::newRow("printed") << int(PrintResult::Printed) << false;
        QTest::newRow("cancelled") << int(PrintResult::Cancelled) << false;
        QTest::newRow("failed") << int(PrintResult::Failed) << true;
    }
    // The outcome travels through the data as an int and is cast back to PrintResult::Outcome; the
    // failure text must reach both the window's message area and a warning prompt, unchanged.
    void printOutcomeIsTold()
    {
        QFETCH(int, outcome);
        QFETCH(bool, told);
        DialogFixture f;
        const QString failure = QStringLiteral("Wydruk nie powiódł się: system drukowania nie przyjął zadania.");
        // The message is set only for a failure, so the other rows also check that an empty
        // message produces no output.
        f.printResult = { PrintResult::Outcome(outcome), outcome == PrintResult::Failed ? failure : QString(), 1, 1 };
        const auto dialog = f.open(ReportKind::Daily);
        QTest::mouseClick(dialog->button(802), Qt::LeftButton);
        QCOMPARE(f.printed.size(), 1);
        // A failure in the message area and in a box over the still open dialog.
        QCOMPARE(f.toldWindow, told ? QStringList { failure } : QStringList());
        QCOMPARE(f.prompter.texts(), told ? QStringList { failure } : QStringList());
        if (told)
            QCOMPARE(f.prompter.prompts().first().icon, PromptIcon::Warning);
        QVERIFY(dialog->isVisible());
    }

    // Each row names a button id, its caption, its bitmap id and the point where the picture is
    // drawn; only id 2 (Zamknij) is the default button.
    void buttonsCarryTheirPictures_data()
    {
        QTest::addColumn<int>("buttonId");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("bitmap");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("Drukuj") << 802 << "Drukuj" << 3014 << QPoint(22, 3);
        QTest::newRow("Zapis txt") << 803 << "Zapis txt" << 3017 << QPoint(18, 3);
        QTest::newRow("Zapis csv (Excel)") << 804 << "Zapis csv (Excel)" << 3016 << QPoint(18, 3);
        QTest::newRow("Zapis csv (Open Office)") << 805 << "Zapis csv (Open Office)" << 3015 << QPoint(18, 3);
        QTest::newRow("Zamknij") << 2 << "Zamknij" << 3013 << QPoint(24, 3);
    }
    // Checks caption, bitmap, default state and that the whole picture fits inside the button,
    // then compares the grabbed button with the picture pixel by pixel.
    void buttonsCarryTheirPictures()
    {
        QFETCH(int, buttonId);
        QFETCH(QString, caption);
        QFETCH(int, bitmap);
        QFETCH(QPoint, at);
        DialogFixture f;
        const auto dialog = f.open(ReportKind::Single);
        ReportButton *button = dialog->button(buttonId);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->bitmap().id, bitmap);
        QCOMPARE(button->bitmap().at, at);
        QCOMPARE(button->isDefault(), buttonId == 2);
        const QImage picture = loadBitmapResource(bitmap);
        QVERIFY(!picture.isNull());
        QVERIFY(button->rect().contains(QRect(at, picture.size())));
        // Drawn on the button, green showing the button beneath.
        const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int opaque = 0;
        int matching = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // OR-ing 0xff000000 sets alpha to 255, so 0x0000ff00 and 0xff00ff00 both become
                // 0xff00ff00 and differences in alpha do not count.
                const QRgb pixel = picture.pixel(x, y) | 0xff000000;
                const QRgb onButton = shown.pixel(at + QPoint(x, y)) | 0xff000000;
                // A pixel in the key colour must not show in that colour on the button; every
                // other pixel must appear unchanged at the same offset.
                if (pixel == TransparentColour) {
                    QVERIFY(onButton != TransparentColour);
                    continue;
                }
                ++opaque;
                matching += onButton == pixel;
            }
        }
        // Without this, a picture made only of the key colour would pass with 0 == 0.
        QVERIFY(opaque > 0);
        QCOMPARE(matching, opaque);
    }

    // Each row gives a key and the object name of the widget that has focus when it is pressed.
    void closingKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Esc in the preview") << int(Qt::Key_Escape) << "id801";
        QTest::newRow("Enter in the preview") << int(Qt::Key_Return) << "id801";
        QTest::newRow("Enter on a check box") << int(Qt::Key_Return) << "id807";
        QTest::newRow("Enter on Zapis txt") << int(Qt::Key_Enter) << "id803";
        QTest::newRow("Space on Zamknij") << int(Qt::Key_Space) << "id2";
    }
    // Every row must hide the dialog with result 2, the same number as the Zamknij button's id,
    // and must neither ask a save question nor print, even when the focus is on Zapis txt.
    void closingKeys()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        DialogFixture f;
        const auto dialog = f.open(ReportKind::Selected);
        // Widgets are found by their object names, which carry the control ids.
        QWidget *target = dialog->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), 2);
        // Enter on a save button closes: it does not save.
        QVERIFY(f.files.questions.isEmpty());
        QVERIFY(f.printed.isEmpty());
    }

    // After the preview (id801) the focus goes to the boxes, then the buttons in row order, then
    // back to the preview; in the Daily kind id806 is disabled and skipped.
    void tabFollowsTheLayout_data()
    {
        QTest::addColumn<ReportKind>("kind");
        QTest::addColumn<QStringList>("order");
        const QStringList buttons = QStringLiteral("id802 id803 id804 id805 id2 id801").split(u' ');
        QTest::newRow("selected") << ReportKind::Selected
                                  << QStringList { QStringLiteral("id806"), QStringLiteral("id807") }
                + buttons;
        QTest::newRow("daily, 806 greyed")
            << ReportKind::Daily << QStringList { QStringLiteral("id807") } + buttons;
    }
    // Presses Tab as many times as there are entries in the expected order, recording the focused
    // widget's name after each press.
    void tabFollowsTheLayout()
    {
        QFETCH(ReportKind, kind);
        QFETCH(QStringList, order);
        DialogFixture f;
        const auto dialog = f.open(kind);
        // The dialog is made the active window so that focusWidget() follows real keyboard focus
        // changes.
        QApplication::setActiveWindow(dialog.get());
        QCOMPARE(dialog->focusWidget()->objectName(), QStringLiteral("id801"));
        QStringList visited;
        for (qsizetype i = 0; i < order.size(); ++i) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Tab);
            visited.append(dialog->focusWidget()->objectName());
        }
        QCOMPARE(visited, order);
    }
};

ZEGARNIK_TEST(TestReportDialog);

// The report commands from the window: the checks on the way and the dialog
// that opens, owned by the main window.
class TestReportCommands : public QObject {
    Q_OBJECT
    UiFixture *f = nullptr;
    // Set by start() to the fixture's window; valid only until cleanup() deletes the fixture.
    MainWindow *w = nullptr;

    // Takes the first child of the first top-level item of the month tree, which with only March
    // 2024 events in staff() is where March sits.
    void pickMarch() { w->monthTree->setCurrentItem(w->monthTree->topLevelItem(0)->child(0)); }

    // A double click as the mouse gives it: the first click selects the row under it.
    void doubleClickAt(const QPoint &at)
    {
        // The single click comes first so the row under the pointer is selected before the double
        // click, as when a mouse does it.
        QWidget *viewport = w->reportList.widget->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
    }
    void doubleClickRow(int row)
    {
        QTableWidget *list = w->reportList.widget;
        // Aims at the centre of the cell in logical column 2 of the row, so the click lands on a
        // cell wherever that column is shown.
        doubleClickAt(list->visualRect(list->model()->index(row, 2)).center());
    }

    // Runs interact on the modal dialog once it shows. The timer lives only as
    // long as the test step, so it never fires into a later test.
    struct WhenModal {
        // Owned by the helper, so destroying the helper at the end of the test step stops a timer
        // that has not fired yet.
        QTimer timer;
        explicit WhenModal(const std::function<void(QDialog *)> &interact)
        {
            timer.setSingleShot(true);
            QObject::connect(&timer, &QTimer::timeout, [interact] {
                // When no modal widget is active, or it is not a QDialog, nothing happens, so a
                // command that opens no dialog leaves the test untouched.
                if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                    interact(dialog);
                    // A failed step leaves the dialog open: closed with a value no path returns.
                    if (dialog->isVisible())
                        dialog->done(99);
                }
            });
            // An interval of 0 fires on the first pass of an event loop, which is the modal loop
            // that the clicked command starts.
            timer.start(0);
        }
    };

private slots:
    // Start-up picks the newest month of the tree; without events there is none.
    void start(bool withEvents)
    {
        // Without events the years are cleared, so the month tree has no month to pick; the data
        // files are written into the fixture's folder before the application starts from them.
        Database db = staff();
        if (!withEvents)
            db.years.clear();
        writeDataFiles(db, f->dir.path());
        QVERIFY(f->start());
        w = &f->window();
    }

    // A new UiFixture for each test function, so no window, files or prompts carry over from one
    // test to the next.
    void init() { f = new UiFixture; }
    void cleanup()
    {
        delete f;
        f = nullptr;
    }

    // Each row gives the command, whether start() has events to pick a month from, the expected
    // warning text, and whether the warning is system modal: the buttons' warnings are, the double
    // clicks' are not.
    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("monthPicked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("systemModal");
        QTest::newRow("selected button, no month") << "selected" << false << "Nie wybrano miesiąca!" << true;
        QTest::newRow("daily button, no month") << "daily" << false << "Nie wybrano miesiąca!" << true;
        QTest::newRow("row double click, no month") << "row" << false << "Nie wybrano miesiąca!" << false;
        QTest::newRow("double click below the rows") << "below" << true << "Nie wybrano pracownika!" << false;
    }
    // Each refused command must give exactly one warning with the caption "Błąd" and must open no
    // dialog.
    void refusals()
    {
        QFETCH(QString, command);
        QFETCH(bool, monthPicked);
        QFETCH(QString, text);
        QFETCH(bool, systemModal);
        start(monthPicked);
        // With events, start-up leaves treeMonth at 3, matching the March events; without them it
        // stays 0.
        QCOMPARE(w->viewState.treeMonth, monthPicked ? 3u : 0u);
        // A dialog opened by mistake is closed again rather than waiting for a user.
        bool opened = false;
        // Any dialog that does open is recorded and closed at once, so a refusal that fails cannot
        // leave the test waiting.
        const WhenModal closeAnyDialog([&opened](QDialog *) { opened = true; });
        if (command == u"selected") {
            w->selectedReportButton->click();
        } else if (command == u"daily") {
            w->dailyReportButton->click();
        } else if (command == u"row") {
            doubleClickRow(1);
        } else {
            // A point 5 pixels above the bottom of the viewport, below the two rows, where there
            // is no employee to open.
            doubleClickAt(QPoint(20, w->reportList.widget->viewport()->height() - 5));
        }
        QCOMPARE(f->prompter.prompts().size(), 1);
        const Prompt prompt = f->prompter.prompts().first();
        QCOMPARE(prompt.text, text);
        QCOMPARE(prompt.caption, QStringLiteral("Błąd"));
        QCOMPARE(prompt.icon, PromptIcon::Warning);
        QCOMPARE(prompt.systemModal, systemModal);
        QVERIFY(!opened);
    }

    // A double click on a row opens a modal report dialog owned by the main window, with the page
    // box disabled and only that row's employee in the preview; Escape closes it with result 2 and
    // no prompt appears.
    void doubleClickOpensTheReportOfThatRow()
    {
        start(true);
        pickMarch();
        // The card column is moved to the right end of the list.
        QCOMPARE(w->reportList.widget->horizontalHeader()->visualIndex(1), 3);
        QString shown;
        QWidget *owner = nullptr;
        bool greyed = false;
        int result = 0;
        const WhenModal interact([&](QDialog *modal) {
            auto *dialog = qobject_cast<ReportDialog *>(modal);
            QVERIFY2(dialog, "the modal dialog is not the report dialog");
            shown = dialog->preview()->toPlainText();
            owner = dialog->parentWidget();
            greyed = !dialog->eachOnNewPageBox()->isEnabled();
            QTest::keyClick(dialog->preview(), Qt::Key_Escape);
            result = dialog->result();
        });
        doubleClickRow(1);
        QCOMPARE(result, 2);
        QCOMPARE(owner, w);
        QVERIFY(greyed);
        QVERIFY(shown.contains(QStringLiteral("Nowak Jan")));
        QVERIFY(!shown.contains(QStringLiteral("Adamska Anna")));
        QVERIFY(f->prompter.prompts().isEmpty());
    }

    // Ticking row 0 in the window's list makes the Selected report show Anna and not Jan, so the
    // dialog takes its rows from the list's own ticks.
    void selectedReportTakesTheTicksOfTheList()
    {
        start(true);
        pickMarch();
        setRowChecked(w->reportList, 0, true);
        QString shown;
        const WhenModal interact([&](QDialog *modal) {
            auto *dialog = qobject_cast<ReportDialog *>(modal);
            QVERIFY2(dialog, "the modal dialog is not the report dialog");
            shown = dialog->preview()->toPlainText();
            // Closing with 2 ends the modal loop so that click() returns and the test can check
            // what was shown.
            dialog->done(2);
        });
        w->selectedReportButton->click();
        QVERIFY(shown.contains(QStringLiteral("Adamska Anna")));
        QVERIFY(!shown.contains(QStringLiteral("Nowak Jan")));
    }
};

ZEGARNIK_TEST(TestReportCommands);
#include "tst_report_dialog.moc"
