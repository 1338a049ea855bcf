#pragma once
// The one fixed-size main window: four tabs whose controls are all direct
// children at fixed positions, the message box and the status bar. Each
// command goes out as one signal; other code writes into the window through
// the MainView operations.

#include "platform/main_view.h"
#include "store/day_list_choice.h"
#include "store/records.h"
#include "ui/bitmap_widgets.h"
#include "ui/list_control.h"
#include "ui/row_colours.h"
#include "ui/view_state.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QTimer;
class QTreeWidget;

struct TooltipControl {
    QWidget *control = nullptr;
    QString text; // kept so that the tool can be registered again
};

// Push buttons carry their command id (100..118, in creation order) here.
int commandId(const QWidget *button);

class MainWindow final : public QWidget, public MainView {
    Q_OBJECT
public:
    // db must outlive the window; dataDir holds the optional picture files.
    MainWindow(const Database &db, const QString &dataDir);

    // MainView; safe to call from worker threads.
    void setStatusText(const QString &text) override;
    void restoreStatusText() override;
    void showTemporaryStatus(const QString &text) override;
    void appendMessage(const QString &text) override;
    void showProgress(bool visible) override;
    void setProgress(int percent) override;
    void setControlsEnabled(bool enabled) override;
    void clearDeviceEventList() override;
    void addDeviceEventRow(const QString &label, const QString &time, const QString &detail) override;
    void addDeviceEventRows(const QList<DeviceEventRowTexts> &rows) override;
    void refreshAfterDownload() override;
    void refreshEmployees() override;
    void refreshEvents() override;
    void showCompanyData() override;

    // Timer 5: every tooltip but the day list's registered again.
    void refreshTooltips();
    // Timer 6: the day list's tooltip shows the next hint.
    void showNextHint();
    void refreshTooltip(TooltipControl &tip);
    void setTooltipText(TooltipControl &tip, const QString &text);
    // Shows exactly the controls of one tab, with the tab's extra steps.
    void showTab(int index);
    // The card in focus (the recorder read it): its rows of the device list
    // are drawn highlighted.
    void selectCard(const CardBytes &card);
    // Repaints every control that carries pictures.
    void redrawAllBitmaps();
    // The two optional picture files on the report buttons (a modal dialog
    // of this window opened or closed).
    void drawPictureFiles();

    // The colours of one cell while it is drawn; nothing: drawn as usual.
    std::optional<CellColours> cellColours(const ListControl &list, int row, int column) const;

    QString statusText() const { return m_statusText; }
    QString messageText() const { return m_messageText; }
    QList<QWidget *> tabControls(int index) const;
    QList<QWidget *> workingControls() const;
    QList<TooltipControl *> tooltips();

    BitmapButton *removeEmployeeButton;
    BitmapButton *addEmployeeButton;
    BitmapButton *helpButton;
    BitmapButton *checkAllButton;
    BitmapButton *uncheckAllButton;
    BitmapButton *selectedReportButton;
    BitmapButton *employeeReportButton;
    BitmapButton *dailyReportButton;
    BitmapButton *summaryReportButton;
    BitmapButton *addLeaveButton;
    BitmapButton *addEventButton;
    BitmapButton *deleteEventButton;
    BitmapButton *downloadButton;
    BitmapButton *imageUpdateButton;
    BitmapButton *onlineUpdateButton;
    BitmapButton *editCompanyButton;
    BitmapButton *connectButton;
    BitmapButton *disconnectButton;
    BitmapButton *syncClockButton;
    BitmapButton *undoButton;
    QLabel *reportMonthLabel;
    QLabel *cardListLabel;
    QLabel *employeeLabel;
    QLabel *dayListLabel;
    QLabel *monthPickLabel;
    QLabel *deviceEventsLabel;
    QStatusBar *statusBar;
    QProgressBar *progressBar;
    QPlainTextEdit *messageBox;
    ListControl deviceEventList;
    QTreeWidget *monthTree;
    ListControl cardList;
    ListControl reportList;
    ListControl employeeList;
    ListControl dayList;
    QGroupBox *companyGroup;
    QGroupBox *deviceGroup;
    BitmapTabWidget *tabs;
    int selectedTab = 0;
    ViewState viewState;
    // Which hint the day list's tooltip shows next (0..3).
    uint8_t hintIndex = 0;
    QComboBox *yearCombo;
    QComboBox *monthCombo;
    QPlainTextEdit *companyView;
    // Bitmap 3000, beside the report buttons on the reports tab.
    PictureWidget *reportPicture;
    TooltipControl monthTreeTip;
    TooltipControl reportListTip;
    TooltipControl cardListTip;
    TooltipControl deviceEventListTip;
    TooltipControl employeeListTip;
    TooltipControl dayListTip;
    TooltipControl statusBarTip;
    TooltipControl messageBoxTip;

signals:
    void closeRequested();

    // The commands. Those that act on a selection carry it; the window's
    // dispatch has checked that there is one.
    void helpRequested();
    void addEmployeeRequested();
    void editEmployeeRequested(const QString &cardText);
    void removeEmployeeRequested(const QString &cardText);
    void editCompanyRequested();
    void addEventRequested(const DayListChoice &choice);
    void addLeaveRequested(const DayListChoice &choice);
    void editEventRequested(const DayListChoice &choice);
    void deleteEventsRequested(const DayListChoice &choice);
    void undoRequested();
    void selectedReportRequested(uint32_t year, uint32_t month);
    void dailyReportRequested(uint32_t year, uint32_t month);
    void summaryReportRequested(uint32_t year, uint32_t month);
    void employeeReportRequested(const QString &cardText, uint32_t year, uint32_t month);
    void connectRequested();
    void disconnectRequested();
    void downloadRequested();
    void syncClockRequested();
    void onlineUpdateRequested();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void setupLists();
    void createTooltips();
    void installRowColours();
    BitmapButton *createButton(const char *name, const QString &text, const QRect &geometry);
    void connectCommandButtons();
    // Puts the rows a download handed in so far into deviceEventList.
    void takePendingDeviceRows();

    const Database &m_db;
    QString m_dataDir;
    int m_nextButtonId = 100;
    QLabel *m_statusLabel = nullptr;
    QString m_statusText;
    QString m_messageText;
    // Rows of a download not yet in deviceEventList; they go in when the
    // timer runs out, when the download ends, and before any other change
    // of the list through the MainView.
    QList<DeviceEventRowTexts> m_pendingDeviceRows;
    QTimer *m_pendingDeviceRowsTimer = nullptr;
};
