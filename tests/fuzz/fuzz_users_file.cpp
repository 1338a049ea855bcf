// users.txt as the program loads it: any bytes give employees whose texts fit
// their slots, the table sorts, and a table saved in lines the reader takes
// whole loads back as the same table. Every byte of the code page comes back
// from its character; any other character is one '?'.

#include "fuzz_support.h"
#include "platform/activity_log.h"
#include "store/data_files.h"
#include "store/employees.h"
#include "store/text_codec.h"

#include <QTemporaryDir>

namespace {

bool sameUsers(const std::vector<UserRecord> &a, const std::vector<UserRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].rfid != b[i].rfid || a[i].fullName != b[i].fullName || a[i].extraId != b[i].extraId)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Code-80 lines go to a log whose folder has no Log directory: they are
    // written and lost, as the log loses any line it cannot write.
    static QTemporaryDir logDir;
    static ActivityLog log(logDir.path());

    const QByteArray contents(reinterpret_cast<const char *>(data), qsizetype(size));
    FUZZ_CHECK(toWindows1250(fromWindows1250(contents)) == contents);
    const QString unicode = QString::fromUtf8(contents);
    FUZZ_CHECK(toWindows1250(unicode).size() == unicode.size());

    const QList<QByteArray> lines = readTextLines(contents);
    qsizetype lineBytes = 0;
    for (const QByteArray &line : lines) {
        FUZZ_CHECK(!line.isEmpty() && line.size() <= 127);
        lineBytes += line.size();
    }
    FUZZ_CHECK(lineBytes == qsizetype(contents.size() - contents.count("\r\n")));

    Database db;
    parseUsersFile(db, contents, &log);
    FUZZ_CHECK(db.users.size() <= size_t(lines.size()));
    for (const UserRecord &user : db.users) {
        FUZZ_CHECK(user.rfid.size() <= CardSlotLength);
        FUZZ_CHECK(user.fullName.size() <= TextSlotLength && user.extraId.size() <= TextSlotLength);
        FUZZ_CHECK(findUserByCard(db, user.rfid) < db.userCount());
    }
    sortUsers(db);
    for (size_t i = 1; i < db.users.size(); ++i)
        FUZZ_CHECK(db.users[i - 1].fullName <= db.users[i].fullName);

    const QByteArray saved = formatUsersFile(db);
    Database reloaded;
    parseUsersFile(reloaded, saved, nullptr);
    bool linesWhole = true;
    for (const QByteArray &line : saved.split('\n'))
        linesWhole = linesWhole && line.size() <= 127; // "...$\r" and the LF the reader makes of it
    if (linesWhole)
        FUZZ_CHECK(sameUsers(reloaded.users, db.users));
    return 0;
}
