/*
 * Shows a report as plain text in a read-only preview, with five picture buttons that print it,
 * save it in one of three file formats or close the dialog. The buttons come from the Buttons
 * table, are named with controlName of their id, and are found again by that name through
 * button(). Every action builds a fresh ReportBuilder from the database and the request. options()
 * supplies the company box and, for the selected report only, the row-check callback. Printing and
 * saving go through the injected print action and FileChooser.
 */
#include "ui/dialogs/report_dialog.h"

#include "platform/file_chooser.h"
#include "platform/prompter.h"
#include "ui/bitmaps.h"
#include "ui/dialogs/dialog_fields.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

namespace {

// The three save buttons use the int value of their ReportFileFormat as their id, so the save
// connections can find each one by format.
constexpr int PrintButtonId = 802;
constexpr int CloseButtonId = 2;
constexpr int CaptionMargin = 4;

struct PictureButtonEntry {
    int id;
    const char16_t *caption;
    BitmapPlacement bitmap;
};

// Left to right as the dialog shows them.
const PictureButtonEntry Buttons[] = {
    { PrintButtonId, u"Drukuj", { 3014, { 22, 3 } } },
    { int(ReportFileFormat::Text), u"Zapis txt", { 3017, { 18, 3 } } },
    { int(ReportFileFormat::SpreadsheetCsv), u"Zapis csv (Excel)", { 3016, { 18, 3 } } },
    { int(ReportFileFormat::PlainCsv), u"Zapis csv (Open Office)", { 3015, { 18, 3 } } },
    { CloseButtonId, u"Zamknij", { 3013, { 24, 3 } } },
};

// Named through controlName like the other controls, so it can be found by its id.
QCheckBox *createCheckBox(QDialog *dialog, int id, const QString &text)
{
    auto *box = new QCheckBox(text, dialog);
    box->setObjectName(controlName(id));
    return box;
}

} // namespace

ReportButton::ReportButton(const QString &caption, const BitmapPlacement &bitmap, QWidget *parent)
    : QPushButton(caption, parent)
    , m_bitmap(bitmap)
{
    // Enter presses the dialog's default button whichever button has the focus.
    setAutoDefault(false);
}

// The width fits the larger of two things: the picture with its x offset on both sides, or the
// caption with two margins on each side. The height stacks the picture's offset and height, one
// text line and two margins. For example, a 32 by 32 picture at (18, 3), a 60-pixel caption and a
// 16-pixel line give max(68, 76) = 76 wide by 3 + 32 + 16 + 8 = 59 high.
QSize ReportButton::sizeHint() const
{
    const QSize picture = bitmapSize(m_bitmap.id);
    const QFontMetrics metrics = fontMetrics();
    const int width
        = qMax(2 * m_bitmap.at.x() + picture.width(), metrics.horizontalAdvance(text()) + 4 * CaptionMargin);
    const int height = m_bitmap.at.y() + picture.height() + metrics.height() + 2 * CaptionMargin;
    return { width, height };
}

void ReportButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    // The style draws the frame and pressed state without text; the caption is drawn by hand below
    // the picture.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    drawButtonBitmap(painter, m_bitmap.id, m_bitmap.at);
    const QRect captionRect = rect().adjusted(CaptionMargin, 0, -CaptionMargin, -CaptionMargin);
    // Passing isEnabled greys the caption on a disabled button, and TextShowMnemonic underlines
    // the & shortcut letter.
    painter.drawItemText(captionRect, Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic, palette(),
        isEnabled(), caption, QPalette::ButtonText);
}

ReportDialog::ReportDialog(
    const ReportDialogServices &services, const ReportRequest &request, QWidget *parent)
    : EditingDialog(parent)
    , m_db(services.db)
    , m_prompter(services.prompter)
    , m_files(services.files)
    , m_print(services.print)
    , m_isRowChecked(services.isRowChecked)
    , m_tellWindow(services.tellWindow)
    , m_request(request)
{
    setWindowTitle(QStringLiteral("Wydruk raportu"));
    setObjectName(QStringLiteral("reportDialog"));

    m_preview = new QPlainTextEdit(this);
    m_preview->setObjectName(controlName(801));
    m_preview->setReadOnly(true);
    m_preview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the check boxes: the preview takes no typing.
    m_preview->setTabChangesFocus(true);
    m_preview->setMinimumSize(dialogUnitSize(this, 420, 250));

    m_eachOnNewPage
        = createCheckBox(this, 806, QStringLiteral("Drukuj raport każdego pracownika na nowej stronie"));
    m_company = createCheckBox(this, 807, QStringLiteral("Dołącz dane firmy do wydruku lub pliku .txt"));
    m_company->setChecked(true);
    // Only the selected report has more than one employee to split into pages.
    m_eachOnNewPage->setEnabled(reportKind(request) == ReportKind::Selected);

    const int gap = dialogUnitSize(this, 8, 0).width();
    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(gap);
    boxes->addWidget(m_eachOnNewPage);
    boxes->addWidget(m_company);
    boxes->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    const QSize buttonSize = dialogUnitSize(this, 80, 57);
    for (const PictureButtonEntry &entry : Buttons) {
        auto *button = new ReportButton(QString::fromUtf16(entry.caption), entry.bitmap, this);
        button->setObjectName(controlName(entry.id));
        // Each button is at least 80 by 57 dialog units, or larger if its picture or caption needs
        // more.
        button->setMinimumSize(buttonSize.expandedTo(button->sizeHint()));
        buttons->addWidget(button);
        m_buttons.append(button);
    }
    buttons->addStretch(1);
    ReportButton *closeButton = button(CloseButtonId);
    // Since no picture button is auto-default, Enter presses Zamknij rather than the focused
    // button.
    closeButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    const QSize margin = dialogUnitSize(this, 10, 6);
    layout->setContentsMargins(margin.width(), margin.height(), margin.width(), margin.height());
    layout->addWidget(m_preview, 1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    QList<QWidget *> chain { m_preview, m_eachOnNewPage, m_company };
    for (ReportButton *button : std::as_const(m_buttons))
        chain.append(button);
    setTabChain(chain);
    resizeToTemplate(450, 340);

    showPreview();
    m_preview->setFocus();

    // The preview is rebuilt on clicked, which setChecked does not emit.
    connect(m_company, &QCheckBox::clicked, this, &ReportDialog::showPreview);
    connect(button(PrintButtonId), &QPushButton::clicked, this, &ReportDialog::print);
    for (const ReportFileFormat format :
        { ReportFileFormat::Text, ReportFileFormat::SpreadsheetCsv, ReportFileFormat::PlainCsv }) {
        connect(button(int(format)), &QPushButton::clicked, this, [this, format] { save(format); });
    }
    connect(closeButton, &QPushButton::clicked, this, &ReportDialog::reject);
}

ReportButton *ReportDialog::button(int id) const
{
    for (ReportButton *button : m_buttons) {
        if (button->objectName() == controlName(id))
            return button;
    }
    return nullptr;
}

SaveFileQuestion ReportDialog::saveQuestion(ReportFileFormat format)
{
    const FileFilter everyFile { QStringLiteral("Wszystkie pliki"), QStringLiteral("*.*") };
    // Text gets a *.txt filter and both CSV formats get a *.csv one. Each filter is followed by
    // all files and the format's extension text.
    if (format == ReportFileFormat::Text)
        return { { { QStringLiteral("Pliki tekstowe (*.txt)"), QStringLiteral("*.txt") }, everyFile },
            QStringLiteral("txt") };
    return { { { QStringLiteral("Pliki csv (*.csv)"), QStringLiteral("*.csv") }, everyFile },
        QStringLiteral("csv") };
}

ReportOptions ReportDialog::options() const
{
    ReportOptions options;
    options.includeCompany = m_company->isChecked();
    // Other report kinds leave isRowChecked as ReportOptions holds it by default.
    if (reportKind(m_request) == ReportKind::Selected)
        options.isRowChecked = m_isRowChecked;
    return options;
}

void ReportDialog::showPreview()
{
    ReportBuilder builder { m_db, m_request, {} };
    buildReportText(builder, options());
    // The text reports line their columns up with tabs: that needs a
    // fixed-pitch font and tab stops of eight of its characters.
    const QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_preview->setFont(font);
    // A 7-pixel space, for example, gives tab stops every 56 pixels.
    m_preview->setTabStopDistance(8 * QFontMetricsF(font).horizontalAdvance(QLatin1Char(' ')));
    m_preview->setPlainText(builder.reportText);
}

void ReportDialog::save(ReportFileFormat format)
{
    ReportBuilder builder { m_db, m_request, {} };
    // The text is built before the file is chosen. An empty path, as from a cancelled chooser,
    // writes nothing.
    buildReportFileText(builder, format, options());
    const QString path = m_files.chooseSaveFile(saveQuestion(format));
    if (path.isEmpty())
        return;
    saveReportText(path, builder.reportText, m_prompter);
}

void ReportDialog::print()
{
    // Without a print action, the button does nothing.
    if (!m_print)
        return;
    ReportBuilder builder { m_db, m_request, {} };
    // m_request is const, so the builder's own request carries the page-per-employee choice for
    // this print only.
    builder.request.eachOnNewPage = m_eachOnNewPage->isChecked();
    const PrintResult result = m_print(this, builder, options());
    // Only a Failed outcome is reported: to the main window's message line when one is given, and
    // in a warning box.
    if (result.outcome != PrintResult::Failed)
        return;
    if (m_tellWindow)
        m_tellWindow(result.failure);
    m_prompter.warn(result.failure, QStringLiteral("Błąd drukowania"));
}

int runReportDialog(QWidget *parent, const ReportDialogServices &services, const ReportRequest &request)
{
    ReportDialog dialog(services, request, parent);
    // The result of exec is passed on unchanged. Zamknij, Esc and the close button all end through
    // reject with DialogCancelled.
    return dialog.exec();
}
