/*
 * Implements the loopback HTTP server. The LoopbackResponse factories each change a field or two
 * from the defaults, and encode turns a response into the exact bytes sent. accept collects bytes
 * per connection until the blank line that ends the request head. answer then counts the request,
 * looks up its path, writes the configured answer or a 404, and closes. A bytesWritten handler
 * counts the responses that fully left. Sockets delete themselves on disconnect, and the
 * destructor deletes any that are still open.
 */
#include "loopback_http_server.h"

#include <QTcpSocket>
#include <memory>

LoopbackResponse LoopbackResponse::ok(const QByteArray &body)
{
    LoopbackResponse response;
    response.body = body;
    return response;
}

LoopbackResponse LoopbackResponse::withStatus(int status)
{
    LoopbackResponse response;
    response.status = status;
    // The body names the status, e.g. "status 404", so a client that reads the body can tell which
    // error it got.
    response.body = "status " + QByteArray::number(status);
    return response;
}

LoopbackResponse LoopbackResponse::cutShort(const QByteArray &body, qint64 announcedLength)
{
    LoopbackResponse response;
    response.body = body;
    // Content-Length states announcedLength while only body is sent; the connection then closes,
    // so the client sees a truncated response.
    response.announcedLength = announcedLength;
    return response;
}

LoopbackResponse LoopbackResponse::inChunks(const QByteArray &body)
{
    LoopbackResponse response;
    response.body = body;
    response.chunked = true;
    return response;
}

LoopbackResponse LoopbackResponse::silence()
{
    LoopbackResponse response;
    // answer checks this flag and then writes nothing, leaving the connection open.
    response.silent = true;
    return response;
}

LoopbackResponse LoopbackResponse::redirect(const QByteArray &location)
{
    LoopbackResponse response;
    response.status = 302;
    response.location = location;
    return response;
}

LoopbackResponse LoopbackResponse::typed(
    const QByteArray &body, const QByteArray &contentType, const QByteArray &contentEncoding)
{
    LoopbackResponse response;
    response.body = body;
    response.contentType = contentType;
    response.contentEncoding = contentEncoding;
    return response;
}

namespace {

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

QByteArray chunkedBody(const QByteArray &body)
{
    // 16384 bytes per chunk: a 40000-byte body becomes chunks headed 4000, 4000 and 1c40 in hex,
    // then the zero chunk.
    constexpr qsizetype chunkSize = 16 * 1024;
    QByteArray coded;
    for (qsizetype at = 0; at < body.size(); at += chunkSize) {
        const QByteArray chunk = body.mid(at, chunkSize);
        coded += QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    }
    // An empty body skips the loop and yields only the terminating zero chunk.
    return coded + "0\r\n\r\n";
}

QByteArray encode(const LoopbackResponse &response)
{
    // Every response says Connection: close, matching the one request per connection that accept
    // handles.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reasonPhrase(response.status)
        + "\r\nConnection: close\r\nContent-Type: " + response.contentType + "\r\n";
    if (!response.contentEncoding.isEmpty())
        head += "Content-Encoding: " + response.contentEncoding + "\r\n";
    if (!response.location.isEmpty())
        head += "Location: " + response.location + "\r\n";
    if (response.chunked) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        return head + chunkedBody(response.body);
    }
    // -1 falls back to the real size; a larger value leaves the client waiting for bytes that only
    // the close cuts off.
    const qint64 length = response.announcedLength >= 0 ? response.announcedLength : response.body.size();
    head += "Content-Length: " + QByteArray::number(length) + "\r\n\r\n";
    return head + response.body;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(QObject *parent)
    : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = server_.nextPendingConnection())
            accept(socket);
    });
    // Port 0 lets the system pick a free port, read back through port(); if listening fails,
    // isListening reports false.
    server_.listen(QHostAddress::LocalHost, 0);
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets go first, without telling this half-destroyed server.
    const QList<QTcpSocket *> sockets = server_.findChildren<QTcpSocket *>();
    for (QTcpSocket *socket : sockets) {
        // disconnect(this) drops every connection from the socket to this object, including the
        // disconnected lambda that would change openConnections_ and call deleteLater.
        socket->disconnect(this);
        delete socket;
    }
}

QUrl LoopbackHttpServer::url(const QString &path, const QString &scheme) const
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port());
    url.setPath(path);
    return url;
}

void LoopbackHttpServer::serve(const QByteArray &path, const LoopbackResponse &response)
{
    responses_.insert(path, response);
}

quint16 LoopbackHttpServer::closedPort()
{
    QTcpServer probe;
    // The port is freed on close, so it stays unused only until something else binds it.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LoopbackHttpServer::accept(QTcpSocket *socket)
{
    ++openConnections_;
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket, request] {
        // Both markers are set below: truncate leaves a finished head ending in CRLFCRLF, and a
        // refused client's buffer is replaced by "!".
        if (request->endsWith("\r\n\r\n") || request->startsWith('!'))
            return; // answered already; whatever follows is ignored
        *request += socket->readAll();
        // A client that opens with anything but a request line, such as a TLS
        // handshake, is told so in plain HTTP and left.
        const char first = request->isEmpty() ? 'A' : request->at(0);
        // An empty buffer is read as 'A', so it passes this check and waits for more bytes.
        if (first < 'A' || first > 'Z') {
            *request = "!";
            socket->write("HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n");
            socket->disconnectFromHost();
            return;
        }
        // Until the blank line arrives, bytes add up across readyRead calls; any body after it is
        // dropped by the truncate.
        const qsizetype end = request->indexOf("\r\n\r\n");
        if (end < 0)
            return;
        request->truncate(end + 4);
        answer(socket, *request);
    });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        --openConnections_;
        socket->deleteLater();
    });
}

void LoopbackHttpServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    // From "GET /a HTTP/1.1" the second field, /a, is the path; a line without spaces gives an
    // empty path, which is counted and looked up like any other.
    const QList<QByteArray> requestLine = request.left(request.indexOf("\r\n")).split(' ');
    const QByteArray path = requestLine.value(1);
    ++requests_[path];
    // A path that was never configured gets withStatus(404), whose body is "status 404".
    const LoopbackResponse response = responses_.value(path, LoopbackResponse::withStatus(404));
    if (response.silent)
        return;
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, path] {
        // The count rises only when bytesToWrite reaches 0, so a client that drops the connection
        // early leaves completed_ below requests_.
        if (socket->bytesToWrite() == 0)
            ++completed_[path];
    });
    socket->write(encode(response));
    // disconnectFromHost waits until the pending bytes are written before it closes.
    socket->disconnectFromHost();
}
