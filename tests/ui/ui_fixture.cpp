/*
 * Builds test data and a running program for GUI tests. cardEvent and marchReport shape the
 * inputs. writeDataFiles puts a Database on disk as users.txt, company.txt and events.dat.
 * UiFixture starts an Application on its directory, wired to its test doubles, and forwards manual
 * timer ticks to it.
 */
#include "ui_fixture.h"
#include "event_builders.h"
#include "test_files.h"

#include "store/cards.h"
#include "store/data_files.h"
#include "store/event_file.h"
#include "ui/main_window.h"

#include <QFile>

EventRecord cardEvent(
    uint8_t type, int year, int month, int day, int hour, int minute, int second, const QString &card)
{
    return makeEvent(type, year, month, day, hour, minute, second, textToCard(card));
}

ReportRequest marchReport(ReportKind kind)
{
    ReportRequest request;
    request.year = 2024;
    request.month = 3;
    request.selectedMode = kind == ReportKind::Selected;
    request.dailyMode = kind == ReportKind::Daily;
    return request;
}

void writeDataFiles(const Database &db, const QString &dir)
{
    writeTestFile(dir + QStringLiteral("/users.txt"), formatUsersFile(db));
    writeTestFile(dir + QStringLiteral("/company.txt"), formatCompanyFile(db.company));
    writeTestFile(dir + QStringLiteral("/events.dat"), encodeEventFile(db));
}

UiFixture::UiFixture()
    : drives(createFolderDriveFinder(dir.filePath(QStringLiteral("recorder-drive"))))
{
    // Ticks that arrive before start, when app is still empty, are dropped instead of
    // dereferencing a null pointer.
    timers.onTick = [this](int id) {
        if (app)
            app->timerTick(id);
    };
}

bool UiFixture::start()
{
    // A second call replaces the earlier Application with a new one.
    app = std::make_unique<Application>(dir.path(), services());
    return app->start();
}

Application::Services UiFixture::services()
{
    return { guard, prompter, timers, launcher, clock, hidPort, *drives, downloader,
        QUrl(QStringLiteral("http://update.test")) };
}

MainWindow &UiFixture::window() const
{
    return *app->window();
}

Database &UiFixture::db() const
{
    return *app->database();
}
