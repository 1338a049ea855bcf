/*
 * Reads the first sheet of a flat OpenDocument spreadsheet into rows of cells with a streaming XML
 * reader. readFlatOdsSheet finds the first table and hands each row to readRow, which hands each
 * cell to readCell, which gathers the text of its paragraphs through appendParagraphText.
 * appendRepeated expands repeated rows and cells but holds back empty ones until a non-empty one
 * follows, so padding at the end of a row or of the sheet disappears. sheetTexts then keeps only
 * each cell's text.
 */
#include "flat_ods_reader.h"

#include <QFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <utility>

namespace {

const QString OfficeNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString TableNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString TextNs = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// A spreadsheet writes runs of equal rows and cells once, with a count; the
// count of the padding after the last used cell runs to the sheet's end.
constexpr int MaxRepeat = 1000;

// Elements are matched by namespace URI rather than by prefix, so a document that binds other
// prefixes still matches.
bool isElement(const QXmlStreamReader &xml, const QString &ns, QLatin1String name)
{
    return xml.namespaceUri() == ns && xml.name() == name;
}

// A missing, zero, negative or non-numeric count is taken as one.
int repeatCount(const QXmlStreamReader &xml, QLatin1String attribute)
{
    const int count = xml.attributes().value(TableNs, attribute).toInt();
    return count > 0 ? count : 1;
}

// The text inside one element of a paragraph, the reader on its start.
void appendParagraphText(QXmlStreamReader &xml, QString &text)
{
    // Each call returns at the end tag of its own element; the atEnd check stops the loop in a
    // truncated or broken document.
    while (xml.readNext() != QXmlStreamReader::EndElement && !xml.atEnd()) {
        if (xml.isCharacters()) {
            text += xml.text();
        } else if (xml.isStartElement()) {
            if (isElement(xml, TextNs, QLatin1String("s"))) {
                // text:s stands for c spaces and gives at least one, so an absent c yields a
                // single space.
                const int spaces = xml.attributes().value(TextNs, QLatin1String("c")).toInt();
                text += QString(std::max(spaces, 1), u' ');
                xml.skipCurrentElement();
            } else if (isElement(xml, TextNs, QLatin1String("tab"))) {
                text += u'\t';
                xml.skipCurrentElement();
            } else if (isElement(xml, TextNs, QLatin1String("line-break"))) {
                text += u'\n';
                xml.skipCurrentElement();
            } else {
                // Other elements are descended into, so their text is kept and only their markup
                // is dropped.
                appendParagraphText(xml, text); // text:span, text:a
            }
        }
    }
}

SheetCell readCell(QXmlStreamReader &xml)
{
    SheetCell cell;
    cell.valueType = xml.attributes().value(OfficeNs, QLatin1String("value-type")).toString();
    // Only the presence of a formula is recorded; its text is not kept.
    cell.formula = xml.attributes().hasAttribute(TableNs, QLatin1String("formula"));
    bool firstParagraph = true;
    while (xml.readNextStartElement()) {
        if (isElement(xml, TextNs, QLatin1String("p"))) {
            // Every paragraph after the first is preceded by a line break, so a cell with
            // paragraphs a and b reads as a, newline, b.
            if (!std::exchange(firstParagraph, false))
                cell.text += u'\n';
            appendParagraphText(xml, cell.text);
        } else {
            xml.skipCurrentElement(); // annotations, drawings
        }
    }
    return cell;
}

// Appends count copies of an item, the empty ones only once something
// follows them.
template <typename List, typename Item>
void appendRepeated(List &list, int &pendingEmpty, const Item &item, int count, bool empty)
{
    // An empty item only raises the pending count: in x, three empty cells, y, the three are added
    // just before y, while empty cells after the last non-empty one are never added.
    if (empty) {
        pendingEmpty += count;
        return;
    }
    for (; pendingEmpty > 0; --pendingEmpty)
        list.append(Item());
    // A non-empty item is added at most MaxRepeat times, so one repeated 5000 times yields 1000
    // copies.
    for (int i = 0; i < std::min(count, MaxRepeat); ++i)
        list.append(item);
}

QList<SheetCell> readRow(QXmlStreamReader &xml)
{
    QList<SheetCell> row;
    int pendingEmpty = 0;
    while (xml.readNextStartElement()) {
        if (isElement(xml, TableNs, QLatin1String("table-cell"))
            || isElement(xml, TableNs, QLatin1String("covered-table-cell"))) {
            const int count = repeatCount(xml, QLatin1String("number-columns-repeated"));
            const SheetCell cell = readCell(xml);
            appendRepeated(row, pendingEmpty, cell, count, cell.isEmpty());
        } else {
            xml.skipCurrentElement();
        }
    }
    return row;
}

} // namespace

SheetTable readFlatOdsSheet(const QString &path, QString &error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    QXmlStreamReader xml(&file);
    SheetTable sheet;
    int pendingEmpty = 0;
    bool inTable = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // The first table start sets inTable; rows before it are ignored.
        if (xml.isStartElement() && isElement(xml, TableNs, QLatin1String("table"))) {
            inTable = true;
        } else if (xml.isEndElement() && isElement(xml, TableNs, QLatin1String("table"))) {
            break; // the first sheet only
        } else if (inTable && xml.isStartElement() && isElement(xml, TableNs, QLatin1String("table-row"))) {
            const int count = repeatCount(xml, QLatin1String("number-rows-repeated"));
            const QList<SheetCell> row = readRow(xml);
            // Because readRow drops trailing empty cells, a row holding only empty cells arrives
            // as an empty list and is held back like padding.
            appendRepeated(sheet, pendingEmpty, row, count, row.isEmpty());
        }
    }
    // On an XML error the rows read so far are still returned along with the error.
    if (xml.hasError())
        error = QStringLiteral("%1 is not well-formed: %2").arg(path, xml.errorString());
    else if (!inTable)
        error = QStringLiteral("%1 holds no sheet").arg(path);
    return sheet;
}

CellTable sheetTexts(const SheetTable &sheet)
{
    CellTable texts;
    for (const QList<SheetCell> &row : sheet) {
        QStringList cells;
        for (const SheetCell &cell : row)
            cells.append(cell.text);
        texts.append(cells);
    }
    return texts;
}
