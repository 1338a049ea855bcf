/*
 * Stands in for the main window by turning each view call into a line of text in m_calls. The
 * device event list is the exception: its rows go to m_rows instead. Tests read copies back
 * through calls, rows and callsStartingWith, and clear empties both lists. Every access takes the
 * mutex, so calls may arrive from another thread while the test reads.
 */
#pragma once
// MainView double: records every call as one line, for example
// "appendMessage Błąd odczytu!" or "setProgress 42".

#include "platform/main_view.h"

#include <QMutex>
#include <QStringList>

class RecordingMainView final : public MainView {
public:
    void setStatusText(const QString &text) override { record(QStringLiteral("setStatusText ") + text); }
    void restoreStatusText() override { record(QStringLiteral("restoreStatusText")); }
    void showTemporaryStatus(const QString &text) override { record(QStringLiteral("showTemporaryStatus ") + text); }
    void appendMessage(const QString &text) override { record(QStringLiteral("appendMessage ") + text); }
    void showProgress(bool visible) override
    {
        record(QStringLiteral("showProgress ") + (visible ? QStringLiteral("1") : QStringLiteral("0")));
    }
    void setProgress(int percent) override { record(QStringLiteral("setProgress %1").arg(percent)); }
    void setControlsEnabled(bool enabled) override
    {
        record(QStringLiteral("setControlsEnabled ") + (enabled ? QStringLiteral("1") : QStringLiteral("0")));
    }
    // Empties the rows and also records the call, so a test sees the clear among the calls and the
    // rows added after it only in rows().
    void clearDeviceEventList() override
    {
        QMutexLocker lock(&m_mutex);
        m_rows.clear();
        m_calls.append(QStringLiteral("clearDeviceEventList"));
    }
    // Rows are not recorded as calls, so the call list stays short however many rows are shown.
    void addDeviceEventRow(const QString &label, const QString &time, const QString &detail) override
    {
        QMutexLocker lock(&m_mutex);
        m_rows.append(QStringList { label, time, detail });
    }
    void refreshAfterDownload() override { record(QStringLiteral("refreshAfterDownload")); }
    void refreshEmployees() override { record(QStringLiteral("refreshEmployees")); }
    void refreshEvents() override { record(QStringLiteral("refreshEvents")); }
    void showCompanyData() override { record(QStringLiteral("showCompanyData")); }

    void clear()
    {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
        m_rows.clear();
    }
    // Returns a copy taken under the lock, so later calls do not change what the test holds.
    QStringList calls() const
    {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QList<QStringList> rows() const
    {
        QMutexLocker lock(&m_mutex);
        return m_rows;
    }
    // Calls that start with the prefix, for example every "appendMessage ".
    QStringList callsStartingWith(const QString &prefix) const
    {
        QStringList found;
        // calls() locks and returns a copy, so this loop runs on the copy without the lock.
        // Locking here as well would deadlock, because QMutex is not recursive.
        for (const QString &call : calls())
            if (call.startsWith(prefix))
                found.append(call);
        return found;
    }

private:
    // Every overridden view method except the two event-list methods goes through this helper, so
    // each record is made under the lock.
    void record(const QString &call)
    {
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }
    mutable QMutex m_mutex;
    QStringList m_calls;
    QList<QStringList> m_rows;
};
