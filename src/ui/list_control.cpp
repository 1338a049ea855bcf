/*
 * Builds and reads the rows of the window's table lists through ListControl. Rows are only
 * appended, each cell a read-only QTableWidgetItem, and the wrapper's rowCount grows with them
 * until clearList. The accessors read fixed columns by position, and day rows carry a 64-bit
 * parameter on their first cell. updateSelection copies the widget's selection into selectedRow,
 * while resetSelection clears only that copy. Sorting moves the existing items between rows rather
 * than rebuilding them, so parameters and check states travel with their rows.
 */
#include "ui/list_control.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>
#include <vector>

namespace {

// Card texts are cut to this many characters when read back.
constexpr int CardTextLength = 15;
constexpr int SortKeyLength = 255;
constexpr int RowHeight = 17;
// The role on a day row's first cell that holds its item parameter, apart from the displayed text.
constexpr int ItemParameterRole = Qt::UserRole + 1;

// Items are enabled and selectable but not editable, and not checkable unless the caller adds that
// flag.
QTableWidgetItem *newItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

// The new row goes at list.rowCount, which the functions here keep equal to the widget's row
// count.
int insertRowAtEnd(ListControl &list)
{
    const int row = list.rowCount;
    list.widget->insertRow(row);
    ++list.rowCount;
    return row;
}

} // namespace

void setupListColumns(ListControl &list, const QList<ListColumn> &columns, bool singleSelection)
{
    QTableWidget *table = list.widget;
    table->setColumnCount(int(columns.size()));
    QStringList labels;
    for (const ListColumn &column : columns)
        labels.append(column.text);
    table->setHorizontalHeaderLabels(labels);
    // Clicking any cell selects its whole row; single mode allows one row, extended mode allows
    // ranges and ctrl-clicks.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(
        singleSelection ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(true);
    table->setWordWrap(false);
    table->setTabKeyNavigation(false);
    table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table->verticalHeader()->hide();
    table->verticalHeader()->setMinimumSectionSize(RowHeight);
    table->verticalHeader()->setDefaultSectionSize(RowHeight);
    QHeaderView *header = table->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStretchLastSection(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Fixed mode keeps the widths set below.
    header->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < columns.size(); ++c) {
        header->resizeSection(c, columns[c].width);
        // A width of 0 carries data the user never sees.
        if (columns[c].width == 0)
            table->setColumnHidden(c, true);
    }
}

void addRow(ListControl &list, const QString &text0, const QString &text1, const QString &text2)
{
    const int row = insertRowAtEnd(list);
    list.widget->setItem(row, 0, newItem(text0));
    list.widget->setItem(row, 1, newItem(text1));
    list.widget->setItem(row, 2, newItem(text2));
}

// A count of zero or less adds nothing. The cells are filled with the model's signals blocked,
// then one viewport update repaints them, and rowCount grows only after every item is in place.
void addRows(ListControl &list, qsizetype count, const RowTexts &text)
{
    if (count <= 0)
        return;
    QTableWidget *table = list.widget;
    const int first = list.rowCount;
    const int columns = table->columnCount();
    table->model()->insertRows(first, int(count));
    {
        // The rows are new and empty: one repaint of the viewport stands for
        // a change signal from every cell, which costs more than the cell.
        const QSignalBlocker blocker(table->model());
        for (qsizetype r = 0; r < count; ++r) {
            for (int c = 0; c < columns; ++c)
                table->setItem(first + int(r), c, newItem(text(r, c)));
        }
    }
    table->viewport()->update();
    list.rowCount += int(count);
}

// Only the first cell gets the parameter; the row has one cell per text given.
void addDayRow(ListControl &list, const QStringList &texts, qint64 itemParameter)
{
    const int row = insertRowAtEnd(list);
    for (int c = 0; c < texts.size(); ++c) {
        QTableWidgetItem *item = newItem(texts[c]);
        if (c == 0)
            item->setData(ItemParameterRole, itemParameter);
        list.widget->setItem(row, c, item);
    }
}

void addReportRow(ListControl &list, const QString &card, const QString &name, const QString &extra)
{
    const int row = insertRowAtEnd(list);
    QTableWidgetItem *check = newItem(QString());
    check->setFlags(check->flags() | Qt::ItemIsUserCheckable);
    check->setCheckState(Qt::Unchecked);
    list.widget->setItem(row, 0, check);
    list.widget->setItem(row, 1, newItem(card));
    list.widget->setItem(row, 2, newItem(name));
    list.widget->setItem(row, 3, newItem(extra));
}

void clearList(ListControl &list)
{
    // Emptying a list is no selection change for the dispatch.
    const QSignalBlocker blocker(list.widget);
    list.widget->setRowCount(0);
    list.rowCount = 0;
}

// The widget's highlighted rows stay, and the next updateSelection reads them again.
void resetSelection(ListControl &list)
{
    list.selectedRow = -1;
    list.widget->viewport()->update();
}

// The smallest selected row wins, whatever order selectedRows returns: with rows 5 and 2 selected,
// 2 is returned. With none selected, -1 is returned.
int updateSelection(ListControl &list)
{
    int first = -1;
    const QModelIndexList rows = list.widget->selectionModel()->selectedRows();
    for (const QModelIndex &index : rows) {
        if (first < 0 || index.row() < first)
            first = index.row();
    }
    list.selectedRow = first;
    list.widget->viewport()->update();
    return first;
}

// A missing item, such as one in an out-of-range row, reads as an empty string.
QString cellText(const ListControl &list, int row, int column)
{
    const QTableWidgetItem *item = list.widget->item(row, column);
    return item ? item->text() : QString();
}

QString rowCardText(const ListControl &list, int row)
{
    return cellText(list, row, 0).left(CardTextLength);
}

QString rowValueCard(const ListControl &list, int row)
{
    return cellText(list, row, 2).left(10);
}

// Text that is not a number reads as 0.
int rowEntryIndex(const ListControl &list, int row)
{
    return cellText(list, row, 3).toInt();
}

// The placeholders "---" and "xx:xx" give -1; any other text goes through toInt, so a non-number
// gives 0.
int rowExitIndex(const ListControl &list, int row)
{
    const QString text = cellText(list, row, 4);
    if (text == QLatin1String("---") || text == QLatin1String("xx:xx"))
        return -1;
    return text.toInt();
}

qint64 rowItemParameter(const ListControl &list, int row)
{
    const QTableWidgetItem *item = list.widget->item(row, 0);
    return item ? item->data(ItemParameterRole).toLongLong() : 0;
}

QString reportRowCardText(const ListControl &list, int row)
{
    return cellText(list, row, 1).left(CardTextLength);
}

// A partly checked box counts as ticked.
bool isRowChecked(const ListControl &list, int row)
{
    const QTableWidgetItem *item = list.widget->item(row, 0);
    return item && item->checkState() != Qt::Unchecked;
}

void setRowChecked(ListControl &list, int row, bool checked)
{
    if (QTableWidgetItem *item = list.widget->item(row, 0))
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// Each row's key and selection state are recorded, its items taken out, the rows stably sorted,
// and the items put back, with signals blocked so the dispatch sees no selection change. Example:
// keys "b", "a", "b" sort to "a", "b", "b", and the two "b" rows keep their earlier order.
void sortListByColumn(ListControl &list, int column)
{
    QTableWidget *table = list.widget;
    const int rows = table->rowCount();
    const int columns = table->columnCount();
    struct Row {
        QString key;
        bool selected = false;
        std::vector<QTableWidgetItem *> items;
    };
    std::vector<Row> taken(static_cast<size_t>(rows));
    const QSignalBlocker blocker(table);
    for (int r = 0; r < rows; ++r) {
        Row &row = taken[size_t(r)];
        row.key = cellText(list, r, column).left(SortKeyLength);
        row.selected = table->selectionModel()->isRowSelected(r, QModelIndex());
        for (int c = 0; c < columns; ++c)
            row.items.push_back(table->takeItem(r, c));
    }
    std::stable_sort(taken.begin(), taken.end(),
        [](const Row &a, const Row &b) { return QString::compare(a.key, b.key) < 0; });
    // The selection is cleared and then reapplied row by row, because the selected rows have
    // moved.
    table->clearSelection();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c)
            table->setItem(r, c, taken[size_t(r)].items[size_t(c)]);
        if (taken[size_t(r)].selected)
            table->selectionModel()->select(
                table->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}
