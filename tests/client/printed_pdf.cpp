/*
 * Reads a PDF through three poppler tools and checks what a printed report looks like. The
 * constructor calls readSizes, readWords and readPictures in that order, stopping at the first
 * that fails. readSizes must come first: it creates one PdfPage per page, and the other two only
 * fill pages that already exist. All three write their failure into the shared m_error, which is
 * empty on success. The checks then work only on m_pages. checkRulesClearOfWords scales each
 * page's word boxes from points to picture pixels and tests them against rules found as long runs
 * of dark pixels.
 */
#include "printed_pdf.h"

#include "client_program.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>
#include <QXmlStreamReader>
#include <algorithm>

namespace {

// Each tool run gets this many milliseconds before it counts as failed.
constexpr int ToolTimeoutMs = 60000;
// Darker than this is ink.
constexpr int InkLevel = 128;
// Word boxes are shrunk by this many pixels of the picture before a rule may
// cross them: a rule that only touches a box's edge is beside the word.
constexpr qreal BoxShrink = 2;
// The horizontal band of a word that no horizontal rule may cross, as a part
// of the box's height on either side of its middle.
constexpr qreal MiddleBand = 0.2;

// Returns the failure text, which is also stored in error, or empty when the tool ran. A missing
// program ends it before anything runs, and out is then left untouched.
QString poppler(const QString &tool, const QStringList &arguments, QByteArray *out, QString &error)
{
    const QString program = findClientProgram(tool, QStringLiteral("poppler-utils"), error);
    if (program.isEmpty())
        return error;
    const ClientProgramRun run = runClientProgram(program, arguments, ToolTimeoutMs);
    if (out)
        *out = run.out;
    return error = run.error;
}

// A ruled line found in a page picture; from and to span the other axis, so they are y for a
// vertical rule and x for a horizontal one.
struct Rule {
    bool vertical = false;
    int at = 0; // x of a vertical rule, y of a horizontal one, in pixels
    int from = 0;
    int to = 0; // inclusive
};

// Runs of ink at least minVertical long down a column, or minHorizontal
// long along a row: the table's rules, never a glyph's stroke.
QList<Rule> findRules(const QImage &picture, int minVertical, int minHorizontal)
{
    QList<Rule> rules;
    const int w = picture.width();
    const int h = picture.height();
    // runStart[x] is the y where the current run of ink down column x began, or -1 when that
    // column is not in a run.
    QList<int> runStart(w, -1);
    // y runs one past the last row, and x one past the last column, as an ink-free sentinel: runs
    // that reach the picture's bottom or right edge end there and are still recorded.
    for (int y = 0; y <= h; ++y) {
        const uchar *row = y < h ? picture.constScanLine(y) : nullptr;
        int rowRun = -1;
        for (int x = 0; x <= w; ++x) {
            const bool ink = row && x < w && row[x] < InkLevel;
            if (ink && rowRun < 0)
                rowRun = x;
            if (!ink && rowRun >= 0) {
                // A row run from x 10 to x 59 ends at x 60; 60 - 10 = 50, so with minHorizontal 50
                // it becomes the rule {false, y, 10, 59}.
                if (x - rowRun >= minHorizontal)
                    rules.append({ false, y, rowRun, x - 1 });
                rowRun = -1;
            }
            // The sentinel column only ends row runs; there is no column 'w' to track downwards.
            if (x == w)
                continue;
            if (ink && runStart[x] < 0)
                runStart[x] = y;
            if (!ink && runStart[x] >= 0) {
                if (y - runStart[x] >= minVertical)
                    rules.append({ true, x, runStart[x], y - 1 });
                runStart[x] = -1;
            }
        }
    }
    return rules;
}

// Formats a box in points to one decimal, for the failure messages.
QString describe(const QRectF &points)
{
    return QStringLiteral("x %1–%2 pt, y %3–%4 pt")
        .arg(points.left(), 0, 'f', 1)
        .arg(points.right(), 0, 'f', 1)
        .arg(points.top(), 0, 'f', 1)
        .arg(points.bottom(), 0, 'f', 1);
}

} // namespace

PrintedPdf::PrintedPdf(const QString &path, const QString &scratchFolder, PdfText text)
    : m_text(text)
{
    if (!QFile::exists(path)) {
        m_error = QStringLiteral("%1 does not exist").arg(path);
        return;
    }
    // readWords and readPictures fill pages by index, so they run only after readSizes has found
    // the pages; a failure skips the rest.
    if (readSizes(path) && readWords(path))
        readPictures(path, scratchFolder);
}

bool PrintedPdf::readSizes(const QString &path)
{
    QByteArray out;
    // With -f and -l, pdfinfo prints a "Page N size" line for each page in that range, not just
    // the first page's size.
    if (!poppler(QStringLiteral("pdfinfo"),
            { QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("100000"),
                path },
            &out, m_error)
             .isEmpty())
        return false;
    static const QRegularExpression pageSize(
        QStringLiteral("^Page\\s+(\\d+) size:\\s+([0-9.]+) x ([0-9.]+) pts"),
        QRegularExpression::MultilineOption);
    // One PdfPage is appended per matching line, in the order pdfinfo prints them, so page i of
    // m_pages is page i + 1 of the PDF.
    for (auto match = pageSize.globalMatch(QString::fromUtf8(out)); match.hasNext();) {
        const QRegularExpressionMatch page = match.next();
        PdfPage read;
        read.size = QSizeF(page.captured(2).toDouble(), page.captured(3).toDouble());
        m_pages.append(read);
    }
    if (m_pages.isEmpty())
        m_error = QStringLiteral("pdfinfo found no pages in %1").arg(path);
    return m_error.isEmpty();
}

bool PrintedPdf::readWords(const QString &path)
{
    QByteArray out;
    if (!poppler(QStringLiteral("pdftotext"), { QStringLiteral("-bbox-layout"), path, QStringLiteral("-") },
            &out, m_error)
             .isEmpty())
        return false;
    // Glyphs that the PDF maps to no character come out as control bytes,
    // which XML does not allow: they stand for a character unknown.
    QByteArray xhtml;
    // Every control byte except newline, carriage return and tab becomes the three replacement
    // bytes, so the XML reader does not stop at it.
    for (const char c : std::as_const(out)) {
        if (uchar(c) < 0x20 && c != '\n' && c != '\r' && c != '\t')
            xhtml.append("\xef\xbf\xbd");
        else
            xhtml.append(c);
    }
    QXmlStreamReader xml(xhtml);
    // Counts <page> elements from -1, so the first page has index 0; a <line> or <word> outside a
    // page that pdfinfo reported is dropped.
    int page = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"page") {
            ++page;
        } else if (name == u"line" && page >= 0 && page < m_pages.size()) {
            m_pages[page].lines.append(QList<PdfWord>());
        } else if (name == u"word" && page >= 0 && page < m_pages.size() && !m_pages[page].lines.isEmpty()) {
            const QXmlStreamAttributes a = xml.attributes();
            const QPointF topLeft(
                a.value(QLatin1String("xMin")).toDouble(), a.value(QLatin1String("yMin")).toDouble());
            const QPointF bottomRight(
                a.value(QLatin1String("xMax")).toDouble(), a.value(QLatin1String("yMax")).toDouble());
            // readElementText consumes the word up to its end tag, so the loop goes on with the
            // next element.
            m_pages[page].lines.last().append({ xml.readElementText(), QRectF(topLeft, bottomRight) });
        }
    }
    // The page count of the bbox output must agree with pdfinfo's, or lines would be held by the
    // wrong page.
    if (xml.hasError())
        m_error = QStringLiteral("pdftotext -bbox-layout of %1: %2").arg(path, xml.errorString());
    else if (page + 1 != m_pages.size())
        m_error = QStringLiteral("pdftotext found %1 pages in %2, pdfinfo %3")
                      .arg(page + 1)
                      .arg(path)
                      .arg(m_pages.size());
    return m_error.isEmpty();
}

bool PrintedPdf::readPictures(const QString &path, const QString &scratchFolder)
{
    // A fresh prefix per run keeps the pictures of this PDF apart from any other files in
    // scratchFolder.
    const QString prefix = QUuid::createUuid().toString(QUuid::Id128);
    // Without smoothing a rule is a solid run of ink one pixel or more wide.
    poppler(QStringLiteral("pdftoppm"),
        { QStringLiteral("-r"), QString::number(PictureDpi), QStringLiteral("-gray"), QStringLiteral("-aa"),
            QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), path,
            QDir(scratchFolder).filePath(prefix) },
        nullptr, m_error);
    // pdftoppm numbers the files with as many digits as the last page needs.
    const QDir folder(scratchFolder);
    // For a prefix P, a file "P-03.pgm" gives "03" after the prefix and dash are skipped and
    // ".pgm" is chopped, so it is page 3 and index 2.
    for (const QString &file : folder.entryList({ prefix + QStringLiteral("-*.pgm") }, QDir::Files)) {
        const int page = file.mid(prefix.size() + 1).chopped(4).toInt() - 1;
        if (page >= 0 && page < m_pages.size())
            m_pages[page].picture = QImage(folder.filePath(file)).convertToFormat(QImage::Format_Grayscale8);
        // Each picture file is removed once read, also when pdftoppm reported an error or its page
        // number falls outside the pages.
        QFile::remove(folder.filePath(file));
    }
    if (!m_error.isEmpty())
        return false;
    // Only the last page without a picture is named in m_error, since each miss overwrites it.
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].picture.isNull())
            m_error = QStringLiteral("pdftoppm drew no picture of page %1 of %2").arg(i + 1).arg(path);
    return m_error.isEmpty();
}

namespace {

// Joins a line's words with single spaces, for ASCII comparison and for messages.
QString lineText(const QList<PdfWord> &line)
{
    QStringList words;
    for (const PdfWord &word : line)
        words.append(word.text);
    return words.join(u' ');
}

// Printable ASCII without spaces: a glyph that lost its character splits
// its word in two, so the words of a queue's PDF are compared letter by letter.
QString asciiLetters(const QString &text)
{
    QString ascii;
    for (const QChar c : text)
        if (c.unicode() > 0x20 && c.unicode() < 0x7f)
            ascii.append(c);
    return ascii;
}

} // namespace

bool PrintedPdf::lineHolds(const QList<PdfWord> &line, const QString &phrase) const
{
    // In AsciiOnly mode the phrase may fall anywhere in the line, even inside a word, because
    // spaces and every non-ASCII character are removed from both sides first.
    if (m_text == PdfText::AsciiOnly)
        return asciiLetters(lineText(line)).contains(asciiLetters(phrase));
    const QStringList wanted = phrase.split(u' ', Qt::SkipEmptyParts);
    // Exact mode needs the phrase's words to equal consecutive whole words of the line: "Kowalski,
    // Jan" matches the words "Kowalski," and "Jan" but not "Kowalski,Jan". An empty phrase matches
    // every line.
    for (qsizetype start = 0; start + wanted.size() <= line.size(); ++start) {
        qsizetype matched = 0;
        while (matched < wanted.size() && line[start + matched].text == wanted[matched])
            ++matched;
        if (matched == wanted.size())
            return true;
    }
    return false;
}

QString PrintedPdf::checkPageSize(const QSizeF &points) const
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        const QSizeF size = m_pages[i].size;
        // A page passes when both sides are within 1 pt of the wanted size; the first page that is
        // off ends the check.
        if (qAbs(size.width() - points.width()) > 1 || qAbs(size.height() - points.height()) > 1)
            return QStringLiteral("page %1 is %2 x %3 pt, not %4 x %5 pt")
                .arg(i + 1)
                .arg(size.width())
                .arg(size.height())
                .arg(points.width())
                .arg(points.height());
    }
    return {};
}

QString PrintedPdf::checkPageNumbers(const QList<int> &numbers) const
{
    // One number is expected per page, so a page count that differs fails before any page is
    // looked at.
    if (numbers.size() != m_pages.size())
        return QStringLiteral("%1 pages, expected %2").arg(m_pages.size()).arg(numbers.size());
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        const PdfPage &page = m_pages[i];
        const QString expected = QString::number(numbers[i]) + u'.';
        const PdfWord *number = nullptr;
        qreal lowestOther = 0;
        for (const QList<PdfWord> &line : page.lines) {
            for (const PdfWord &word : line) {
                // The first word that equals "N." and is alone on its line is taken as the number;
                // every other word, including later copies of it, counts as text above which it
                // must stand.
                if (!number && word.text == expected && line.size() == 1)
                    number = &word;
                else
                    lowestOther = std::max(lowestOther, word.box.bottom());
            }
        }
        if (!number)
            return QStringLiteral("page %1 has no number \"%2\" on a line of its own")
                .arg(i + 1)
                .arg(expected);
        // Centred under the text area, which lies between equal margins.
        const qreal offCentre = number->box.center().x() - page.size.width() / 2;
        // For a 595 pt wide page the centre is 297.5 pt; a number whose box centre lies at 300 pt
        // is 2.5 pt off and passes, one at 310 pt fails.
        if (qAbs(offCentre) > 10)
            return QStringLiteral("the number \"%1\" of page %2 is %3 pt off the page's centre (%4)")
                .arg(expected)
                .arg(i + 1)
                .arg(offCentre, 0, 'f', 1)
                .arg(describe(number->box));
        // Half a point of overlap with the lowest bottom of the other words is allowed before the
        // number counts as inside the text.
        if (number->box.top() < lowestOther - 0.5)
            return QStringLiteral(
                "the number \"%1\" of page %2 (%3) is not under the text, which reaches y %4 pt")
                .arg(expected)
                .arg(i + 1)
                .arg(describe(number->box))
                .arg(lowestOther, 0, 'f', 1);
    }
    return {};
}

QString PrintedPdf::checkPhrases(const QStringList &phrases) const
{
    QStringList missing;
    for (const QString &phrase : phrases) {
        // A phrase passes if any line of any page holds it; the search stops at the end of the
        // page where it was found.
        bool found = false;
        for (qsizetype p = 0; p < m_pages.size() && !found; ++p)
            for (const QList<PdfWord> &line : m_pages[p].lines)
                found = found || lineHolds(line, phrase);
        if (found)
            continue;
        // The lines that hold the phrase's first word show how it came out.
        const QString first = phrase.section(u' ', 0, 0);
        // At most two such lines are quoted, so the message stays short.
        QStringList near;
        for (qsizetype p = 0; p < m_pages.size(); ++p)
            for (const QList<PdfWord> &line : m_pages[p].lines)
                if (near.size() < 2 && lineHolds(line, first))
                    near.append(lineText(line));
        missing.append(near.isEmpty()
                ? QStringLiteral("\"%1\"").arg(phrase)
                : QStringLiteral("\"%1\" (near: %2)").arg(phrase, near.join(QStringLiteral(" | "))));
    }
    return missing.isEmpty() ? QString()
                             : QStringLiteral("not on any line: ") + missing.join(QStringLiteral(", "));
}

QString PrintedPdf::checkAbsent(const QString &phrase) const
{
    // Reports only the first line found, going through the pages in order.
    for (qsizetype p = 0; p < m_pages.size(); ++p)
        for (const QList<PdfWord> &line : m_pages[p].lines)
            if (lineHolds(line, phrase))
                return QStringLiteral("page %1 holds \"%2\" in the line \"%3\"")
                    .arg(p + 1)
                    .arg(phrase, lineText(line));
    return {};
}

QString PrintedPdf::checkRulesClearOfWords() const
{
    QStringList faults;
    for (qsizetype p = 0; p < m_pages.size(); ++p) {
        const PdfPage &page = m_pages[p];
        // sx and sy are pixels per point: at 150 dpi both are 150 / 72, about 2.08.
        const qreal sx = page.picture.width() / page.size.width();
        const qreal sy = page.picture.height() / page.size.height();
        QList<PdfWord> words;
        QList<qreal> heights;
        for (const QList<PdfWord> &line : page.lines)
            for (const PdfWord &word : line) {
                words.append(word);
                heights.append(word.box.height() * sy);
            }
        if (words.isEmpty())
            continue;
        // Sorted so that the middle entry is the median word height in pixels; a 10 pt median
        // gives about 20.8 px and a minVertical of 31 px, never less than 12 px.
        std::sort(heights.begin(), heights.end());
        // Longer than one and a half lines of text down, a quarter of the
        // page across: no glyph has such a stroke.
        const int minVertical = std::max(12, int(1.5 * heights[heights.size() / 2]));
        // A horizontal rule must be at least a quarter of the picture width, for example 310 px of
        // a 1240 px wide picture.
        const QList<Rule> rules = findRules(page.picture, minVertical, page.picture.width() / 4);
        for (const PdfWord &word : std::as_const(words)) {
            const QRectF box(
                word.box.left() * sx, word.box.top() * sy, word.box.width() * sx, word.box.height() * sy);
            // The shrunk box lets a vertical rule run along a word's edge, or a horizontal one
            // graze its ends, without counting as crossing it.
            const QRectF inside = box.adjusted(BoxShrink, BoxShrink, -BoxShrink, -BoxShrink);
            const qreal bandTop = box.center().y() - MiddleBand * box.height();
            const qreal bandBottom = box.center().y() + MiddleBand * box.height();
            for (const Rule &rule : rules) {
                // A vertical rule crosses when its x lies strictly inside the shrunk box and its
                // run overlaps the box's height. A horizontal rule crosses when its y falls in the
                // middle band and its run overlaps the shrunk box's width.
                const bool crosses = rule.vertical ? rule.at > inside.left() && rule.at < inside.right()
                        && rule.from < inside.bottom() && rule.to > inside.top()
                                                   : rule.at >= bandTop && rule.at <= bandBottom
                        && rule.from < inside.right() && rule.to > inside.left();
                if (!crosses)
                    continue;
                faults.append(
                    QStringLiteral("page %1: the %2 rule at %3 = %4 pt (from %5 to %6 pt) crosses the word "
                                   "\"%7\" (%8)")
                        .arg(p + 1)
                        .arg(rule.vertical ? QStringLiteral("vertical") : QStringLiteral("horizontal"))
                        .arg(rule.vertical ? QStringLiteral("x") : QStringLiteral("y"))
                        .arg(rule.vertical ? rule.at / sx : rule.at / sy, 0, 'f', 1)
                        .arg(rule.vertical ? rule.from / sy : rule.from / sx, 0, 'f', 1)
                        .arg(rule.vertical ? (rule.to + 1) / sy : (rule.to + 1) / sx, 0, 'f', 1)
                        .arg(word.text, describe(word.box)));
                // One rule is enough to name a word.
                break;
            }
        }
    }
    if (faults.isEmpty())
        return {};
    // All faults are counted in the heading, but only the first 12 are listed, followed by an
    // ellipsis when more exist.
    const qsizetype shown = std::min<qsizetype>(faults.size(), 12);
    return QStringLiteral("%1 words crossed by a rule:\n").arg(faults.size())
        + faults.mid(0, shown).join(u'\n') + (shown < faults.size() ? QStringLiteral("\n…") : QString());
}
