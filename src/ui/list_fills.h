#pragma once
// Filling the lists, the month tree and the two selectors from the Database.
// Nothing here changes records.

#include "store/records.h"
#include "ui/list_control.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

void fillEmployeeList(ListControl &list, const Database &db);
void fillReportList(ListControl &list, const Database &db);
// Each card of the month's card events once, ordered by name.
void fillCardList(ListControl &list, const Database &db, uint32_t year, uint32_t month);
// Adds rows without clearing: callers clear.
void fillDeviceEventList(ListControl &list, const Database &db, uint32_t year, uint32_t month);
void fillDayList(
    ListControl &list, const Database &db, const QString &cardText, uint32_t year, uint32_t month);

// Years newest first, months from December down, only months with employee
// events. The newest month becomes the current item, which the dispatch sees
// as a month pick.
void fillMonthTree(QTreeWidget *tree, const Database &db);
// Both selectors are left without a current entry: the caller selects the
// viewed month, if there is one.
void fillMonthCombo(QComboBox *combo);
// Every year whose slot holds at least one month, recorder events included.
void fillYearCombo(QComboBox *combo, const Database &db);
void selectMonthInCombo(QComboBox *combo, int month);
// Selects the first entry that begins with the text; nothing when none does.
void selectComboText(QComboBox *combo, const QString &text);
QString comboText(const QComboBox *combo);

struct TreeSelection {
    QString text;
    QString parentText;
};
TreeSelection getTreeSelection(const QTreeWidgetItem *item);
