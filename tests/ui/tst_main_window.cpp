// The main window as start-up leaves it: the creation table, the tabs, what
// is visible, and the operations other code writes into the window with.

#include "store/cards.h"
#include "test_registry.h"
#include "ui/main_window.h"
#include "ui_fixture.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

// Checks the main window that a started UI fixture leaves behind: its fixed size, each control's
// geometry and id, tab texts and what each tab shows, list columns, tooltips, and enabling and
// disabling. It also checks the operations other code calls on the window: appending messages, the
// status text and progress, and adding device-event rows one by one or in chunks, including from
// another thread. Qt Test runs init before every test function and cleanup after it, so each test
// starts from the state start-up leaves. f owns the window and w only points into it. Two helpers
// take snapshots for comparison: visibleControls collects the direct children visible to the
// window, and deviceListCells flattens the device event table into one string per cell.
class TestMainWindow : public QObject {
    Q_OBJECT
    UiFixture *f = nullptr;
    // Points into f's window, so it is valid only between init and cleanup; cleanup leaves it
    // dangling until the next init sets it again.
    MainWindow *w = nullptr;

    // findChild searches all descendants by object name and returns null when none matches;
    // creationTable reports that case through QVERIFY2 together with the name.
    QWidget *control(const QString &name) const { return w->findChild<QWidget *>(name); }
    // Every cell of deviceEventList: its text, its flags and the colours it is drawn with.
    QStringList deviceListCells() const
    {
        QStringList cells;
        // Reads the widget inside the list wrapper; the wrapper itself is also passed to
        // cellColours below.
        QTableWidget *table = w->deviceEventList.widget;
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                // A cell that was never filled has no item; it is recorded as "(none)" with flags
                // -1, so an absent item is told apart from an empty one.
                const QTableWidgetItem *item = table->item(row, column);
                // Colours come from the window rather than from the item; an empty optional leaves
                // both colour fields empty.
                const std::optional<CellColours> colours = w->cellColours(w->deviceEventList, row, column);
                // Joining text, flags and both colour names with | turns two snapshots into lists
                // that one QCOMPARE can check, showing the first cell that differs.
                cells.append(QStringLiteral("%1|%2|%3|%4")
                                 .arg(item ? item->text() : QStringLiteral("(none)"))
                                 .arg(item ? int(item->flags()) : -1)
                                 .arg(colours ? colours->text.name() : QString())
                                 .arg(colours ? colours->background.name() : QString()));
            }
        }
        return cells;
    }
    QSet<QWidget *> visibleControls() const
    {
        QSet<QWidget *> visible;
        // Only direct children are taken, so the expected sets in the tests name top-level
        // controls only; widgets nested inside them are never listed.
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            // isVisibleTo(w) asks whether the child would show if w were shown, so the result does
            // not depend on the test window being on screen.
            if (child->isVisibleTo(w))
                visible.insert(child);
        }
        return visible;
    }

private slots:
    void init()
    {
        f = new UiFixture;
        // start must succeed before the window is taken from the fixture; a failed QVERIFY here
        // fails the test function before it runs.
        QVERIFY(f->start());
        w = &f->window();
    }
    void cleanup()
    {
        // Deleting the fixture also destroys the window, which gives the next init a clean start.
        delete f;
        f = nullptr;
    }

    void windowIsFixedAndCannotBeMaximized()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Zegarnik v1.3"));
        QCOMPARE(w->size(), QSize(800, 600));
        // Equal minimum and maximum sizes keep the window from being resized at all.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QVERIFY(w->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void creationTable_data()
    {
        // Each row gives a control's object name, its geometry relative to the window and an id;
        // an id of 0 means there is no id to check.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<int>("id");
        QTest::newRow("tabs") << "tabs" << QRect(0, 0, 792, 470) << 0;
        QTest::newRow("messageBox") << "messageBox" << QRect(1, 470, 790, 70) << 0;
        QTest::newRow("deviceEventList") << "deviceEventList" << QRect(415, 80, 365, 350) << 1400;
        QTest::newRow("monthTree") << "monthTree" << QRect(10, 80, 120, 350) << 500;
        QTest::newRow("cardList") << "cardList" << QRect(140, 80, 260, 350) << 1401;
        QTest::newRow("reportList") << "reportList" << QRect(140, 125, 450, 305) << 1405;
        QTest::newRow("reportMonthLabel") << "reportMonthLabel" << QRect(10, 60, 267, 20) << 393;
        QTest::newRow("cardListLabel") << "cardListLabel" << QRect(140, 60, 267, 20) << 399;
        QTest::newRow("deviceEventsLabel") << "deviceEventsLabel" << QRect(420, 60, 280, 20) << 397;
        QTest::newRow("employeeLabel") << "employeeLabel" << QRect(10, 80, 350, 20) << 393;
        QTest::newRow("dayListLabel") << "dayListLabel" << QRect(455, 80, 350, 20) << 392;
        QTest::newRow("monthPickLabel") << "monthPickLabel" << QRect(485, 62, 85, 20) << 391;
        QTest::newRow("dayList") << "dayList" << QRect(455, 100, 320, 310) << 1403;
        QTest::newRow("employeeList") << "employeeList" << QRect(10, 100, 400, 310) << 1402;
        QTest::newRow("helpButton") << "helpButton" << QRect(740, 2, 50, 50) << 100;
        QTest::newRow("addEmployeeButton") << "addEmployeeButton" << QRect(10, 418, 110, 50) << 101;
        QTest::newRow("removeEmployeeButton") << "removeEmployeeButton" << QRect(120, 418, 110, 50) << 102;
        QTest::newRow("addLeaveButton") << "addLeaveButton" << QRect(490, 418, 95, 50) << 103;
        QTest::newRow("addEventButton") << "addEventButton" << QRect(585, 418, 95, 50) << 104;
        QTest::newRow("deleteEventButton") << "deleteEventButton" << QRect(680, 418, 95, 50) << 105;
        QTest::newRow("undoButton") << "undoButton" << QRect(395, 418, 95, 50) << 106;
        QTest::newRow("dailyReportButton") << "dailyReportButton" << QRect(365, 65, 225, 50) << 107;
        // A zero-size rectangle: the button exists in the table but takes no room, and showTab
        // checks that it stays hidden on every tab.
        QTest::newRow("employeeReportButton") << "employeeReportButton" << QRect(350, 65, 0, 0) << 108;
        QTest::newRow("selectedReportButton") << "selectedReportButton" << QRect(140, 65, 225, 50) << 109;
        QTest::newRow("checkAllButton") << "checkAllButton" << QRect(140, 435, 140, 30) << 110;
        QTest::newRow("uncheckAllButton") << "uncheckAllButton" << QRect(290, 435, 140, 30) << 111;
        QTest::newRow("deviceGroup") << "deviceGroup" << QRect(40, 70, 230, 300) << 350;
        QTest::newRow("companyGroup") << "companyGroup" << QRect(355, 70, 400, 300) << 351;
        QTest::newRow("connectButton") << "connectButton" << QRect(50, 90, 210, 25) << 112;
        QTest::newRow("disconnectButton") << "disconnectButton" << QRect(50, 120, 210, 25) << 113;
        QTest::newRow("downloadButton") << "downloadButton" << QRect(50, 150, 210, 25) << 114;
        QTest::newRow("syncClockButton") << "syncClockButton" << QRect(50, 180, 210, 25) << 115;
        QTest::newRow("imageUpdateButton") << "imageUpdateButton" << QRect(50, 330, 210, 25) << 116;
        QTest::newRow("onlineUpdateButton") << "onlineUpdateButton" << QRect(50, 330, 210, 25) << 117;
        QTest::newRow("editCompanyButton") << "editCompanyButton" << QRect(365, 90, 380, 25) << 118;
        QTest::newRow("summaryReportButton") << "summaryReportButton" << QRect(595, 418, 190, 50) << 119;
        QTest::newRow("companyView") << "companyView" << QRect(365, 120, 380, 240) << 352;
    }
    void creationTable()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(int, id);
        QWidget *widget = control(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->parentWidget(), w);
        QCOMPARE(widget->geometry(), geometry);
        // Ids 100 to 119 are command ids read through commandId; any other non-zero id is read
        // from the controlId property. For example, helpButton (100) is checked through commandId
        // and monthTree (500) through controlId. Several labels share 393, which passes because
        // each widget is compared on its own.
        if (id >= 100 && id <= 119)
            QCOMPARE(commandId(widget), id);
        else if (id != 0)
            QCOMPARE(widget->property("controlId").toInt(), id);
    }

    void selectorsKeepPositionAndWidth()
    {
        QCOMPARE(w->yearCombo->pos(), QPoint(680, 60));
        QCOMPARE(w->monthCombo->pos(), QPoint(570, 60));
        QCOMPARE(w->yearCombo->width(), 100);
        QCOMPARE(w->monthCombo->width(), 100);
    }

    void buttonIdsFollowCreationOrder()
    {
        QList<int> ids;
        // findChildren lists children in the order they were added to the window, and only widgets
        // with a commandId property are taken.
        for (QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->property("commandId").isValid())
                ids.append(commandId(child));
        }
        QList<int> expected;
        for (int id = 100; id <= 119; ++id)
            expected.append(id);
        // The list must run 100, 101 and on up to 119 with no gap or repeat, so a button created
        // out of order, or one given a duplicate id, fails here.
        QCOMPARE(ids, expected);
    }

    void texts()
    {
        // The leading spaces and \r\n breaks belong to the expected texts and must match exactly.
        QCOMPARE(w->addEmployeeButton->text(), QStringLiteral("             Dodaj\r\n           pracownika"));
        QCOMPARE(
            w->removeEmployeeButton->text(), QStringLiteral("              Usuń\r\n           pracownika"));
        QCOMPARE(w->addLeaveButton->text(), QStringLiteral("         Dodaj\r\n      urlop/wolne"));
        QCOMPARE(w->undoButton->text(), QStringLiteral("            Cofnij\r\n            akcję"));
        QCOMPARE(w->checkAllButton->text(), QStringLiteral("     Zaznacz wszystkich"));
        QCOMPARE(w->helpButton->text(), QString());
        QCOMPARE(w->downloadButton->text(), QStringLiteral("Pobierz zdarzenia z urządzenia"));
        QCOMPARE(w->imageUpdateButton->text(), QStringLiteral("Aktualizuj aplikację w pamięci urządzenia"));
        QCOMPARE(w->deviceGroup->title(), QStringLiteral("Narzędzia urządzenia"));
        QCOMPARE(w->employeeLabel->text(), QStringLiteral("Wybór użytkownika:"));
        QCOMPARE(
            w->cardListLabel->text(), QStringLiteral("Identyfikatory wykryte w bazie w danym miesiącu:"));
        // The status text as start-up sets it, before any device is connected.
        QCOMPARE(w->statusText(), QStringLiteral("Rozłączony"));
    }

    void tabsInOrderReportsFirst()
    {
        QCOMPARE(w->tabs->count(), 4);
        QCOMPARE(w->tabs->tabText(0), QStringLiteral("         Raporty"));
        QCOMPARE(w->tabs->tabText(1), QStringLiteral("     Zdarzenia urządzenia"));
        QCOMPARE(w->tabs->tabText(2), QStringLiteral("       Pracownicy"));
        QCOMPARE(w->tabs->tabText(3), QStringLiteral("       Narzędzia"));
        QCOMPARE(w->tabs->currentIndex(), 0);
        // selectedTab is the window's own record of the current tab and must agree with the tab
        // widget.
        QCOMPARE(w->selectedTab, 0);
        // The size of the second tab fixes the tab size for the whole bar.
        QCOMPARE(w->tabs->tabBar()->tabRect(1).size(), QSize(180, 50));
    }

    void afterStartOnlyTheReportControlsAreVisible()
    {
        // The report tab's controls plus the four that stay on every tab; any other visible direct
        // child makes the comparison fail.
        const QSet<QWidget *> expected { w->tabs, w->statusBar, w->messageBox, w->helpButton,
            w->reportMonthLabel, w->dailyReportButton, w->summaryReportButton, w->selectedReportButton, w->checkAllButton,
            w->uncheckAllButton, w->monthTree, w->reportList.widget, w->reportPicture };
        QCOMPARE(visibleControls(), expected);
        QVERIFY(w->progressBar->isHidden());
        // Hidden, yet its geometry is already set, so showing it later does not move it.
        QCOMPARE(w->progressBar->geometry(), QRect(428, 4, 200, 15));
    }

    void showTab_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < 4; ++i)
            QTest::addRow("tab %d", i) << i;
    }
    void showTab()
    {
        QFETCH(int, index);
        w->showTab(3); // start from a tab other than each one tested
        w->showTab(index);
        // The four controls shown on every tab, to which the controls tabControls lists for this
        // index are added.
        QSet<QWidget *> expected { w->tabs, w->statusBar, w->messageBox, w->helpButton };
        for (QWidget *control : w->tabControls(index))
            expected.insert(control);
        QCOMPARE(visibleControls(), expected);
        QCOMPARE(w->selectedTab, index);
        QCOMPARE(w->tabs->currentIndex(), index);
        // These two buttons stay hidden whichever tab is shown.
        QVERIFY(w->employeeReportButton->isHidden());
        QVERIFY(w->imageUpdateButton->isHidden());
        // The report picture belongs to tab 0 only.
        QCOMPARE(w->reportPicture->isVisibleTo(w), index == 0);
    }

    void toolsTabShowsCompanyDataReadOnly()
    {
        // The company record is set before the switch, so the view must be filled from the data as
        // it is when tab 3 is shown.
        f->db().company = { QStringLiteral("Firma"), QStringLiteral("Ulica 1"), QStringLiteral("00-001"),
            QStringLiteral("Miasto"), QStringLiteral("A"), QStringLiteral("B") };
        w->tabs->setCurrentIndex(3);
        // The expected text holds the first two fields on lines of their own, then the third and
        // fourth joined by a space on one line, then the last two fields, then ten more newlines.
        QCOMPARE(w->companyView->toPlainText(),
            QStringLiteral("Firma\nUlica 1\n00-001 Miasto\nA\nB") + QString(10, QLatin1Char('\n')));
        // Read-only here means the whole view is disabled.
        QVERIFY(!w->companyView->isEnabled());
    }

    void appendMessageAddsLines()
    {
        w->appendMessage(QStringLiteral("Pierwsza"));
        w->appendMessage(QString());
        w->appendMessage(QStringLiteral("Trzecia"));
        // Each call adds its text and a newline, so the empty message gives an empty line and the
        // text ends in a newline.
        QCOMPARE(w->messageBox->toPlainText(), QStringLiteral("Pierwsza\n\nTrzecia\n"));
    }

    void statusTextAndProgress()
    {
        w->setStatusText(QStringLiteral("Połączony"));
        QCOMPARE(w->statusBar->findChild<QLabel *>(QStringLiteral("statusText"))->text(),
            QStringLiteral("Połączony"));
        w->statusBar->findChild<QLabel *>(QStringLiteral("statusText"))
            ->setText(QStringLiteral("Sprawdzanie wersji..."));
        // restoreStatusText brings back the last text given through setStatusText, even after the
        // label was overwritten directly.
        w->restoreStatusText();
        QCOMPARE(w->statusBar->findChild<QLabel *>(QStringLiteral("statusText"))->text(),
            QStringLiteral("Połączony"));
        w->showProgress(true);
        w->setProgress(42);
        QVERIFY(!w->progressBar->isHidden());
        QCOMPARE(w->progressBar->value(), 42);
        // Progress is shown and hidden through showProgress only; setProgress sets the value.
        w->showProgress(false);
        QVERIFY(w->progressBar->isHidden());
    }

    void tooltipTexts()
    {
        QCOMPARE(w->monthTree->toolTip(), QStringLiteral("Wybór miesiąca do raportu"));
        QCOMPARE(w->reportList.widget->toolTip(),
            QStringLiteral("Dwukrotne kliknięcie wywołuje raport dla danego pracownika"));
        QCOMPARE(w->cardList.widget->toolTip(),
            QStringLiteral("Dwukrotne kliknięcie wywołuje edycję identyfikatora"));
        QCOMPARE(w->deviceEventList.widget->toolTip(), QStringLiteral("Zdarzenia wykryte w bazie"));
        QCOMPARE(w->employeeList.widget->toolTip(),
            QStringLiteral("Dwukrotne kliknięcie wywołuje edycję identyfikatora"));
        QCOMPARE(
            w->dayList.widget->toolTip(), QStringLiteral("Dwukrotne kliknięcie wywołuje edycję zdarzenia"));
        QCOMPARE(
            w->statusBar->toolTip(), QStringLiteral("W tym obszarze wyświetlany jest status urządzenia"));
        QCOMPARE(w->messageBox->toolTip(), QStringLiteral("W tym obszarze wyświetlane są komunikaty"));
    }

    void listColumns()
    {
        QTableWidget *report = w->reportList.widget;
        QCOMPARE(report->columnCount(), 4);
        QCOMPARE(report->horizontalHeaderItem(3)->text(), QStringLiteral("Dod. identyf."));
        // Shown as check box, name, extra identifier, card.
        QHeaderView *header = report->horizontalHeader();
        // logicalIndex maps a visual position to a logical column: positions 0 to 3 show columns
        // 0, 2, 3 and 1, so logical column 1 comes last.
        QCOMPARE(header->logicalIndex(0), 0);
        QCOMPARE(header->logicalIndex(1), 2);
        QCOMPARE(header->logicalIndex(2), 3);
        QCOMPARE(header->logicalIndex(3), 1);
        // sectionSize takes a logical index: column 2 is the one shown second.
        QCOMPARE(header->sectionSize(2), 240);
        QCOMPARE(report->selectionMode(), QAbstractItemView::ExtendedSelection);
        QTableWidget *day = w->dayList.widget;
        QCOMPARE(day->horizontalHeaderItem(1)->text(), QStringLiteral("Wejście"));
        // Day list columns 3 and 4 exist but are hidden.
        QVERIFY(day->isColumnHidden(3));
        QVERIFY(day->isColumnHidden(4));
        QCOMPARE(w->employeeList.widget->horizontalHeader()->sectionSize(1), 200);
        QCOMPARE(w->deviceEventList.widget->horizontalHeader()->sectionSize(1), 115);
        // findChildren is recursive by default, so this covers every table widget in the window,
        // including the nested ones.
        for (QTableWidget *list : w->findChildren<QTableWidget *>()) {
            QCOMPARE(list->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
            QVERIFY(list->showGrid());
            QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
        }
        QCOMPARE(w->dayList.widget->selectionMode(), QAbstractItemView::SingleSelection);
    }

    void disablingKeepsHelpAndMessagesWorking()
    {
        w->setControlsEnabled(false);
        // Every control that workingControls lists must be disabled; the object name in the
        // message points to the one that is not.
        for (QWidget *control : w->workingControls())
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
        // The count pins the list at 29 controls, so adding a control to it or dropping one must
        // update this number.
        QCOMPARE(w->workingControls().size(), 29);
        // Help, messages, labels and group boxes stay usable while the working controls are
        // disabled.
        for (QWidget *control : QList<QWidget *> { w->helpButton, w->messageBox, w->employeeLabel,
                 w->deviceGroup, w->companyGroup, w->reportMonthLabel })
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        w->setControlsEnabled(true);
        for (QWidget *control : w->workingControls())
            QVERIFY(control->isEnabled());
    }

    void disabledStatusBarKeepsItsTextAndProgressLegible()
    {
        // A download disables the status bar against input, while its text and progress report on it.
        w->setStatusText(QStringLiteral("Pobieranie"));
        w->showProgress(true);
        w->setProgress(60);
        // A picture of the status bar taken before disabling is compared pixel for pixel with one
        // taken after, so disabling must not change how the text or progress is drawn.
        const QImage enabled = w->statusBar->grab().toImage();
        w->setControlsEnabled(false);
        QVERIFY(!w->statusBar->isEnabled());
        QCOMPARE(w->statusBar->grab().toImage(), enabled);
    }

    // A download hands in the rows of each chunk at once; the window may put
    // them into the list later, but the list must end as row-by-row adding
    // leaves it, mixed with single rows too.
    void deviceRowsInChunksEndAsRowsAddedOneByOne_data()
    {
        QTest::addColumn<QList<int>>("chunkSizes"); // 0: one row through addDeviceEventRow
        QTest::addColumn<bool>("cardChosen");
        // For example, { 3, 3, 3, 1 } hands in three chunks of three rows and a last chunk of one.
        QTest::newRow("one chunk") << QList<int> { 3 } << false;
        QTest::newRow("chunks and the last slot") << QList<int> { 3, 3, 3, 1 } << false;
        QTest::newRow("single rows between chunks") << QList<int> { 2, 0, 3, 0, 0, 1 } << false;
        QTest::newRow("a card chosen") << QList<int> { 3, 2, 3 } << true;
    }
    void deviceRowsInChunksEndAsRowsAddedOneByOne()
    {
        QFETCH(QList<int>, chunkSizes);
        QFETCH(bool, cardChosen);
        QList<DeviceEventRowTexts> rows;
        // Twelve rows: every fourth one (i = 3, 7 and 11) gets the other label, and the details
        // cycle through three card numbers, so both passes see rows with and without the chosen
        // card.
        for (int i = 0; i < 12; ++i) {
            rows.append({ i % 4 == 3 ? QStringLiteral("Zmiana czasu") : QStringLiteral("Karta"),
                QStringLiteral("07:%1:00 11-03-2024").arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("102000000%1").arg(i % 3) });
        }
        // The card is chosen before any row is added, so both passes colour their rows against the
        // same selection.
        if (cardChosen) {
            w->cardList.selectedRow = 0;
            w->viewState.selectedCard = textToCard(QStringLiteral("1020000001"));
        }
        w->clearDeviceEventList();
        // A 0 stands for one single row, so it counts as 1: { 2, 0, 3, 0, 0, 1 } uses 2+1+3+1+1+1
        // = 9 rows.
        qsizetype used = 0;
        for (int size : chunkSizes)
            used += qMax(size, 1);
        for (qsizetype i = 0; i < used; ++i)
            w->addDeviceEventRow(rows[i].label, rows[i].time, rows[i].detail);
        const QStringList oneByOne = deviceListCells();
        // Three strings per row, one for each column of the device list.
        QCOMPARE(oneByOne.size(), used * 3);

        w->clearDeviceEventList();
        // Progress shown marks a download as running; while it runs, the window may hold chunked
        // rows back.
        w->showProgress(true);
        qsizetype next = 0;
        for (int size : chunkSizes) {
            if (size == 0) {
                w->addDeviceEventRow(rows[next].label, rows[next].time, rows[next].detail);
                ++next;
                continue;
            }
            w->addDeviceEventRows(rows.mid(next, size));
            next += size;
        }
        // The end of the download lists every row at once, without waiting.
        w->showProgress(false);
        QCOMPARE(deviceListCells(), oneByOne);
        // rowCount is the list's own counter and must agree with the rows given.
        QCOMPARE(w->deviceEventList.rowCount, int(used));
    }

    void deviceRowsOfADownloadAppearWhileItRuns()
    {
        w->showProgress(true);
        w->addDeviceEventRows({ { QStringLiteral("Karta"), QStringLiteral("07:00:00 11-03-2024"),
            QStringLiteral("1020000001") } });
        // QTRY_COMPARE keeps the event loop running until its timeout, so a held-back row must
        // appear while the download is still running.
        QTRY_COMPARE(w->deviceEventList.rowCount, 1);
        // Rows still waiting when the list is emptied are gone with it.
        w->addDeviceEventRows({ { QStringLiteral("Karta"), QStringLiteral("07:00:01 11-03-2024"),
            QStringLiteral("1020000002") } });
        // The second chunk may still be waiting here; clearing must drop it, so ending the
        // download adds nothing afterwards.
        w->clearDeviceEventList();
        w->showProgress(false);
        QCOMPARE(w->deviceEventList.rowCount, 0);
        QCOMPARE(w->deviceEventList.widget->rowCount(), 0);
    }

    void mainViewCallsFromAWorkerThreadReachTheWindow()
    {
        // The lambda runs on a thread other than the window's.
        QThread *worker = QThread::create([this] {
            w->appendMessage(QStringLiteral("z wątku"));
            w->setStatusText(QStringLiteral("Pobieranie"));
            w->setControlsEnabled(false);
        });
        worker->start();
        // QTRY_VERIFY processes events while it waits, so anything the calls post to the window's
        // thread is handled before the checks below.
        QTRY_VERIFY(worker->isFinished());
        delete worker;
        QCOMPARE(w->messageText(), QStringLiteral("z wątku\n"));
        QCOMPARE(w->statusText(), QStringLiteral("Pobieranie"));
        // The disabled tab widget shows that setControlsEnabled(false) took effect.
        QVERIFY(!w->tabs->isEnabled());
    }
};

ZEGARNIK_TEST(TestMainWindow);
#include "tst_main_window.moc"
