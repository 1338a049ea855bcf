#pragma once
// Dialog 800 "Wydruk raportu": the report's text document in a read-only
// preview, and the buttons that print it or save it as text or CSV. Every
// action builds its document anew from the records as they are at the click.

#include "platform/file_chooser.h"
#include "reports/report_document.h"
#include "reports/report_file.h"
#include "ui/bitmap_widgets.h"
#include "ui/dialogs/editing_dialog.h"
#include "ui/report_printing.h"

#include <functional>

class Prompter;
class QCheckBox;
class QPlainTextEdit;

// Prints what the builder makes; its request's eachOnNewPage is box 806.
using ReportPrintAction
    = std::function<PrintResult(QWidget *parent, ReportBuilder &builder, const ReportOptions &options)>;

struct ReportDialogServices {
    const Database &db;
    Prompter &prompter;
    FileChooser &files;
    ReportPrintAction print;
    // Whether row i of the report list is ticked; read by the selected report only.
    std::function<bool(uint32_t row)> isRowChecked;
    // A line for the main window's message area.
    std::function<void(const QString &text)> tellWindow {};
};

// A push button with its picture at a fixed point and its caption at the bottom.
class ReportButton final : public QPushButton {
public:
    ReportButton(const QString &caption, const BitmapPlacement &bitmap, QWidget *parent);

    const BitmapPlacement &bitmap() const { return m_bitmap; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BitmapPlacement m_bitmap;
};

class ReportDialog final : public EditingDialog {
    Q_OBJECT
public:
    ReportDialog(
        const ReportDialogServices &services, const ReportRequest &request, QWidget *parent = nullptr);

    QPlainTextEdit *preview() const { return m_preview; }
    QCheckBox *eachOnNewPageBox() const { return m_eachOnNewPage; }
    QCheckBox *companyBox() const { return m_company; }
    ReportButton *button(int id) const;

    // What the save button of the format asks the save dialog with.
    static SaveFileQuestion saveQuestion(ReportFileFormat format);

private:
    ReportOptions options() const;
    void showPreview();
    void save(ReportFileFormat format);
    void print();

    const Database &m_db;
    Prompter &m_prompter;
    FileChooser &m_files;
    ReportPrintAction m_print;
    std::function<bool(uint32_t)> m_isRowChecked;
    std::function<void(const QString &)> m_tellWindow;
    const ReportRequest m_request;

    QPlainTextEdit *m_preview;
    QCheckBox *m_eachOnNewPage;
    QCheckBox *m_company;
    QList<ReportButton *> m_buttons;
};

// Shows the dialog modally; it always closes with 2.
int runReportDialog(QWidget *parent, const ReportDialogServices &services, const ReportRequest &request);
