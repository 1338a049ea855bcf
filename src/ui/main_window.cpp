/*
 * Builds the fixed-size main window and carries out the MainView operations that other code uses
 * to write into it. The constructor creates every control as a direct child at a fixed rectangle,
 * fills the employee list, hides every control that is not on the first tab, and connects the
 * buttons that need no selection to their signals; showTab later swaps the visible set using
 * tabControls. Each MainView operation hands its work to runOnGuiThread with this window. Rows
 * that a download hands in are gathered in m_pendingDeviceRows and put into deviceEventList in one
 * go by takePendingDeviceRows. The timer, showProgress(false), addDeviceEventRow and
 * refreshAfterDownload all call it, while clearDeviceEventList drops the gathered rows instead.
 * The cell colours of all five lists come from cellColours, through one delegate per list, which
 * reads the list selections and viewState.
 */
#include "ui/main_window.h"

#include "store/cards.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "ui/bitmaps.h"
#include "ui/gui_thread.h"
#include "ui/hints.h"
#include "ui/list_fills.h"
#include "ui/row_colours.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <utility>

namespace {

// The window is fixed at 800 by 600, and the status bar's 22 pixels sit at its bottom edge, from y
// = 578.
constexpr int WindowWidth = 800;
constexpr int WindowHeight = 600;
constexpr int GuiFontPixels = 10;
constexpr int SystemFontPixels = 13;
constexpr int StatusBarHeight = 22;
// A download hands in a chunk's rows far more often than anyone can read
// them. Putting each chunk into the list on its own makes the list lay out
// and draw itself for each, which costs more than the download itself.
constexpr int PendingDeviceRowsPeriodMs = 40;

// Names and places any widget and returns it with its own type, so a control can be created, named
// and positioned in one expression.
template <typename Widget> Widget *placed(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}

// The controlId property is set on labels, lists, the tree, the group boxes and the company view.
// Push buttons carry commandId instead.
QLabel *createLabel(QWidget *parent, const char *name, int id, const QRect &geometry)
{
    auto *label = placed(new QLabel(parent), name, geometry);
    label->setProperty("controlId", id);
    return label;
}

// Only the table widget is set here; the returned ListControl keeps its other fields at their
// defaults until setupLists and the fill functions run.
ListControl createList(QWidget *parent, const char *name, int id, const QRect &geometry)
{
    ListControl list;
    list.widget = placed(new QTableWidget(parent), name, geometry);
    list.widget->setProperty("controlId", id);
    return list;
}

} // namespace

// QVariant::toInt gives 0 when the property is missing, so any widget that createButton did not
// make reads as 0, below the first id of 100.
int commandId(const QWidget *button)
{
    return button->property("commandId").toInt();
}

// The window flags leave out a maximise button; together with setFixedSize, this keeps every fixed
// control rectangle valid.
MainWindow::MainWindow(const Database &db, const QString &dataDir)
    : QWidget(nullptr,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_db(db)
    , m_dataDir(dataDir)
{
    initResources();
    setObjectName(QStringLiteral("window"));
    setWindowTitle(QStringLiteral("Zegarnik v1.3"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/zegarnik.png")));
    setFixedSize(WindowWidth, WindowHeight);
    // The 10-pixel font is set on the window before createControls runs, so the children created
    // there inherit it unless they set their own, as companyView does.
    QFont guiFont = font();
    guiFont.setPixelSize(GuiFontPixels);
    setFont(guiFont);

    // Every control pointer used below is created here, so this call must come before the label
    // texts, setupLists and the fills.
    createControls();

    reportMonthLabel->setText(QStringLiteral("Wybór miesiąca:"));
    employeeLabel->setText(QStringLiteral("Wybór użytkownika:"));
    dayListLabel->setText(QStringLiteral("Wybór zdarzenia:"));
    monthPickLabel->setText(QStringLiteral("Wybór miesiąca:"));
    cardListLabel->setText(QStringLiteral("Identyfikatory wykryte w bazie w danym miesiącu:"));
    deviceEventsLabel->setText(QStringLiteral("Zdarzenia wykryte w bazie w danym miesiącu:"));
    setStatusText(QStringLiteral("Rozłączony"));
    m_messageText.clear();
    messageBox->clear();

    setupLists();
    // setupLists must come first, because the employee rows need the columns to exist.
    fillEmployeeList(employeeList, m_db);
    // Check box, name, extra identifier, card.
    reportList.widget->horizontalHeader()->moveSection(1, 3);

    {
        // The blocker stops the tab widget's signals while the four tabs are added and the first
        // one is chosen, so nothing connected to them sees a tab change during construction.
        const QSignalBlocker blocker(tabs);
        tabs->addTab(new QWidget, QStringLiteral("         Raporty"));
        tabs->addTab(new QWidget, QStringLiteral("     Zdarzenia urządzenia"));
        tabs->addTab(new QWidget, QStringLiteral("       Pracownicy"));
        tabs->addTab(new QWidget, QStringLiteral("       Narzędzia"));
        tabs->setCurrentIndex(0);
    }
    selectedTab = 0;
    const QList<QWidget *> firstTab = tabControls(0);
    // monthTree and reportMonthLabel belong to both tab 0 and tab 1, so the contains check keeps
    // them visible while the rest of tabs 1 to 3 are hidden.
    for (int index = 1; index <= 3; ++index) {
        for (QWidget *control : tabControls(index)) {
            if (!firstTab.contains(control))
                control->hide();
        }
    }
    reportList.widget->hide(); // shown by start-up once filled
    // Neither button appears in any tabControls list; showTab hides both again after each tab
    // switch.
    employeeReportButton->hide();
    imageUpdateButton->hide();

    // Single-shot timer: addDeviceEventRows starts it only when it is idle. For example, chunks
    // handed in at 0, 10 and 30 ms all wait until it fires at 40 ms and then enter the list in one
    // addRows call.
    m_pendingDeviceRowsTimer = new QTimer(this);
    m_pendingDeviceRowsTimer->setSingleShot(true);
    m_pendingDeviceRowsTimer->setInterval(PendingDeviceRowsPeriodMs);
    connect(m_pendingDeviceRowsTimer, &QTimer::timeout, this, &MainWindow::takePendingDeviceRows);

    createTooltips();
    installRowColours();
    connectCommandButtons();
    redrawAllBitmaps();
    monthTree->viewport()->update();
}

// m_nextButtonId starts at 100 and is post-incremented, so helpButton, which is created first,
// gets 100 and each later button gets the next number.
BitmapButton *MainWindow::createButton(const char *name, const QString &text, const QRect &geometry)
{
    auto *button = placed(new BitmapButton(text, this), name, geometry);
    button->setProperty("commandId", m_nextButtonId++);
    return button;
}

// The commands that need no selection; the others go through the dispatch.
void MainWindow::connectCommandButtons()
{
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::helpRequested);
    connect(addEmployeeButton, &QPushButton::clicked, this, &MainWindow::addEmployeeRequested);
    connect(editCompanyButton, &QPushButton::clicked, this, &MainWindow::editCompanyRequested);
    connect(undoButton, &QPushButton::clicked, this, &MainWindow::undoRequested);
    connect(connectButton, &QPushButton::clicked, this, &MainWindow::connectRequested);
    connect(disconnectButton, &QPushButton::clicked, this, &MainWindow::disconnectRequested);
    connect(downloadButton, &QPushButton::clicked, this, &MainWindow::downloadRequested);
    connect(syncClockButton, &QPushButton::clicked, this, &MainWindow::syncClockRequested);
    connect(onlineUpdateButton, &QPushButton::clicked, this, &MainWindow::onlineUpdateRequested);
}

void MainWindow::createControls()
{
    // Tab bitmaps are given in tab order; the tabs themselves are added in the constructor.
    tabs = placed(new BitmapTabWidget(this), "tabs", QRect(0, 0, 792, 470));
    tabs->bitmapTabBar()->setTabBitmaps({ 3001, 3002, 3003, 3004 });

    statusBar = placed(new QStatusBar(this), "statusBar",
        QRect(0, WindowHeight - StatusBarHeight, WindowWidth, StatusBarHeight));
    statusBar->setSizeGripEnabled(false);
    // Long operations disable the status bar against input only: its text and
    // progress report on them and keep their colours.
    QPalette statusPalette = statusBar->palette();
    // setControlsEnabled disables statusBar along with the other working controls. Copying every
    // Active colour into the Disabled group makes the disabled bar look unchanged.
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colourRole = QPalette::ColorRole(role);
        statusPalette.setColor(
            QPalette::Disabled, colourRole, statusPalette.color(QPalette::Active, colourRole));
    }
    statusBar->setPalette(statusPalette);
    m_statusLabel = new QLabel(statusBar);
    m_statusLabel->setObjectName(QStringLiteral("statusText"));
    statusBar->addWidget(m_statusLabel, 1);
    // The progress bar is a child of the status bar placed at a fixed rectangle, not added through
    // addWidget. Its range of 0 to 100 matches the percent that setProgress passes in.
    progressBar = placed(new QProgressBar(statusBar), "progressBar", QRect(428, 4, 200, 15));
    progressBar->setRange(0, 100);
    progressBar->setTextVisible(false);
    progressBar->hide();

    messageBox = placed(new QPlainTextEdit(this), "messageBox", QRect(1, 470, 790, 70));
    messageBox->setReadOnly(true);
    // appendMessage scrolls to the maximum after each message, and the scroll bar is always shown.
    messageBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    deviceEventList = createList(this, "deviceEventList", 1400, QRect(415, 80, 365, 350));
    monthTree = placed(new QTreeWidget(this), "monthTree", QRect(10, 80, 120, 350));
    monthTree->setProperty("controlId", 500);
    monthTree->setHeaderHidden(true);
    monthTree->setColumnCount(1);
    cardList = createList(this, "cardList", 1401, QRect(140, 80, 260, 350));
    reportList = createList(this, "reportList", 1405, QRect(140, 125, 450, 305));

    reportMonthLabel = createLabel(this, "reportMonthLabel", 393, QRect(10, 60, 267, 20));
    cardListLabel = createLabel(this, "cardListLabel", 399, QRect(140, 60, 267, 20));
    deviceEventsLabel = createLabel(this, "deviceEventsLabel", 397, QRect(420, 60, 280, 20));
    employeeLabel = createLabel(this, "employeeLabel", 393, QRect(10, 80, 350, 20));
    dayListLabel = createLabel(this, "dayListLabel", 392, QRect(455, 80, 350, 20));
    monthPickLabel = createLabel(this, "monthPickLabel", 391, QRect(485, 62, 85, 20));

    dayList = createList(this, "dayList", 1403, QRect(455, 100, 320, 310));
    employeeList = createList(this, "employeeList", 1402, QRect(10, 100, 400, 310));

    helpButton = createButton("helpButton", QString(), QRect(740, 2, 50, 50));
    addEmployeeButton = createButton("addEmployeeButton",
        QStringLiteral("             Dodaj\r\n           pracownika"), QRect(10, 418, 110, 50));
    removeEmployeeButton = createButton("removeEmployeeButton",
        QStringLiteral("              Usuń\r\n           pracownika"), QRect(120, 418, 110, 50));
    addLeaveButton = createButton(
        "addLeaveButton", QStringLiteral("         Dodaj\r\n      urlop/wolne"), QRect(490, 418, 95, 50));
    addEventButton = createButton("addEventButton",
        QStringLiteral("            Dodaj\r\n          zdarzenie"), QRect(585, 418, 95, 50));
    deleteEventButton = createButton("deleteEventButton",
        QStringLiteral("             Usuń\r\n           zdarzenie"), QRect(680, 418, 95, 50));
    undoButton = createButton(
        "undoButton", QStringLiteral("            Cofnij\r\n            akcję"), QRect(395, 418, 95, 50));
    dailyReportButton = createButton("dailyReportButton",
        QStringLiteral("          Raport dzienny:\r\n           "), QRect(365, 65, 225, 50));
    employeeReportButton = createButton("employeeReportButton",
        QStringLiteral("           Raport pojedynczego pracownika:\r\n           "), QRect(350, 65, 0, 0));
    selectedReportButton = createButton("selectedReportButton",
        QStringLiteral("           Raport wybranych pracowników:\r\n          "), QRect(140, 65, 225, 50));
    checkAllButton
        = createButton("checkAllButton", QStringLiteral("     Zaznacz wszystkich"), QRect(140, 435, 140, 30));
    uncheckAllButton = createButton(
        "uncheckAllButton", QStringLiteral("     Odznacz wszystkich"), QRect(290, 435, 140, 30));

    // A drop-down list's height is that of its closed field; the list drops below.
    yearCombo = placed(new QComboBox(this), "yearCombo", QRect(680, 60, 100, 21));
    monthCombo = placed(new QComboBox(this), "monthCombo", QRect(570, 60, 100, 21));

    deviceGroup = placed(
        new QGroupBox(QStringLiteral("Narzędzia urządzenia"), this), "deviceGroup", QRect(40, 70, 230, 300));
    deviceGroup->setProperty("controlId", 350);
    companyGroup
        = placed(new QGroupBox(QStringLiteral("Dane firmy"), this), "companyGroup", QRect(355, 70, 400, 300));
    companyGroup->setProperty("controlId", 351);

    connectButton
        = createButton("connectButton", QStringLiteral("Połącz z urządzeniem"), QRect(50, 90, 210, 25));
    disconnectButton
        = createButton("disconnectButton", QStringLiteral("Rozłącz od urządzenia"), QRect(50, 120, 210, 25));
    downloadButton = createButton(
        "downloadButton", QStringLiteral("Pobierz zdarzenia z urządzenia"), QRect(50, 150, 210, 25));
    syncClockButton = createButton(
        "syncClockButton", QStringLiteral("Synchronizuj zegar urządzenia"), QRect(50, 180, 210, 25));
    imageUpdateButton = createButton("imageUpdateButton",
        QStringLiteral("Aktualizuj aplikację w pamięci urządzenia"), QRect(50, 330, 210, 25));
    // This button uses the same rectangle as imageUpdateButton, which is always hidden, so only
    // this one shows on the tools tab.
    onlineUpdateButton = createButton(
        "onlineUpdateButton", QStringLiteral("Aktualizuj oprogramowanie"), QRect(50, 330, 210, 25));
    editCompanyButton
        = createButton("editCompanyButton", QStringLiteral("Modyfikuj dane firmy"), QRect(365, 90, 380, 25));
    // The month summary came after the original controls, so it takes the
    // next command id. Under the picture, on the line of the other tabs'
    // bottom buttons.
    summaryReportButton = createButton("summaryReportButton",
        QStringLiteral("          Zestawienie miesięczne:\r\n           "), QRect(595, 418, 190, 50));

    // Tab 3's company text is shown here read-only. showTab(3) refills it through showCompanyData
    // and then disables it.
    companyView = placed(new QPlainTextEdit(this), "companyView", QRect(365, 120, 380, 240));
    companyView->setProperty("controlId", 352);
    companyView->setReadOnly(true);
    // This font starts from companyView's own font, which it inherited at 10 pixels, and is raised
    // to 13 pixels and bold for the company view only.
    QFont systemFont = companyView->font();
    systemFont.setPixelSize(SystemFontPixels);
    systemFont.setBold(true);
    companyView->setFont(systemFont);
    companyView->hide();

    // Fifteen pixels higher than the report buttons' row would have it, so
    // that the summary button fits under it.
    reportPicture = placed(new PictureWidget(3000, this), "reportPicture", QRect(600, 60, 171, 356));

    helpButton->setBitmaps({ { 3010, { 3, 3 } } });
    employeeReportButton->setBitmaps({ { 3012, { 3, 3 } } });
    selectedReportButton->setBitmaps({ { 3011, { 3, 3 } } });
    dailyReportButton->setBitmaps({ { 3019, { 3, 3 } } });
    summaryReportButton->setBitmaps({ { 3022, { 3, 3 } } });
    addEmployeeButton->setBitmaps({ { 3007, { 3, 5 } } });
    removeEmployeeButton->setBitmaps({ { 3009, { 3, 5 } } });
    addEventButton->setBitmaps({ { 3005, { 3, 9 } } });
    deleteEventButton->setBitmaps({ { 3008, { 3, 18 } } });
    addLeaveButton->setBitmaps({ { 3006, { 3, 3 } } });
    undoButton->setBitmaps({ { 3018, { 3, 3 } } });
    checkAllButton->setBitmaps({ { 3020, { 1, 1 } } });
    uncheckAllButton->setBitmaps({ { 3021, { 1, 1 } } });
}

void MainWindow::setupLists()
{
    setupListColumns(deviceEventList,
        { { QStringLiteral("Zdarzenie"), 80 }, { QStringLiteral("Data"), 115 },
            { QStringLiteral("Wartość"), 150 } },
        true);
    setupListColumns(employeeList,
        { { QStringLiteral("RFID"), 80 }, { QStringLiteral("Nazwisko i imię"), 200 },
            { QStringLiteral("Dod. identy."), 100 } },
        true);
    setupListColumns(cardList,
        { { QStringLiteral("RFID"), 70 }, { QStringLiteral("Nazwisko i imię"), 90 },
            { QStringLiteral("Dod. identy."), 80 } },
        true);
    setupListColumns(reportList,
        { { QString(), 20 }, { QStringLiteral("RFID"), 80 }, { QStringLiteral("Nazwisko i imię"), 240 },
            { QStringLiteral("Dod. identyf."), 90 } },
        false);
    // The ID1 and ID2 columns have width 0, so they take no visible space in the day list.
    setupListColumns(dayList,
        { { QStringLiteral("Dzień"), 100 }, { QStringLiteral("Wejście"), 100 },
            { QStringLiteral("Wyjście"), 100 }, { QStringLiteral("ID1"), 0 }, { QStringLiteral("ID2"), 0 } },
        true);
}

void MainWindow::installRowColours()
{
    // Each delegate captures a pointer to a member ListControl, which lives as long as the window,
    // and asks cellColours about its own list.
    for (ListControl *list : { &employeeList, &cardList, &reportList, &deviceEventList, &dayList }) {
        list->widget->setItemDelegate(new RowColourDelegate(
            [this, list](int row, int column) { return cellColours(*list, row, column); }, this));
    }
}

std::optional<CellColours> MainWindow::cellColours(const ListControl &list, int row, int column) const
{
    using namespace RowColour;
    const CellColours highlighted { Black, Highlight };
    const CellColours plain { Black, White };
    // Employee list: only the selected row gets colours; every other row, and every row when
    // nothing is selected, is drawn as usual.
    if (&list == &employeeList) {
        if (row == employeeList.selectedRow)
            return highlighted;
        return std::nullopt;
    }
    // Card and report lists: with no selection, everything is drawn as usual; once a row is
    // chosen, it is highlighted and all other rows are forced to black on white.
    if (&list == &cardList || &list == &reportList) {
        if (list.selectedRow < 0)
            return std::nullopt;
        return row == list.selectedRow ? highlighted : plain;
    }
    if (&list == &deviceEventList) {
        // The device list follows the card list's selection: showTab(1) clears both, so every row
        // is drawn as usual until a card row is chosen. After that, a row is highlighted when the
        // card in its row text converts to viewState.selectedCard.
        if (cardList.selectedRow < 0)
            return std::nullopt;
        return textToCard(rowValueCard(deviceEventList, row)) == viewState.selectedCard ? highlighted : plain;
    }
    if (&list == &dayList) {
        if (row == dayList.selectedRow)
            return highlighted;
        // Day list: besides the selected row, only the entry column (1) and the exit column (2)
        // get a text colour, taken from the origin of the event that the row points to in the
        // viewed month.
        if (column != 1 && column != 2)
            return std::nullopt;
        // A row without an exit has no event to take a colour from: black.
        const int index = column == 1 ? rowEntryIndex(dayList, row) : rowExitIndex(dayList, row);
        // A negative index gives no event, and so black text. For example, a row whose exit index
        // is -1 draws its exit cell black.
        const EventRecord *event = index < 0
            ? nullptr
            : eventAt(m_db, EventPosition { viewState.viewYear, viewState.viewMonth, index });
        return CellColours { event ? originColour(event->origin) : Black, QColor() };
    }
    return std::nullopt;
}

void MainWindow::createTooltips()
{
    // The text is stored in the TooltipControl as well as set on the widget, so that
    // refreshTooltip can apply it again later.
    const auto make = [](TooltipControl &tip, QWidget *control, const QString &text) {
        tip.control = control;
        tip.text = text;
        control->setToolTip(text);
    };
    make(monthTreeTip, monthTree, QStringLiteral("Wybór miesiąca do raportu"));
    make(reportListTip, reportList.widget,
        QStringLiteral("Dwukrotne kliknięcie wywołuje raport dla danego pracownika"));
    make(cardListTip, cardList.widget, QStringLiteral("Dwukrotne kliknięcie wywołuje edycję identyfikatora"));
    make(deviceEventListTip, deviceEventList.widget, QStringLiteral("Zdarzenia wykryte w bazie"));
    make(employeeListTip, employeeList.widget,
        QStringLiteral("Dwukrotne kliknięcie wywołuje edycję identyfikatora"));
    make(dayListTip, dayList.widget, QStringLiteral("Dwukrotne kliknięcie wywołuje edycję zdarzenia"));
    make(statusBarTip, statusBar, QStringLiteral("W tym obszarze wyświetlany jest status urządzenia"));
    make(messageBoxTip, messageBox, QStringLiteral("W tym obszarze wyświetlane są komunikaty"));
}

QList<TooltipControl *> MainWindow::tooltips()
{
    return { &monthTreeTip, &reportListTip, &cardListTip, &deviceEventListTip, &employeeListTip, &dayListTip,
        &statusBarTip, &messageBoxTip };
}

void MainWindow::setStatusText(const QString &text)
{
    // The text is remembered in m_statusText, which restoreStatusText puts back after
    // showTemporaryStatus has replaced only the label.
    runOnGuiThread(this, [this, text] {
        m_statusText = text;
        m_statusLabel->setText(text);
    });
}

void MainWindow::restoreStatusText()
{
    runOnGuiThread(this, [this] { m_statusLabel->setText(m_statusText); });
}

void MainWindow::showTemporaryStatus(const QString &text)
{
    // Changes the label alone. For example, with "Rozłączony" remembered, this shows the given
    // text until restoreStatusText shows "Rozłączony" again.
    runOnGuiThread(this, [this, text] { m_statusLabel->setText(text); });
}

void MainWindow::appendMessage(const QString &text)
{
    runOnGuiThread(this, [this, text] {
        // The whole text is kept in m_messageText and set again on every call; the scroll to the
        // maximum keeps the newest line in view.
        m_messageText += text + QLatin1Char('\n');
        messageBox->setPlainText(m_messageText);
        messageBox->verticalScrollBar()->setValue(messageBox->verticalScrollBar()->maximum());
    });
}

void MainWindow::showProgress(bool visible)
{
    runOnGuiThread(this, [this, visible] {
        // The download is over: its last rows are listed now, not on the timer.
        if (!visible)
            takePendingDeviceRows();
        // The bar is only shown or hidden here; its value stays at whatever setProgress last set.
        progressBar->setVisible(visible);
    });
}

void MainWindow::setProgress(int percent)
{
    runOnGuiThread(this, [this, percent] { progressBar->setValue(percent); });
}

QList<QWidget *> MainWindow::workingControls() const
{
    // helpButton, messageBox and companyView are not in this list, so they keep their state while
    // long operations disable the rest.
    return { tabs, removeEmployeeButton, addEmployeeButton, checkAllButton, uncheckAllButton,
        selectedReportButton, employeeReportButton, dailyReportButton, summaryReportButton, addLeaveButton,
        addEventButton,
        deleteEventButton, downloadButton, imageUpdateButton, onlineUpdateButton, editCompanyButton,
        connectButton, disconnectButton, syncClockButton, undoButton, statusBar, deviceEventList.widget,
        monthTree, cardList.widget, reportList.widget, employeeList.widget, dayList.widget, yearCombo,
        monthCombo };
}

void MainWindow::setControlsEnabled(bool enabled)
{
    runOnGuiThread(this, [this, enabled] {
        for (QWidget *control : workingControls())
            control->setEnabled(enabled);
        // Repaints the picture-carrying controls after their enabled state changes.
        redrawAllBitmaps();
    });
}

void MainWindow::redrawAllBitmaps()
{
    for (QWidget *control : QList<QWidget *> { undoButton, helpButton, employeeReportButton, reportPicture,
             selectedReportButton, dailyReportButton, summaryReportButton, addEmployeeButton, checkAllButton,
             uncheckAllButton,
             removeEmployeeButton, addEventButton, deleteEventButton, addLeaveButton, tabs->tabBar() })
        control->update();
}

void MainWindow::drawPictureFiles()
{
    // Both files are loaded again from m_dataDir on every call, which event makes whenever a modal
    // dialog of this window opens or closes.
    employeeReportButton->setPicture(
        loadTransparentPicture(m_dataDir + QStringLiteral("/Btn_Raport_User.bmp")));
    selectedReportButton->setPicture(
        loadTransparentPicture(m_dataDir + QStringLiteral("/Btn_Raport_Global.bmp")));
}

void MainWindow::clearDeviceEventList()
{
    runOnGuiThread(this, [this] {
        // The timer is stopped and the gathered rows are dropped before the list is cleared, so
        // rows handed in before the clear cannot appear after it.
        m_pendingDeviceRowsTimer->stop();
        m_pendingDeviceRows.clear();
        clearList(deviceEventList);
    });
}

void MainWindow::addDeviceEventRow(const QString &label, const QString &time, const QString &detail)
{
    runOnGuiThread(this, [this, label, time, detail] {
        // Gathered rows go in first, so a single row always lands after the rows that were handed
        // in before it.
        takePendingDeviceRows();
        addRow(deviceEventList, label, time, detail);
    });
}

void MainWindow::addDeviceEventRows(const QList<DeviceEventRowTexts> &rows)
{
    runOnGuiThread(this, [this, &rows] {
        // Chunks only join the gathered list here; deviceEventList is not touched until
        // takePendingDeviceRows runs.
        m_pendingDeviceRows.append(rows);
        if (!m_pendingDeviceRowsTimer->isActive())
            m_pendingDeviceRowsTimer->start();
    });
}

void MainWindow::takePendingDeviceRows()
{
    // Stopping the timer first means an early flush by another caller does not leave a timeout
    // pending that would flush again with nothing new.
    m_pendingDeviceRowsTimer->stop();
    if (m_pendingDeviceRows.isEmpty())
        return;
    // std::exchange moves the gathered rows out and leaves the member empty, so each row is added
    // once, even if a later call comes in.
    const QList<DeviceEventRowTexts> rows = std::exchange(m_pendingDeviceRows, {});
    addRows(deviceEventList, rows.size(), [&rows](qsizetype row, int column) {
        const DeviceEventRowTexts &texts = rows.at(row);
        // Column 0 shows the label, column 1 the time, and every other column the detail, matching
        // the device list's three headers.
        return column == 0 ? texts.label : column == 1 ? texts.time : texts.detail;
    });
}

void MainWindow::refreshAfterDownload()
{
    runOnGuiThread(this, [this] {
        // Any rows still gathered from the download go in before the lists and selectors are
        // rebuilt.
        takePendingDeviceRows();
        fillMonthCombo(monthCombo);
        fillYearCombo(yearCombo, m_db);
        fillEmployeeList(employeeList, m_db);
        fillReportList(reportList, m_db);
        // The day list is emptied and its selection reset, because the viewed month may change
        // just below.
        clearList(dayList);
        resetSelection(dayList);
        // fillMonthCombo and fillYearCombo leave no current entry, so the selectors are set only
        // when viewNewestMonth succeeds.
        if (viewState.viewNewestMonth(m_db)) {
            selectMonthInCombo(monthCombo, int(viewState.viewMonth));
            selectComboText(yearCombo, QString::number(viewState.viewYear));
        }
        // The tree is filled last, so its new current item appears after the combos and the other
        // lists have already been refilled.
        fillMonthTree(monthTree, m_db);
    });
}

void MainWindow::refreshEmployees()
{
    runOnGuiThread(this, [this] {
        fillEmployeeList(employeeList, m_db);
        // The card list uses the month picked in the tree (treeYear/treeMonth), while the day list
        // elsewhere uses the viewed month.
        fillCardList(cardList, m_db, viewState.treeYear, viewState.treeMonth);
        fillReportList(reportList, m_db);
        // The rows were rebuilt (and sorted again): none of them is chosen,
        // so no row shows chosen that the user did not choose.
        for (ListControl *list : { &employeeList, &cardList, &reportList })
            resetSelection(*list);
    });
}

void MainWindow::refreshEvents()
{
    runOnGuiThread(this, [this] {
        const ViewState &v = viewState;
        fillDayList(dayList, m_db, v.viewCardText, v.viewYear, v.viewMonth);
        fillYearCombo(yearCombo, m_db);
        // fillYearCombo leaves no current entry, so the viewed year is selected again right after
        // the refill.
        selectComboText(yearCombo, QString::number(v.viewYear));
        fillMonthTree(monthTree, m_db);
        resetSelection(dayList);
    });
}

void MainWindow::showCompanyData()
{
    runOnGuiThread(this, [this] {
        const CompanyInfo &c = m_db.company;
        // One field per line, with postcode and town sharing a line separated by a space, followed
        // by ten more line breaks.
        const QString text = c.name + QLatin1Char('\n') + c.street + QLatin1Char('\n') + c.postcode
            + QLatin1Char(' ') + c.town + QLatin1Char('\n') + c.extra1 + QLatin1Char('\n') + c.extra2
            + QString(10, QLatin1Char('\n'));
        companyView->setPlainText(text);
    });
}

void MainWindow::refreshTooltips()
{
    for (TooltipControl *tip : tooltips()) {
        // The day list's tooltip is left to showNextHint, which sets its text on its own schedule.
        if (tip != &dayListTip)
            refreshTooltip(*tip);
    }
}

void MainWindow::showNextHint()
{
    // The hint goes through setTooltipText, so dayListTip.text keeps the shown hint as well.
    setTooltipText(dayListTip, takeNextHint(hintIndex));
}

void MainWindow::refreshTooltip(TooltipControl &tip)
{
    // Applies the stored text again without changing it.
    tip.control->setToolTip(tip.text);
}

void MainWindow::setTooltipText(TooltipControl &tip, const QString &text)
{
    tip.text = text;
    tip.control->setToolTip(text);
}

QList<QWidget *> MainWindow::tabControls(int index) const
{
    // Tabs 0 and 1 share monthTree and reportMonthLabel. Any index outside 0 to 3 gets an empty
    // list.
    switch (index) {
    case 0:
        return { monthTree, reportMonthLabel, reportList.widget, selectedReportButton, dailyReportButton,
            summaryReportButton, checkAllButton, uncheckAllButton, reportPicture };
    case 1:
        return { monthTree, reportMonthLabel, cardListLabel, cardList.widget, deviceEventsLabel,
            deviceEventList.widget };
    case 2:
        return { employeeLabel, employeeList.widget, monthPickLabel, monthCombo, yearCombo, dayListLabel,
            dayList.widget, addEmployeeButton, removeEmployeeButton, addEventButton, deleteEventButton,
            addLeaveButton, undoButton };
    case 3:
        return { deviceGroup, connectButton, disconnectButton, downloadButton, syncClockButton,
            onlineUpdateButton, companyGroup, editCompanyButton, companyView };
    default:
        return {};
    }
}

void MainWindow::selectCard(const CardBytes &card)
{
    viewState.selectedCard = card;
    // Only the viewport is repainted, so cellColours is asked again for every visible row. It
    // highlights rows only while cardList has a selection.
    deviceEventList.widget->viewport()->update();
}

void MainWindow::showTab(int index)
{
    // Indices outside 0 to 3 are ignored, which matches the four tabs that the constructor adds.
    if (index < 0 || index > 3)
        return;
    {
        // Signals are blocked so that switching the tab from code does not come back as a tab
        // change.
        const QSignalBlocker blocker(tabs);
        tabs->setCurrentIndex(index);
    }
    selectedTab = index;
    if (index == 1) {
        // Entering the device tab clears the focused card and the card list's selection, so the
        // device list draws without highlights.
        viewState.selectedCard = CardBytes {};
        resetSelection(cardList);
    }
    if (index == 3) {
        showCompanyData();
        companyView->setEnabled(false);
    }
    const QList<QWidget *> shown = tabControls(index);
    // Controls of other tabs are hidden unless the chosen tab also uses them, so shared controls
    // such as monthTree are never hidden and shown again.
    for (int other = 0; other <= 3; ++other) {
        for (QWidget *control : tabControls(other)) {
            if (!shown.contains(control))
                control->hide();
        }
    }
    // This also shows reportList on tab 0, which the constructor kept hidden.
    for (QWidget *control : shown)
        control->show();
    employeeReportButton->hide();
    imageUpdateButton->hide();
}

bool MainWindow::event(QEvent *event)
{
    // A modal dialog of this window opened or closed.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        drawPictureFiles();
    return QWidget::event(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The shutdown sequence destroys this window, so it runs after this event.
    event->ignore();
    // The close is refused here; whatever handles closeRequested decides when the window goes
    // away.
    emit closeRequested();
}
