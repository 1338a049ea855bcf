#pragma once
// The report-view lists of the main window and the operations on their rows.
// A list is a QTableWidget with full-row selection and grid lines; the wrapper
// keeps the row count and the copy of the selected row that the dispatch uses.

#include <QString>
#include <QStringList>
#include <functional>

class QTableWidget;

struct ListControl {
    int selectedRow = -1; // a copy, refreshed by updateSelection only
    QTableWidget *widget = nullptr;
    int rowCount = 0; // rows added since the last clearList
};

struct ListColumn {
    QString text;
    int width = 0;
};

// Columns, fixed widths (the user cannot drag the borders), full-row selection.
void setupListColumns(ListControl &list, const QList<ListColumn> &columns, bool singleSelection);

void addRow(ListControl &list, const QString &text0, const QString &text1, const QString &text2);
// count rows at the end, cell texts from text(row, column) for every column;
// the rows are those that addRow would add one by one, inserted at once.
using RowTexts = std::function<QString(qsizetype row, int column)>;
void addRows(ListControl &list, qsizetype count, const RowTexts &text);
void addDayRow(ListControl &list, const QStringList &texts, qint64 itemParameter);
// The check box in column 0 starts unticked.
void addReportRow(ListControl &list, const QString &card, const QString &name, const QString &extra);
void clearList(ListControl &list);
void resetSelection(ListControl &list);
int updateSelection(ListControl &list);

QString cellText(const ListControl &list, int row, int column);
QString rowCardText(const ListControl &list, int row);
QString rowValueCard(const ListControl &list, int row);
int rowEntryIndex(const ListControl &list, int row);
int rowExitIndex(const ListControl &list, int row);
qint64 rowItemParameter(const ListControl &list, int row);
QString reportRowCardText(const ListControl &list, int row);
bool isRowChecked(const ListControl &list, int row);
void setRowChecked(ListControl &list, int row, bool checked);

// Ascending by the column's text compared code unit by code unit (at most 255
// units); selected rows stay selected. rowCount and selectedRow are unchanged.
void sortListByColumn(ListControl &list, int column);
