/*
 * Runs a real nginx as a child process for the update tests, with everything under one prefix
 * folder: html holds the served documents, logs the error and access logs, and temp nginx's
 * scratch folders. start fills ConfigTemplate with the prefix, a free loopback port and the
 * caller's server directives, and writes nginx.conf. It then launches nginx and waits until the
 * port accepts connections, retrying whole starts up to StartAttempts times. requestCount reads
 * the access log and rawGet sends a hand-built GET; both need a started server. stop ends the
 * process and runs before each start and from the destructor.
 */
#include "nginx_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

constexpr int StartTimeoutMs = 10000;
constexpr int StopTimeoutMs = 5000;
// Another program may take the free port between the probe and nginx's bind.
constexpr int StartAttempts = 3;

quint16 freeLoopbackPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    // The probe closes on return and frees the port for nginx; 0 means no port could be had, which
    // startOnce reports as an error.
    return probe.serverPort();
}

// One process in the foreground: nothing to find and stop but the child, and
// no switch to another user (who could not read this folder). Every path
// nginx would otherwise take from its build lies in the prefix.
const char ConfigTemplate[] = R"(daemon off;
master_process off;
worker_processes 1;
pid @PREFIX@/nginx.pid;
error_log @PREFIX@/logs/error.log info;
events { worker_connections 64; }
http {
    access_log @PREFIX@/logs/access.log;
    client_body_temp_path @PREFIX@/temp/body;
    proxy_temp_path @PREFIX@/temp/proxy;
    fastcgi_temp_path @PREFIX@/temp/fastcgi;
    uwsgi_temp_path @PREFIX@/temp/uwsgi;
    scgi_temp_path @PREFIX@/temp/scgi;
    types { text/html html; text/plain cnf; }
    default_type application/octet-stream;
    server {
        listen 127.0.0.1:@PORT@;
        root @PREFIX@/html;
@SERVER@
    }
}
)";

// The 200 ms connect timeout also paces the wait loop in startOnce.
bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

} // namespace

QString NginxServer::executable()
{
    // Debian installs it in sbin, which a user's PATH may lack.
    QString found = QStandardPaths::findExecutable(QStringLiteral("nginx"));
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(
            QStringLiteral("nginx"), { QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin") });
    return found;
}

NginxServer::NginxServer()
{
    // The config points into these folders, so they must exist before nginx starts; nginx.conf
    // itself goes at the prefix root.
    for (const char *folder : { "html", "logs", "temp" })
        QDir(m_prefix.path()).mkpath(QLatin1String(folder));
}

NginxServer::~NginxServer()
{
    stop();
}

QString NginxServer::prefixPath(const QString &relative) const
{
    return m_prefix.filePath(relative);
}

QString NginxServer::documentPath(const QString &relative) const
{
    return prefixPath(QStringLiteral("html/") + relative);
}

bool NginxServer::writeDocument(const QString &relative, const QByteArray &bytes) const
{
    const QString path = documentPath(relative);
    // Creates any subfolders that the relative path names under html, e.g. zgr/pl/update for
    // zgr/pl/update/version.cnf.
    if (!QDir().mkpath(QFileInfo(path).path()))
        return false;
    QFile file(path);
    // A short write counts as failure; the file closes when it goes out of scope.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool NginxServer::start(const QByteArray &serverDirectives)
{
    for (int attempt = 0; attempt < StartAttempts; ++attempt) {
        if (startOnce(serverDirectives))
            return true;
    }
    return false;
}

bool NginxServer::startOnce(const QByteArray &serverDirectives)
{
    // Any process from an earlier attempt is stopped first, so a retry never leaves two nginx
    // processes running.
    stop();
    m_port = freeLoopbackPort();
    if (!m_port) {
        m_error = QStringLiteral("no free loopback port");
        return false;
    }
    QByteArray config = ConfigTemplate;
    // @PREFIX@ is replaced at every place it appears, covering the pid, log and temp paths; the
    // caller's directives go inside the server block, after root.
    config.replace("@PREFIX@", QFile::encodeName(m_prefix.path()))
        .replace("@PORT@", QByteArray::number(m_port))
        .replace("@SERVER@", serverDirectives);
    QFile file(prefixPath(QStringLiteral("nginx.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config) != config.size()) {
        m_error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    file.close();

    // Merged channels let readAll return nginx's stdout and stderr together for the failure text.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // -p sets the prefix, -c the config and -e the error log, so early messages also land in the
    // prefix.
    m_process.start(executable(),
        { QStringLiteral("-p"), m_prefix.path(), QStringLiteral("-c"), file.fileName(), QStringLiteral("-e"),
            prefixPath(QStringLiteral("logs/error.log")) });
    if (!m_process.waitForStarted(StartTimeoutMs)) {
        m_error = QStringLiteral("nginx did not start: %1").arg(m_process.errorString());
        return false;
    }
    const QDeadlineTimer deadline(StartTimeoutMs);
    while (!deadline.hasExpired()) {
        // An exit during the wait ends this attempt with nginx's output and error log in m_error;
        // start then tries again on a new port.
        if (m_process.state() != QProcess::Running || m_process.waitForFinished(50)) {
            m_error = QStringLiteral("nginx ended at start: %1")
                          .arg(QString::fromLocal8Bit(m_process.readAll() + readErrorLog()));
            return false;
        }
        // Each round waits up to 50 ms for an exit and up to 200 ms for a connection, so the 10 s
        // deadline is checked several times a second.
        if (accepts(m_port))
            return true;
    }
    m_error = QStringLiteral("nginx did not listen on port %1 within %2 ms").arg(m_port).arg(StartTimeoutMs);
    // A process that runs but never listens is stopped, so the next attempt starts clean.
    stop();
    return false;
}

QByteArray NginxServer::readErrorLog() const
{
    QFile log(prefixPath(QStringLiteral("logs/error.log")));
    return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
}

void NginxServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // kill follows only if nginx has not ended within 5 s of terminate.
    if (!m_process.waitForFinished(StopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(StopTimeoutMs);
    }
}

QUrl NginxServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    return url;
}

int NginxServer::requestCount(const QByteArray &path) const
{
    QFile log(prefixPath(QStringLiteral("logs/access.log")));
    if (!log.open(QIODevice::ReadOnly))
        return 0;
    // Counts access-log entries of the form "GET <path> HTTP/", so only exact GETs of that path
    // count: /a does not match /a/b, and other methods are not counted.
    return int(log.readAll().count("\"GET " + path + " HTTP/"));
}

QByteArray NginxServer::rawGet(const QByteArray &path) const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, m_port);
    if (!socket.waitForConnected(StartTimeoutMs))
        return {};
    // Accept-Encoding: identity asks for the body as stored, and Connection: close lets the read
    // loop end when nginx closes the connection.
    socket.write("GET " + path
        + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: identity\r\nConnection: close\r\n\r\n");
    QByteArray response;
    // Reads until the connection closes or no data comes for 10 s; the final readAll picks up
    // bytes still in the buffer.
    while (socket.waitForReadyRead(StartTimeoutMs))
        response += socket.readAll();
    return response + socket.readAll();
}
