// The update over HTTPS: a server whose certificate the system does not trust
// gets nothing fetched; the same server, once trusted, serves the file.

#include "test_files.h"
#include "test_registry.h"
#include "update/network_downloader.h"

#include <QFile>
#include <QScopeGuard>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// The test data folder is fixed when the tests are built. The self-signed certificate and its key
// are read from it, and the certificate is read again wherever a test must trust it.
const QString DataDir = QStringLiteral(ZEGARNIK_TEST_DATA_DIR "/update/");

QSslCertificate serverCertificate()
{
    return QSslCertificate(readTestFile(DataDir + QStringLiteral("selfsigned-cert.pem")));
}

// Answers every request with "hello" over TLS, with a self-signed certificate for 127.0.0.1.
class HttpsServer : public QObject {
public:
    // Listening on port 0 lets the system pick a free port for each server, and url() reads that
    // port back. The certificate and key are added to a copy of the default configuration.
    HttpsServer()
    {
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(serverCertificate());
        configuration.setPrivateKey(QSslKey(readTestFile(DataDir + QStringLiteral("selfsigned-key.pem")), QSsl::Rsa));
        m_server.setSslConfiguration(configuration);
        // Every pending connection is drained each time, since several may be waiting when the
        // signal arrives. The cast holds because a QSslServer hands out only QSslSocket objects.
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                answer(static_cast<QSslSocket *>(socket));
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QUrl url() const { return QUrl(QStringLiteral("https://127.0.0.1:%1/zgr/pl/update/version.cnf").arg(m_server.serverPort())); }

private:
    void answer(QSslSocket *socket)
    {
        connect(socket, &QSslSocket::readyRead, socket, [socket] {
            // The server answers only once the blank line ending the request headers has arrived.
            // Until then the bytes read are dropped and the socket waits for more.
            if (!socket->readAll().contains("\r\n\r\n"))
                return;
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 5\r\n\r\nhello");
            socket->disconnectFromHost();
        });
        // The socket is the context of both connections and deletes itself once either side closes
        // it.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
    QSslServer m_server;
};

} // namespace

class TestHttpsDownload : public QObject {
    Q_OBJECT

    // Fetches on a thread of its own while this one serves.
    FetchResult fetch(const QUrl &url, const QString &file)
    {
        // The thread writes result and done. Result is read only after join.
        FetchResult result = FetchResult::Ok;
        std::atomic<bool> done = false;
        std::thread fetcher([&] {
            NetworkDownloaderOptions options;
            options.silenceTimeoutMs = 10000;
            // At most 4096 bytes are allowed, well above the five the server sends.
            result = createNetworkDownloader(options)->fetch({ url, file, 4096, -1 }, {});
            done = true;
        });
        // This keeps this thread's event loop turning, so the server living here can accept and
        // answer. The wait gives up after 20 s, but join still waits for the fetch, whose silence
        // limit is 10 s.
        [[maybe_unused]] const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
        fetcher.join();
        return result;
    }

private slots:
    void initTestCase()
    {
        if (!QSslSocket::supportsSsl())
            QSKIP("no TLS backend");
    }

    void untrustedCertificateIsRefused()
    {
        QTemporaryDir dir;
        HttpsServer server;
        const QString file = dir.filePath(QStringLiteral("version.cnf"));
        // Nothing in the default configuration vouches for the self-signed certificate, so the
        // fetch must end as OtherError and leave no file.
        QVERIFY(fetch(server.url(), file) == FetchResult::OtherError);
        QVERIFY(!QFile::exists(file));
    }

    void trustedCertificateServesTheFile()
    {
        const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = before;
        // The default configuration is shared by the whole process. The guard puts the earlier one
        // back even when a QVERIFY returns early, so later tests run with the system's trust
        // again.
        trusting.addCaCertificate(serverCertificate());
        QSslConfiguration::setDefaultConfiguration(trusting);
        const auto restore = qScopeGuard([&] { QSslConfiguration::setDefaultConfiguration(before); });

        QTemporaryDir dir;
        HttpsServer server;
        const QString file = dir.filePath(QStringLiteral("version.cnf"));
        QVERIFY(fetch(server.url(), file) == FetchResult::Ok);
        QCOMPARE(readTestFile(file), QByteArray("hello"));
    }
};

ZEGARNIK_TEST(TestHttpsDownload);
#include "tst_https_download.moc"
