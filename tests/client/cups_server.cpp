/*
 * Runs a private CUPS scheduler for the print tests and reads back what it printed. start looks up
 * cupsd, lpadmin, lpstat and the cups-pdf files and requires root. It then creates a temporary
 * folder with its subfolders and two configuration files, makes the folders above it passable,
 * launches cupsd in the foreground and polls its local socket. addPdfQueue writes one cups-pdf
 * settings file per queue into the system folder and registers the queue with lpadmin, and
 * finishedJobs pairs page-log lines with the PDFs found by job id. The destructor stops cupsd,
 * deletes those settings files and the temporary folder, and puts back the folder modes it
 * changed.
 */
#include "cups_server.h"

#include "client_program.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUuid>
#include <algorithm>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each lpadmin or lpstat call, and cupsd's exit after SIGTERM, gets up to 15 s before it counts as
// a failure.
constexpr int ProgramTimeoutMs = 15000;
// Bounds both the process start and the wait for the socket, so start can take up to about 30 s.
constexpr int StartTimeoutMs = 15000;

// Debian's cups-pdf: its backend, its PPD, and the folder it takes its
// settings from (fixed in the backend, never the server's own folder).
const QString PdfBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString PdfPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
const QString PdfConfigFolder = QStringLiteral("/etc/cups");

QString findSystemProgram(const QString &name, const QString &package, QString &error)
{
    // cupsd and lpadmin live in sbin, which a user's PATH may lack.
    const QString inSbin
        = QStandardPaths::findExecutable(name, { QStringLiteral("/usr/sbin"), QStringLiteral("/sbin") });
    // PATH is searched only when neither sbin folder holds the program, and only that search sets
    // error on a miss.
    return inSbin.isEmpty() ? findClientProgram(name, package, error) : inSbin;
}

// Succeeds only when the file opens, the UTF-8 bytes are written and the flush goes through; an
// existing file is truncated first.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0
        && file.flush();
}

// Whether a server listens on the local socket at path.
bool acceptsConnections(const QString &path)
{
    // The address is zero-initialised, so sun_path stays NUL-terminated after the copy.
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The path needs room for its terminating NUL, hence >= rather than >.
    if (size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect means something is listening; the connection is closed at once because
    // only the check matters.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

QString tail(const QString &path, int lines)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList all = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    if (all.size() > lines)
        all = all.mid(all.size() - lines);
    return all.join(u'\n');
}

} // namespace

// The tag is the first 12 hex digits of a random UUID, so the device names and settings files of
// different runs do not collide.
CupsServer::CupsServer()
    : m_runTag(QUuid::createUuid().toString(QUuid::Id128).left(12))
{ }

CupsServer::~CupsServer()
{
    // cupsd is ended before its settings files go, and the temporary folder is deleted before the
    // modes above it are restored.
    stop();
    for (const QString &config : std::as_const(m_pdfConfigs))
        QFile::remove(config);
    m_dir.reset();
    restoreTraversal();
}

QString CupsServer::path(const QString &relative) const
{
    // Valid only after start has created m_dir; until then the pointer is null.
    return m_dir->filePath(relative);
}

QString CupsServer::socketPath() const
{
    return path(QStringLiteral("cups.sock"));
}

QString CupsServer::scratchFolder() const
{
    return path(QStringLiteral("scratch"));
}

QString CupsServer::run(const QString &program, const QStringList &arguments) const
{
    // Only the error text is kept; what the program printed is dropped.
    return runClientProgram(program, arguments, ProgramTimeoutMs).error;
}

QString CupsServer::start()
{
    // A running server is left as it is, so repeated calls to start are harmless.
    if (isRunning())
        return {};
    QString error;
    const QString cupsd = findSystemProgram(QStringLiteral("cupsd"), QStringLiteral("cups-daemon"), error);
    // Each lookup overwrites error when its program is missing, so the message names the last
    // program that was not found.
    findSystemProgram(QStringLiteral("lpadmin"), QStringLiteral("cups-client"), error);
    findSystemProgram(QStringLiteral("lpstat"), QStringLiteral("cups-client"), error);
    if (!error.isEmpty())
        return error;
    if (!QFileInfo::exists(PdfBackend) || !QFileInfo::exists(PdfPpd))
        return QStringLiteral(
            "cups-pdf not found (%1, %2): install the Debian package printer-driver-cups-pdf "
            "(as root: sh scripts/install-client-test-deps.sh)")
            .arg(PdfBackend, PdfPpd);
    // cupsd runs the cups-pdf backend as root only when it runs as root itself.
    if (geteuid() != 0)
        return QStringLiteral("the print queue test runs cupsd with the cups-pdf backend, which needs root");

    // Folders and configuration are made only once; after stop, a later start reuses them together
    // with the earlier spool and logs.
    if (!m_dir) {
        m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zegarnik-cups-XXXXXX"));
        if (!m_dir->isValid())
            return QStringLiteral("no temporary folder for cupsd: %1").arg(m_dir->errorString());
        // This is the same size limit acceptsConnections applies: a path that does not fit
        // together with its NUL could never be connected to.
        if (size_t(socketPath().toLocal8Bit().size()) >= sizeof(sockaddr_un::sun_path))
            return QStringLiteral("the socket path %1 is too long for a local socket").arg(socketPath());
        if (const QString closed = openTraversal(); !closed.isEmpty())
            return closed;
        // mkpath also creates missing parents, so spool/tmp does not depend on spool coming first
        // in the list.
        for (const char *folder : { "conf", "spool", "spool/tmp", "cache", "state", "log", "pdf", "pdf-spool",
                 "gs-tmp", "scratch" })
            if (!QDir().mkpath(path(QLatin1String(folder))))
                return QStringLiteral("cannot make %1").arg(path(QLatin1String(folder)));
        // Every path cupsd writes to (requests, temp files, cache, state, logs) lies under the
        // temporary folder.
        const QString files = QStringLiteral("ServerRoot %1/conf\n"
                                             "RequestRoot %1/spool\n"
                                             "TempDir %1/spool/tmp\n"
                                             "CacheDir %1/cache\n"
                                             "StateDir %1/state\n"
                                             "AccessLog %1/log/access_log\n"
                                             "ErrorLog %1/log/error_log\n"
                                             "PageLog %1/log/page_log\n"
                                             // Jobs go nowhere but to cups-pdf.
                                             "FileDevice No\n"
                                             "SystemGroup root\n")
                                  .arg(m_dir->path());
        // Only the local socket: no port, no browsing, no web pages. Whoever
        // reaches the socket (this test, as root) may do everything.
        const QString daemon = QStringLiteral("Listen %1\n"
                                              "Browsing No\n"
                                              "WebInterface No\n"
                                              "LogLevel info\n"
                                              // A failed job must not stop the queue for the jobs after it.
                                              "ErrorPolicy abort-job\n"
                                              "DefaultAuthType None\n"
                                              "<Location />\n"
                                              "  Order allow,deny\n"
                                              "  Allow all\n"
                                              "</Location>\n"
                                              "<Policy default>\n"
                                              "  <Limit All>\n"
                                              "    Order deny,allow\n"
                                              "  </Limit>\n"
                                              "</Policy>\n")
                                   .arg(socketPath());
        // Both files are rewritten each time this block runs; cupsd reads them at launch through
        // -c and -s.
        if (!writeText(path(QStringLiteral("conf/cups-files.conf")), files)
            || !writeText(path(QStringLiteral("conf/cupsd.conf")), daemon))
            return QStringLiteral("cannot write the configuration of cupsd in %1")
                .arg(path(QStringLiteral("conf")));
    }

    // Each start gets a new QProcess, which destroys the one from an earlier start, if any.
    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // stdout and stderr go together to log/cupsd.out, appended so that the output of earlier
    // starts remains.
    m_cupsd->setStandardOutputFile(path(QStringLiteral("log/cupsd.out")), QIODevice::Append);
    // -f keeps cupsd in the foreground, so this QProcess tracks the daemon itself rather than a
    // parent that exits.
    m_cupsd->start(cupsd,
        { QStringLiteral("-f"), QStringLiteral("-c"), path(QStringLiteral("conf/cupsd.conf")),
            QStringLiteral("-s"), path(QStringLiteral("conf/cups-files.conf")) });
    if (!m_cupsd->waitForStarted(StartTimeoutMs))
        return QStringLiteral("cupsd did not start: %1").arg(m_cupsd->errorString());
    // lpstat -r says "not running" with success, so the socket itself is asked.
    const bool answers = QTest::qWaitFor(
        [&] { return m_cupsd->state() != QProcess::Running || acceptsConnections(socketPath()); },
        StartTimeoutMs);
    if (!answers || m_cupsd->state() != QProcess::Running)
        return QStringLiteral("cupsd does not answer on %1:\n%2").arg(socketPath(), logTail());
    return {};
}

bool CupsServer::isRunning() const
{
    // False before the first start and after cupsd has exited on its own.
    return m_cupsd && m_cupsd->state() == QProcess::Running;
}

QString CupsServer::stop()
{
    if (!isRunning())
        return {};
    // SIGTERM comes first and cupsd gets up to 15 s; only after that is it killed, and that case
    // is returned as an error.
    m_cupsd->terminate();
    if (m_cupsd->waitForFinished(ProgramTimeoutMs))
        return {};
    m_cupsd->kill();
    m_cupsd->waitForFinished();
    return QStringLiteral("cupsd did not end on SIGTERM within %1 s").arg(ProgramTimeoutMs / 1000);
}

QString CupsServer::addPdfQueue(const QString &queue, const QString &media)
{
    // The device names a settings file of this run's own; the queue keeps
    // the name the user picks.
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]"));
    // Every character other than a letter, digit, _ or - becomes _, so a queue named "Office A4"
    // gives a device ending in -Office_A4.
    const QString device = QStringLiteral("zegarnik-test-%1-%2")
                               .arg(m_runTag, QString(queue).replace(unsafe, QStringLiteral("_")));
    const QString config = QStringLiteral("%1/cups-pdf-%2.conf").arg(PdfConfigFolder, device);
    // A settings file this object already wrote is reused when the same queue name is added again;
    // a file that already exists but was not written here is refused and left untouched.
    if (!m_pdfConfigs.contains(config)) {
        if (QFileInfo::exists(config))
            return QStringLiteral("%1 exists already; it is not this test's to change").arg(config);
        // The file is recorded before it is written, so the destructor removes it even when
        // writing fails.
        m_pdfConfigs.append(config);
        // Every file cups-pdf and Ghostscript write stays in the server's folder.
        const QString settings = QStringLiteral("Out %1/pdf\n"
                                                "AnonDirName %1/pdf\n"
                                                "Spool %1/pdf-spool\n"
                                                "GSTmp %1/gs-tmp\n"
                                                "Log %1/log\n"
                                                "Grp root\n")
                                     .arg(m_dir->path());
        if (!writeText(config, settings))
            return QStringLiteral("cannot write %1").arg(config);
    }
    QString error;
    const QString lpadmin
        = findSystemProgram(QStringLiteral("lpadmin"), QStringLiteral("cups-client"), error);
    if (!error.isEmpty())
        return error;
    // Poppler's PostScript loses the text of Qt's embedded fonts on its way
    // to cups-pdf; pdftocairo keeps it, as Debian's cups-pdf notes advise.
    // The PPD's options name the file job_<id>-<job name>.pdf, so that a
    // job's PDF is found by its id, and log errors and status only.
    return run(lpadmin,
        { QStringLiteral("-h"), socketPath(), QStringLiteral("-p"), queue, QStringLiteral("-E"),
            QStringLiteral("-v"), QStringLiteral("cups-pdf:/") + device, QStringLiteral("-P"), PdfPpd,
            QStringLiteral("-o"), QStringLiteral("media=") + media, QStringLiteral("-o"),
            QStringLiteral("PageSize=") + media, QStringLiteral("-o"),
            QStringLiteral("pdftops-renderer-default=pdftocairo"), QStringLiteral("-o"),
            QStringLiteral("Label=1"), QStringLiteral("-o"), QStringLiteral("TitlePref=1"),
            QStringLiteral("-o"), QStringLiteral("LogType=3") });
}

QString CupsServer::removeQueue(const QString &queue)
{
    QString error;
    const QString lpadmin
        = findSystemProgram(QStringLiteral("lpadmin"), QStringLiteral("cups-client"), error);
    // -x deletes the queue on this server only; its cups-pdf settings file stays until the
    // destructor.
    return error.isEmpty() ? run(lpadmin, { QStringLiteral("-h"), socketPath(), QStringLiteral("-x"), queue })
                           : error;
}

QList<FinishedJob> CupsServer::finishedJobs() const
{
    // "queue user id [date zone] total pages billing host job name… media sides"
    QList<FinishedJob> jobs;
    QFile log(path(QStringLiteral("log/page_log")));
    if (!log.open(QIODevice::ReadOnly))
        return jobs;
    // The PDF folder is listed once per call, and every log line is then matched against that one
    // listing.
    const QStringList pdfs
        = QDir(path(QStringLiteral("pdf"))).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    for (const QString &line : QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u' ');
        // With date and zone as two fields, "total" sits at index 5 and the page count at 6; lines
        // with fewer than 12 fields or with another word there are skipped.
        if (f.size() < 12 || f[5] != u"total")
            continue;
        FinishedJob job;
        job.queue = f[0];
        job.id = f[2].toInt();
        job.pages = f[6].toInt();
        // The name runs from index 9 up to the last two fields: with 13 fields it is f[9] and
        // f[10] joined by a space, while media and sides are f[11] and f[12].
        job.name = f.mid(9, f.size() - 11).join(u' ');
        // For job 7 the prefix is job_7-, which does not match job_70-; when several files match,
        // the last one listed wins.
        const QString prefix = QStringLiteral("job_%1-").arg(job.id);
        for (const QString &pdf : pdfs)
            if (pdf.startsWith(prefix))
                job.pdf = path(QStringLiteral("pdf/") + pdf);
        jobs.append(job);
    }
    return jobs;
}

QString CupsServer::waitForJobs(int alreadyFinished, int count, int timeoutMs) const
{
    // finishedJobs rereads the page log on every poll: with 3 jobs already finished and 2
    // expected, 5 log lines are needed.
    if (QTest::qWaitFor([&] { return finishedJobs().size() >= alreadyFinished + count; }, timeoutMs))
        return {};
    // On timeout the message gives how many of the expected jobs did finish, what lpstat still
    // lists, and the log tails.
    return QStringLiteral("%1 of %2 print jobs finished within %3 s; not finished: %4\n%5")
        .arg(finishedJobs().size() - alreadyFinished)
        .arg(count)
        .arg(timeoutMs / 1000)
        .arg(pendingJobs().join(QStringLiteral("; ")), logTail());
}

QStringList CupsServer::pendingJobs() const
{
    QString error;
    // Errors from the lookup and from the run are not reported; only the non-empty lines lpstat
    // printed are returned.
    const QString lpstat = findSystemProgram(QStringLiteral("lpstat"), QStringLiteral("cups-client"), error);
    const ClientProgramRun listed = runClientProgram(
        lpstat, { QStringLiteral("-h"), socketPath(), QStringLiteral("-o") }, ProgramTimeoutMs);
    return QString::fromUtf8(listed.out).split(u'\n', Qt::SkipEmptyParts);
}

QString CupsServer::logTail() const
{
    QStringList parts;
    const QDir logs(path(QStringLiteral("log")));
    // Files are taken in name order and the access and page logs are left out, so error_log,
    // cupsd.out and any other file there appear, each cut to its last 25 lines.
    for (const QString &name : logs.entryList(QDir::Files, QDir::Name)) {
        if (name == u"access_log" || name == u"page_log")
            continue;
        parts.append(QStringLiteral("--- %1:\n%2").arg(name, tail(logs.filePath(name), 25)));
    }
    return parts.join(u'\n');
}

// CUPS's filters run as an unprivileged user and read the spooled document
// from our folder, so every folder above it must let others pass (not list).
// Only folders inside the test's temporary folder are opened, and only for
// the run; any other closed folder is a failure that names it.
QString CupsServer::openTraversal()
{
    // Both paths are made canonical, so the prefix test below still holds when TMPDIR reaches the
    // temporary folder through a symlink.
    const QString top = QDir(QDir::tempPath()).canonicalPath();
    QString folder = QDir(m_dir->path()).canonicalPath();
    while (true) {
        struct stat info { };
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
            return QStringLiteral("cannot read the mode of %1").arg(folder);
        // Only folders without execute-for-others are changed, and only that one bit is added;
        // read is never granted, so others can pass through but not list.
        if (!(info.st_mode & S_IXOTH)) {
            // Folders at or below the temporary root may be opened; a closed folder above it ends
            // start with this message.
            if (folder != top && !folder.startsWith(top + u'/'))
                return QStringLiteral(
                    "%1 does not let other users pass, so CUPS's filters cannot read the spooled "
                    "job; set TMPDIR to a folder they can reach")
                    .arg(folder);
            // The saved bits include setuid, setgid and sticky, so restoreTraversal puts back
            // exactly this mode.
            const int mode = int(info.st_mode & 07777);
            if (::chmod(QFile::encodeName(folder).constData(), mode_t(mode | S_IXOTH)) != 0)
                return QStringLiteral("cannot open %1 to CUPS's filters").arg(folder);
            // A folder is recorded only after chmod succeeds, so the restore step touches only
            // folders that were changed.
            m_openedFolders.append({ folder, mode });
        }
        // The walk ends at the root, whose parent would be the root itself again.
        if (folder == u"/")
            return {};
        // QFileInfo::path gives the parent: /tmp/x/y becomes /tmp/x.
        folder = QFileInfo(folder).path();
    }
}

void CupsServer::restoreTraversal()
{
    // Folders that no longer exist, such as the temporary folder after it has been deleted, are
    // skipped.
    for (const auto &[folder, mode] : std::as_const(m_openedFolders))
        if (QFileInfo::exists(folder))
            ::chmod(QFile::encodeName(folder).constData(), mode_t(mode));
    // The list is cleared, so a second call does nothing.
    m_openedFolders.clear();
}
