#include "reports/csv_field.h"

#include <algorithm>

namespace {

bool endsField(QChar c)
{
    return c == u',' || c == u'"' || c == u'\r' || c == u'\n';
}

// Spreadsheets may trim leading blanks on import before they decide whether a
// cell is a formula, so a name led by blanks (an empty full name puts one
// before the identifier) is judged by what follows them.
bool startsFormula(std::initializer_list<QStringView> pieces)
{
    for (QStringView piece : pieces) {
        for (QChar c : piece) {
            if (c.isSpace())
                continue;
            return c == u'=' || c == u'+' || c == u'-' || c == u'@';
        }
    }
    return false;
}

} // namespace

void appendCsvField(ReportBuilder &builder, std::initializer_list<QStringView> pieces)
{
    const bool quoted = std::any_of(pieces.begin(), pieces.end(),
        [](QStringView piece) { return std::any_of(piece.begin(), piece.end(), endsField); });
    if (quoted)
        appendReportText(builder, u"\"");
    if (startsFormula(pieces))
        appendReportText(builder, u"'");
    for (QStringView piece : pieces) {
        if (!quoted) {
            appendReportText(builder, piece);
            continue;
        }
        qsizetype from = 0;
        for (qsizetype at = piece.indexOf(u'"'); at >= 0; at = piece.indexOf(u'"', from)) {
            appendReportText(builder, piece.sliced(from, at + 1 - from));
            appendReportText(builder, u"\"");
            from = at + 1;
        }
        appendReportText(builder, piece.sliced(from));
    }
    if (quoted)
        appendReportText(builder, u"\"");
}
