#include "reports/report_file.h"

#include "platform/atomic_file.h"
#include "platform/prompter.h"

#include <QtEndian>

QString reportFileStart(ReportFileFormat format)
{
    // The byte-order mark tells every editor and spreadsheet that the file is
    // UTF-16 little-endian; without it some take the text for a legacy
    // 8-bit encoding. The plain CSV goes without, as always.
    if (format == ReportFileFormat::PlainCsv)
        return {};
    return QStringLiteral("\uFEFF");
}

void buildReportFileText(ReportBuilder &builder, ReportFileFormat format, const ReportOptions &options)
{
    if (format == ReportFileFormat::Text) {
        buildReportText(builder, options);
        builder.reportText.prepend(reportFileStart(format));
        return;
    }
    builder.reportText = reportFileStart(format);
    ReportOptions csvOptions = options;
    csvOptions.csvDecimalSeparator = format == ReportFileFormat::SpreadsheetCsv ? u',' : u'.';
    buildReportCsv(builder, csvOptions);
}

QByteArray reportFileBytes(const QString &text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data());
    return bytes;
}

QString writeReportFile(const QString &path, const QString &text)
{
    return writeFileAtomically(path, reportFileBytes(text));
}

bool saveReportText(const QString &path, const QString &text, Prompter &prompter)
{
    if (writeReportFile(path, text).isEmpty())
        return false;
    prompter.warn(QStringLiteral("save error"), QStringLiteral("error"));
    return true;
}
