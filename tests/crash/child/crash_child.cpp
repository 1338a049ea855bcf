// zegarnik_crash_child DIR SCENARIO: the program on DIR (its start-up,
// window, controllers and saves; doubles only for the single-instance guard,
// the message boxes, the timers and the recorder), one scenario of changes
// made through the window, then "DONE" on standard output, and it waits to be
// killed.
//
// Scenarios: employee (dialog 660), event (dialog 900), event-undo (dialog
// 900, then the undo), download (the download button, from a recorder with 12
// events).

#include "app/application.h"
#include "controllers/recorder_controller.h"
#include "device/connection.h"
#include "device/drive_finder.h"
#include "device/recorder_session.h"
#include "fake_downloader.h"
#include "manual_timers.h"
#include "platform/clock.h"
#include "platform/instance_guard.h"
#include "platform/prompter.h"
#include "recording_launcher.h"
#include "sim/simulated_hid_port.h"
#include "sim/simulated_recorder.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdio>

namespace {

// Always free: a real lock file would outlive the SIGKILL that ends this
// process and stay behind in the session's lock folder.
class FreeGuard final : public InstanceGuard {
public:
    bool tryAcquire() override { return true; }
    void release() override { }
};

class YesPrompter final : public Prompter {
public:
    PromptAnswer show(const Prompt &prompt) override
    {
        return prompt.buttons == PromptButtons::YesNo ? PromptAnswer::Yes : PromptAnswer::Ok;
    }
};

// Types into the modal dialog the next action opens and presses Enter in the last field.
void fillNextDialog(const QList<QPair<int, QString>> &fields)
{
    QTimer::singleShot(0, [fields] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            qFatal("no dialog opened");
        QLineEdit *last = nullptr;
        for (const auto &[id, text] : fields) {
            last = dialog->findChild<QLineEdit *>(QStringLiteral("id%1").arg(id));
            if (!last)
                qFatal("no field %d", id);
            last->clear();
            QTest::keyClicks(last, text);
        }
        QTest::keyClick(last, Qt::Key_Return);
    });
}

void addEvent(MainWindow &w)
{
    w.tabs->setCurrentIndex(2);
    w.employeeList.widget->selectRow(0);
    fillNextDialog({ { 904, QStringLiteral("2024") }, { 906, QStringLiteral("3") }, { 908, QStringLiteral("7") },
        { 910, QStringLiteral("9") }, { 912, QStringLiteral("15") }, { 914, QStringLiteral("0") } });
    w.addEventButton->click();
}

bool run(const QString &scenario, Application &app, SimulatedHidPort &port)
{
    MainWindow &w = *app.window();
    if (scenario == u"employee") {
        w.tabs->setCurrentIndex(2);
        fillNextDialog({ { 666, QStringLiteral("00000000ff") }, { 664, QStringLiteral("Baran Zofia") },
            { 662, QStringLiteral("Z-9") } });
        w.addEmployeeButton->click();
        return true;
    }
    if (scenario == u"event") {
        addEvent(w);
        return true;
    }
    if (scenario == u"event-undo") {
        addEvent(w);
        w.undoButton->click();
        return true;
    }
    if (scenario == u"download") {
        app.session().connectedLink = openDeviceLink(port);
        w.downloadButton->click();
        RecorderController &recorder = *app.recorder();
        return QTest::qWaitFor([&] { return recorder.isIdle() && !recorder.isDownloading(); }, 30000);
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication qtApp(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3)
        return 2;
    const QString dir = QString::fromLocal8Bit(argv[1]);
    const QString scenario = QString::fromLocal8Bit(argv[2]);

    FreeGuard guard;
    YesPrompter prompter;
    ManualTimers timers;
    RecordingLauncher launcher;
    SimulatedRecorder recorder;
    recorder.recordReports = false;
    recorder.addDemoEvents(12, QDateTime(QDate(2024, 3, 11), QTime(7, 0)));
    SimulatedHidPort port(recorder);
    const auto drives = createFolderDriveFinder(dir + QStringLiteral("/no-drive"));
    FakeDownloader downloader;

    Application app(
        dir, { guard, prompter, timers, launcher, systemClock(), port, *drives, downloader, QUrl() });
    if (!app.start())
        return 2;
    if (!run(scenario, app, port))
        return 2;
    std::printf("DONE\n");
    std::fflush(stdout);
    return QApplication::exec();
}
