/*
 * Builds a data folder for report tests and checks that it reads back unchanged.
 * writeReportFixture adds each employee through the same check the employee dialog uses, with a
 * recording prompter. It gives each one a month of events, sorts the users, and writes users.txt,
 * company.txt and events.dat. It then loads the folder into a second Database and compares it with
 * the fixture list, so any name the files would change shows up as an error before a report test
 * starts. The argument helpers build the zegarnik-cli "report" command line for that month, and
 * writeReportWithCli runs it.
 */
#include "report_fixture.h"

#include "client_program.h"
#include "event_builders.h"
#include "recording_prompter.h"
#include "store/cards.h"
#include "store/data_files.h"
#include "store/employee_edits.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/event_types.h"

#include <QDir>
#include <QSaveFile>

#include <utility>

// Must name the same month as Year and Month below, or the reports would cover a month without
// events.
const char ReportFixtureMonth[] = "2024-05";

namespace {

constexpr int Year = 2024;
constexpr int Month = 5;

// QSaveFile writes to a temporary file and replaces the target only on commit. A failed open, a
// short write or a failed commit each return the message, and the file at path is left as it was.
QString saveFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// Pairs on two days, an open entry and a leave day, a few minutes apart for
// each employee so that no two rows of the daily report are alike.
void addMonthOfEvents(Database &db, const CardBytes &card, int n)
{
    insertEvent(db, makeEvent(CardEvent, Year, Month, 6, 7, 30 + n, 0, card));
    insertEvent(db, makeEvent(CardEvent, Year, Month, 6, 15, 45 + n, 0, card));
    // The card entry on day 7 is closed by a manual entry, and the lone card entry on day 8 has no
    // second entry, so it stays open.
    insertEvent(db, makeEvent(CardEvent, Year, Month, 7, 8, n, 12, card));
    insertEvent(db, makeEvent(ManualEvent, Year, Month, 7, 16, 10 + n, 0, card));
    insertEvent(db, makeEvent(CardEvent, Year, Month, 8, 9, 10 + n, 0, card));
    // n % 4 cycles the leave day through four consecutive type codes starting at HealthLeave, so
    // neighbouring employees get different leave kinds.
    insertEvent(db, makeEvent(uint8_t(HealthLeave + n % 4), Year, Month, 9, 0, 0, 0, card));
}

} // namespace

const QList<FixtureEmployee> &reportFixtureEmployees()
{
    // The order here must match the order sortUsers gives, because writeReportFixture compares the
    // loaded users with this list index by index.
    static const QList<FixtureEmployee> employees {
        { QStringLiteral("00000000b2"), QStringLiteral("+48 Łukasz Ćwik"), QStringLiteral("0042") },
        { QStringLiteral("00000000c3"), QStringLiteral("-Śliwa, Óla"), QStringLiteral("-5") },
        { QStringLiteral("00000000a1"), QStringLiteral("=1+2 Źdźbło Żaneta"), QStringLiteral("Z-1") },
        { QStringLiteral("00000000d4"), QStringLiteral("@Gęś \"Ńu\", Ąęł"), QStringLiteral("000") },
        { QStringLiteral("0000000042"), QStringLiteral("Kowalski, Jan"), QStringLiteral("007") },
        { QStringLiteral("00000000e5"), QStringLiteral("Nowak \"Szybki\" Anna"), QStringLiteral("0012") },
        { QStringLiteral("00000000f6"), QStringLiteral("ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż"), QStringLiteral("0000000042") },
    };
    return employees;
}

QStringList reportFixtureSelection()
{
    return { QStringLiteral("0000000042"), QStringLiteral("00000000a1"), QStringLiteral("00000000d4") };
}

QString reportFixtureSingleCard()
{
    return QStringLiteral("00000000d4");
}

QString writeReportFixture(const QString &dir)
{
    Database db;
    RecordingPrompter prompter;
    int n = 0;
    for (const FixtureEmployee &employee : reportFixtureEmployees()) {
        // A name the dialog refuses ends the fixture, and the prompter's recorded texts say why.
        if (!applyNewEmployee(db, employee.card, employee.extraId, employee.fullName, prompter))
            return QStringLiteral("the employee dialog refuses %1: %2")
                .arg(employee.fullName, prompter.texts().join(u' '));
        // n rises by one per employee, which shifts every event time by a minute and the leave
        // type by one.
        addMonthOfEvents(db, textToCard(employee.card), n++);
    }
    // Sorted before the files are formatted, so users.txt holds the employees in the program's
    // order.
    sortUsers(db);
    CompanyInfo company { QStringLiteral("Zakład \"Źródło\", Sp. z o.o."), QStringLiteral("ul. Łąkowa 7"),
        QStringLiteral("00-950"), QStringLiteral("Gdańsk"), QStringLiteral("NIP 000-000-00-42"), QString() };
    for (const auto &[name, bytes] : { std::pair { "users.txt", formatUsersFile(db) },
             std::pair { "company.txt", formatCompanyFile(company) },
             std::pair { "events.dat", encodeEventFile(db) } }) {
        const QString error = saveFile(QDir(dir).filePath(QLatin1String(name)), bytes);
        if (!error.isEmpty())
            return error;
    }

    // The names must reach the reports as written here: a limit or a
    // character of the files that changed one would test another name.
    Database loaded;
    loadDataFiles(loaded, dir, nullptr, LoadPurpose::ForReadingOnly);
    // A file the loader kept aside or could not read means the folder is not what the reports
    // would read.
    if (!loaded.keptFiles.isEmpty() || !loaded.unreadableFiles.isEmpty())
        return QStringLiteral("the data folder does not read back whole");
    if (loaded.userCount() != uint32_t(reportFixtureEmployees().size()))
        return QStringLiteral("users.txt reads back %1 employees").arg(loaded.userCount());
    // The user count was already compared, so i stays within the fixture list.
    for (uint32_t i = 0; i < loaded.userCount(); ++i) {
        const FixtureEmployee &expected = reportFixtureEmployees()[i];
        const UserRecord &user = loaded.users[i];
        if (user.rfid != expected.card || user.fullName != expected.fullName
            || user.extraId != expected.extraId)
            return QStringLiteral("employee %1 reads back as %2;%3;%4")
                .arg(i)
                .arg(user.rfid, user.fullName, user.extraId);
    }
    // Of the company fields, only the name and town are checked after reading back.
    if (loaded.company.name != company.name || loaded.company.town != company.town)
        return QStringLiteral("company.txt reads back as %1, %2")
            .arg(loaded.company.name, loaded.company.town);
    return {};
}

QStringList reportFixtureArguments(const QString &dataDir, const QString &kind)
{
    QStringList arguments { QStringLiteral("--dir"), dataDir, QStringLiteral("report"),
        QStringLiteral("--month"), QLatin1String(ReportFixtureMonth), QStringLiteral("--kind"), kind };
    // "single" adds the one card and "selected" adds the comma-joined selection; any other kind,
    // such as "daily", adds nothing.
    if (kind == u"single")
        arguments << QStringLiteral("--employee") << reportFixtureSingleCard();
    else if (kind == u"selected")
        arguments << QStringLiteral("--select") << reportFixtureSelection().join(u',');
    return arguments;
}

QString writeReportWithCli(const QStringList &reportArguments, const QString &format, const QString &output)
{
    // The process gets 30 seconds; its error text is empty when the report was written.
    const ClientProgramRun run = runClientProgram(QStringLiteral(ZEGARNIK_CLI),
        reportArguments
            + QStringList { QStringLiteral("--format"), format, QStringLiteral("--output"), output },
        30000);
    return run.error;
}
