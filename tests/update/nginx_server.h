#pragma once
// Debian's nginx on 127.0.0.1, started by a test as the user that runs it:
// configuration, documents, pid, logs and temporary files all in a
// temporary folder of its own, which goes when the server does.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

class NginxServer {
public:
    // The nginx executable, or empty when it is not installed.
    static QString executable();

    NginxServer();
    ~NginxServer();
    NginxServer(const NginxServer &) = delete;
    NginxServer &operator=(const NginxServer &) = delete;

    // Where the documents go before start(); "zgr/pl/update/version.cnf" and the like.
    QString documentPath(const QString &relative) const;
    bool writeDocument(const QString &relative, const QByteArray &bytes) const;

    // Starts it with the given directives inside its server block (locations,
    // gzip_static, error_page, ...) and waits until it accepts connections.
    // False with the reason in error() when it does not come up.
    bool start(const QByteArray &serverDirectives);
    QString error() const { return m_error; }
    QUrl baseUrl() const;

    // Requests for path (as "GET /path") in its access log so far.
    int requestCount(const QByteArray &path) const;
    // The response to a plain GET of path asking for identity, head and body.
    QByteArray rawGet(const QByteArray &path) const;

private:
    bool startOnce(const QByteArray &serverDirectives);
    void stop();
    QString prefixPath(const QString &relative) const;
    QByteArray readErrorLog() const;

    QTemporaryDir m_prefix;
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};
