/*
 * Reads and writes users.txt and company.txt and orders the loading and saving of all three data
 * files. Reading goes through readTextLines, which cuts lines at 127 bytes. Each parser then
 * splits fields at ";" and "$" and decodes Windows-1250 into slots cut to a set length.
 * loadDataFiles resets the Database, reads each file through readDataFile, parses it and hands a
 * loss measure to keepIfLossy. saveAll makes the daily copy first, then formats and writes each
 * file on its own, with the events left to saveEvents.
 */
#include "store/data_files.h"

#include "platform/activity_log.h"
#include "platform/prompter.h"
#include "store/daily_copies.h"
#include "store/data_file_writer.h"
#include "store/employee_edits.h"
#include "store/employees.h"
#include "store/event_file.h"
#include "store/kept_files.h"
#include "store/text_codec.h"

namespace {

constexpr qsizetype MaxLineBytes = 127;

// A text from a file, cut to its slot in memory.
QString slotText(QByteArrayView bytes, int slotLength)
{
    // Decoded first and cut afterwards, so the slot limit counts characters, not bytes.
    return fromWindows1250(bytes).left(slotLength);
}

// A text for a file: converted to the code page, at most 127 bytes.
QByteArray fileText(const QString &text)
{
    // Cut in bytes after encoding; Windows-1250 is a single-byte code page, so this is at most 127
    // characters.
    return toWindows1250(text).left(MaxLineBytes);
}

} // namespace

QList<QByteArray> readTextLines(const QByteArray &contents)
{
    QByteArray text = contents;
    // Only CR LF pairs become LF; a lone CR stays inside its line.
    text.replace("\r\n", "\n");
    QList<QByteArray> lines;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype newline = text.indexOf('\n', at);
        const qsizetype lineEnd = newline < 0 ? text.size() : newline + 1;
        // A 200-byte line followed by LF becomes a 127-byte piece with no newline, then a 74-byte
        // piece ending in LF.
        const qsizetype length = std::min(lineEnd - at, MaxLineBytes);
        lines.append(text.mid(at, length));
        at += length;
    }
    return lines;
}

void parseUsersFile(Database &db, const QByteArray &contents, ActivityLog *log)
{
    const QList<QByteArray> lines = readTextLines(contents);
    for (const QByteArray &line : lines) {
        const qsizetype first = line.indexOf(';');
        // A line with fewer than two ";" is logged and skipped, and no user is added for it.
        const qsizetype second = first < 0 ? -1 : line.indexOf(';', first + 1);
        if (second < 0) {
            if (log)
                log->logCode(ActivityMalformedUserLine);
            continue;
        }
        qsizetype extraEnd = line.size();
        // extraId ends at the first "$" or newline after the second ";", or at the line end when
        // there is neither; anything after "$" is ignored.
        for (qsizetype i = second + 1; i < line.size(); ++i) {
            if (line[i] == '$' || line[i] == '\n') {
                extraEnd = i;
                break;
            }
        }
        UserRecord user;
        user.rfid = slotText(QByteArrayView(line).first(first), CardSlotLength);
        user.fullName = slotText(QByteArrayView(line).sliced(first + 1, second - first - 1), TextSlotLength);
        user.extraId
            = slotText(QByteArrayView(line).sliced(second + 1, extraEnd - second - 1), TextSlotLength);
        db.users.push_back(user);
    }
}

QByteArray formatUsersFile(const Database &db)
{
    QByteArray file;
    for (const UserRecord &user : db.users)
        file += fileText(user.rfid) + ';' + fileText(user.fullName) + ';' + fileText(user.extraId) + "$\r\n";
    return file;
}

CompanyInfo parseCompanyFile(const QByteArray &contents)
{
    CompanyInfo company;
    // The n-th line that holds "$" fills the n-th field, in file order.
    QString *const lines[] = { &company.name, &company.street, &company.postcode, &company.town,
        &company.extra1, &company.extra2 };
    int n = 0;
    for (const QByteArray &line : readTextLines(contents)) {
        const qsizetype dollar = line.indexOf('$');
        // Reading stops at the first line without "$"; the fields after it stay empty.
        if (dollar < 0)
            break;
        // Held no longer than the save can write back and the dialog can
        // show, so a loaded line is saved as it was loaded. A longer text
        // fills the whole read limit, and a file with such a line is copied
        // aside at load (kept_files.h).
        if (n < 6)
            *lines[n] = slotText(QByteArrayView(line).first(dollar), MaxCompanyLineLength);
        ++n;
    }
    return company;
}

QByteArray formatCompanyFile(const CompanyInfo &company)
{
    // A line, its "$" and its line end must fit the 127 bytes the reader
    // takes, or the lines after it are lost at the next start.
    static_assert(MaxCompanyLineLength + 2 == MaxLineBytes);
    QByteArray file;
    for (const QString *line : { &company.name, &company.street, &company.postcode, &company.town,
             &company.extra1, &company.extra2 })
        file += fileText(*line).left(MaxCompanyLineLength) + "$\r\n";
    return file;
}

void loadDataFiles(Database &db, const QString &dir, ActivityLog *log, LoadPurpose purpose)
{
    // With ForReadingOnly, keepIfLossy gets false and only names the lossy files.
    const bool copyAside = purpose == LoadPurpose::ForSaving;
    // The reset also clears unreadableFiles and any earlier tables; workDir is set after it
    // because the reset empties it too.
    db = Database();
    db.workDir = dir;
    QByteArray contents;
    if (readDataFile(db, dir, QStringLiteral("users.txt"), contents)) {
        parseUsersFile(db, contents, log);
        sortUsers(db);
        // The loss is measured on the raw bytes, not on the parsed and sorted users.
        keepIfLossy(db, QStringLiteral("users.txt"), usersFileLoss(contents), copyAside);
    }
    if (readDataFile(db, dir, QStringLiteral("company.txt"), contents)) {
        db.company = parseCompanyFile(contents);
        keepIfLossy(db, QStringLiteral("company.txt"), companyFileLoss(contents), copyAside);
    }
    if (readDataFile(db, dir, QStringLiteral("events.dat"), contents)) {
        const int refused = decodeEventFile(db, contents);
        // The count of records the decoder refused feeds the loss measure along with the file
        // size.
        keepIfLossy(db, QStringLiteral("events.dat"), eventFileLoss(contents.size(), refused), copyAside);
    }
}

bool saveAll(Database &db, Prompter &prompter, ActivityLog &log, const Clock &clock)
{
    // Done before any write, so the day's copy holds the files as they were before this save.
    copyBeforeFirstSaveOfDay(db.workDir, clock, prompter);
    bool failed = false;
    if (!writeDataFile(db, QStringLiteral("users.txt"), formatUsersFile(db)).isEmpty()) {
        log.logCode(ActivityUsersWriteFailed);
        prompter.warn(QStringLiteral("Błąd zapisu bazy użytkowników"), QStringLiteral("Błąd"));
        failed = true;
    }
    if (!writeDataFile(db, QStringLiteral("company.txt"), formatCompanyFile(db.company)).isEmpty()) {
        log.logCode(ActivityCompanyWriteFailed);
        prompter.warn(QStringLiteral("Błąd zapisu danych firmy"), QStringLiteral("Błąd"));
        failed = true;
    }
    // A true result from saveEvents counts as a failure, like the two text files above.
    if (saveEvents(db, prompter))
        failed = true;
    return failed;
}
