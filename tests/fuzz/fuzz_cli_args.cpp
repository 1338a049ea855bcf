// zegarnik-cli's command line: any arguments end with one of the four exit
// statuses. The input is the argument list, one argument a line (UTF-8).
//
// Nothing may leave the scratch folder: each input runs in a folder of its
// own holding the data files of March 2024 from the report tests, which is
// the data directory unless --dir names another inside it;
// an argument that could name a path elsewhere (a "/", a "\" or "..") makes
// the input unused. No recorder is present, and the update server's address
// is a loopback port that refuses connections at once.

#include "cli/cli.h"
#include "device/hid_port.h"
#include "fuzz_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

class NoRecorderPort final : public HidPort {
public:
    std::unique_ptr<HidDevice> open(uint16_t, uint16_t) override { return nullptr; }
};

// A bound socket that never listens: connections to its port are refused,
// and no other program can take the port while the run lasts.
QString refusingServerUrl()
{
    static const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    FUZZ_CHECK(fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0);
    socklen_t length = sizeof address;
    FUZZ_CHECK(::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    return QStringLiteral("http://127.0.0.1:%1").arg(ntohs(address.sin_port));
}

QByteArray readDataFile(const char *name)
{
    QFile file(QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/reports/march2024/") + QLatin1String(name));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

void writeDataFile(const QString &folder, const char *name, const QByteArray &contents)
{
    QFile file(folder + u'/' + QLatin1String(name));
    FUZZ_CHECK(file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size());
}

struct Scratch {
    QTemporaryDir root;
    NoRecorderPort port;
    QString instanceName = QStringLiteral("zegarnik-fuzz-%1").arg(::getpid());
    const QByteArray users = readDataFile("users.txt");
    const QByteArray company = readDataFile("company.txt");
    const QByteArray events = readDataFile("events.dat");

    Scratch()
    {
        FUZZ_CHECK(root.isValid());
        qunsetenv("ZEGARNIK_SIMULATOR");
        qputenv("ZEGARNIK_UPDATE_URL", refusingServerUrl().toUtf8());
        setHidPortForTesting(&port);
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureCoreApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static Scratch scratch;

    QStringList arguments;
    for (const QByteArray &line : QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).split('\n')) {
        const QString argument = QString::fromUtf8(line);
        if (argument.contains(u'/') || argument.contains(u'\\') || argument.contains(u".."))
            return -1;
        arguments.append(argument);
    }
    if (size == 0)
        arguments.clear();

    QTemporaryDir folder(scratch.root.filePath(QStringLiteral("run")));
    FUZZ_CHECK(folder.isValid() && QDir::setCurrent(folder.path()));
    writeDataFile(folder.path(), "users.txt", scratch.users);
    writeDataFile(folder.path(), "company.txt", scratch.company);
    writeDataFile(folder.path(), "events.dat", scratch.events);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cliNeedsGui(arguments);
    const int status = runCli(arguments, outStream, errStream, false, scratch.instanceName);
    FUZZ_CHECK(status == CliOk || status == CliUsageError || status == CliDataError || status == CliDeviceError);
    FUZZ_CHECK(QDir::setCurrent(scratch.root.path()));
    return 0;
}
