#pragma once
// What the controllers and the headless flows (download, clock, updates) may
// do to the main window. The program's MainWindow implements it; tests record
// the calls.

#include <QList>
#include <QString>

// The three texts of one deviceEventList row: "Zdarzenie", "Data", "Wartość".
struct DeviceEventRowTexts {
    QString label;
    QString time;
    QString detail;
};

class MainView {
public:
    virtual ~MainView() = default;

    // Status bar part 0; the window keeps a copy that restoreStatusText brings back.
    virtual void setStatusText(const QString &text) = 0;
    virtual void restoreStatusText() = 0;
    // The status bar's first field for a while (a running download): the kept text stays
    // for restoreStatusText.
    virtual void showTemporaryStatus(const QString &text) = 0;
    // Adds the text and a line end to messageBox and scrolls to the bottom.
    virtual void appendMessage(const QString &text) = 0;
    virtual void showProgress(bool visible) = 0;
    virtual void setProgress(int percent) = 0;
    // Enables or disables every working control, then redraws the bitmaps.
    virtual void setControlsEnabled(bool enabled) = 0;

    // deviceEventList rows while a download reads the recorder.
    virtual void clearDeviceEventList() = 0;
    virtual void addDeviceEventRow(const QString &label, const QString &time, const QString &detail) = 0;
    // The rows of one downloaded chunk, in order. A window that can take them
    // at once saves a row-by-row insertion; the rows are the same.
    virtual void addDeviceEventRows(const QList<DeviceEventRowTexts> &rows)
    {
        for (const DeviceEventRowTexts &row : rows)
            addDeviceEventRow(row.label, row.time, row.detail);
    }

    // The end of a download: the month tree and both selectors rebuilt, the
    // employee, card and report lists rebuilt, the day list emptied, and the
    // newest month with events made the viewed month.
    virtual void refreshAfterDownload() = 0;

    // After a change of the employee table: the employee list, the card list
    // of the picked month and the report list rebuilt.
    virtual void refreshEmployees() = 0;
    // After a change of the event table: the day list of the viewed employee
    // and month, the year selector and the month tree rebuilt; no day row chosen.
    virtual void refreshEvents() = 0;
    // The company data shown again after it changed.
    virtual void showCompanyData() = 0;
};
