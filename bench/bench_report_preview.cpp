// Opening the report dialog on the selected report of 500 employees: from the
// dialog's construction to its first painting, with the preview filled.
// Also times the pieces: the document alone and putting it into the preview.

#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "report_company.h"
#include "reports/report_document.h"
#include "ui/bitmaps.h"
#include "ui/dialogs/report_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

using namespace bench_company;

class SilentPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &) override { return PromptAnswer::Ok; }
};

class CancellingChooser final : public FileChooser {
public:
    QString chooseSaveFile(const SaveFileQuestion &) override { return {}; }
};

double milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    initResources();

    const Database db = makeCompany();
    SilentPrompter prompter;
    CancellingChooser files;
    ReportRequest request;
    request.year = Year;
    request.month = Month;
    request.selectedMode = true;
    // Every row ticked: the whole company in one document.
    const ReportDialogServices services { db, prompter, files, {}, {} };

    double document = 1e300;
    QString text;
    for (int i = 0; i < 3; ++i) {
        document = std::min(document, milliseconds([&] {
            ReportBuilder builder { db, request, {} };
            buildReportText(builder, { true, {} });
            text = builder.reportText;
        }));
    }

    // The first opening pays for the fonts and the style; it is the one the
    // user waits for, so it counts as much as the best.
    double first = 0;
    double best = 1e300;
    qsizetype shownLength = 0;
    for (int i = 0; i < 5; ++i) {
        const double opening = milliseconds([&] {
            ReportDialog dialog(services, request);
            dialog.show();
            QApplication::processEvents();
            shownLength = dialog.preview()->document()->characterCount();
        });
        if (i == 0)
            first = opening;
        best = std::min(best, opening);
    }

    double fill = 1e300;
    for (int i = 0; i < 3; ++i) {
        QPlainTextEdit edit;
        edit.resize(800, 500);
        edit.show();
        QApplication::processEvents();
        fill = std::min(fill, milliseconds([&] {
            edit.setPlainText(text);
            QApplication::processEvents();
        }));
    }

    std::printf("report_preview_500: %.1f ms\n", first);
    std::printf("report_preview_500_best: %.1f ms\n", best);
    std::printf("report_preview_500.document: %.1f ms\n", document);
    std::printf("report_preview_500.set_plain_text: %.1f ms\n", fill);
    std::printf("report_preview_500.length: %lld units\n", qlonglong(text.size()));
    std::printf("report_preview_500.shown_length: %lld units\n", qlonglong(shownLength));
    // The preview keeps each CR LF as one paragraph break and ends with one more.
    const qsizetype expected = text.size() - text.count(QStringLiteral("\r\n")) + 1;
    return shownLength == expected ? 0 : 1;
}
