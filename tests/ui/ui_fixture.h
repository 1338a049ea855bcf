#pragma once
// A running program for GUI tests: a temporary data directory, the test
// doubles of every seam, and helpers to build data files.

#include "fake_downloader.h"
#include "fixed_clock.h"
#include "manual_timers.h"
#include "platform/instance_guard.h"
#include "platform/launcher.h"
#include "recording_launcher.h"
#include "recording_prompter.h"
#include "reports/report_builder.h"
#include "store/records.h"
#include "app/application.h"
#include "device/drive_finder.h"
#include "sim/simulated_hid_port.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestGuard final : public InstanceGuard {
public:
    bool taken = false; // held by another program
    bool held = false;
    bool tryAcquire() override
    {
        held = !taken;
        return held;
    }
    void release() override { held = false; }
};

EventRecord cardEvent(
    uint8_t type, int year, int month, int day, int hour, int minute, int second, const QString &card);

// A report of March 2024 of that kind, for the first employee.
ReportRequest marchReport(ReportKind kind);

// Writes users.txt, company.txt and events.dat of db into dir.
void writeDataFiles(const Database &db, const QString &dir);

struct UiFixture {
    QTemporaryDir dir;
    TestGuard guard;
    RecordingPrompter prompter;
    ManualTimers timers;
    RecordingLauncher launcher;
    FixedClock clock;
    // No recorder answers and no drive is mounted unless a test adds them.
    SimulatedHidPort hidPort;
    std::unique_ptr<DriveFinder> drives;
    FakeDownloader downloader;
    std::unique_ptr<Application> app;

    UiFixture();
    // Starts the program on the data directory (whatever the test put there).
    bool start();
    Application::Services services();
    MainWindow &window() const;
    Database &db() const;
    QString path(const QString &name) const { return dir.filePath(name); }
};
