#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for the update's network tests: each
// path answers as configured, one request per connection. It lives on the
// thread that creates it and is served by whatever event loop runs there: a
// blocking fetch on that thread runs one itself, a fetch on another thread
// needs the test to wait with QTest::qWaitFor.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

struct LoopbackResponse {
    int status = 200;
    QByteArray body;
    qint64 announcedLength = -1; // the Content-Length sent; -1: the body's length
    bool chunked = false; // no Content-Length, the body in chunks
    bool silent = false; // the connection is accepted and never answered
    QByteArray location; // a redirect's target
    QByteArray contentType = "application/octet-stream";
    QByteArray contentEncoding; // none when empty

    static LoopbackResponse ok(const QByteArray &body);
    static LoopbackResponse withStatus(int status);
    // Announces more than it sends, then closes the connection.
    static LoopbackResponse cutShort(const QByteArray &body, qint64 announcedLength);
    static LoopbackResponse inChunks(const QByteArray &body);
    static LoopbackResponse silence();
    static LoopbackResponse redirect(const QByteArray &location);
    // The body as given, under these headers.
    static LoopbackResponse typed(
        const QByteArray &body, const QByteArray &contentType, const QByteArray &contentEncoding = {});
};

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    // Listens at once on a free port; a path not configured answers 404.
    explicit LoopbackHttpServer(QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool isListening() const { return server_.isListening(); }
    quint16 port() const { return server_.serverPort(); }
    QUrl url(const QString &path, const QString &scheme = QStringLiteral("http")) const;

    void serve(const QByteArray &path, const LoopbackResponse &response);
    int requestCount(const QByteArray &path) const { return requests_.value(path); }
    // Responses whose every byte left the server before the connection ended.
    int completeResponseCount(const QByteArray &path) const { return completed_.value(path); }
    int openConnections() const { return openConnections_; }

    // A loopback port on which nothing listens: connections to it are refused.
    static quint16 closedPort();

private:
    void accept(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);

    QTcpServer server_;
    QHash<QByteArray, LoopbackResponse> responses_;
    QHash<QByteArray, int> requests_;
    QHash<QByteArray, int> completed_;
    int openConnections_ = 0;
};
