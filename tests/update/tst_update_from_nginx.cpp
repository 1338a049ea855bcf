// zegarnik-cli update against Debian's nginx on 127.0.0.1 serving what real
// hosts get wrong: a page answered with success for every path, a body sent
// compressed although identity was asked for, and a disk image refused after
// the firmware was chosen. The recorder (in process) never gets a wrong file
// and is never left in its bootloader.

#include "cli_update_fixture.h"
#include "device/recorder_map.h"
#include "nginx_server.h"
#include "test_files.h"
#include "test_registry.h"

#include <QProcess>
#include <QTest>

namespace {

// This body is returned for paths that do not exist. pageForEveryPath checks with rawGet that it
// comes back with status 200.
const QByteArray PortalPage = "<html>\n<head><title>Witamy w sieci</title></head>\n"
                              "<body><p>Zaloguj się, aby korzystać z internetu.</p></body>\n</html>\n";
// These paths are relative to nginx's document root, for writeDocument and documentPath. Requests
// and requestCount use the same paths with a leading '/'.
const QString VersionDocument = QStringLiteral("zgr/pl/update/version.cnf");
const QString ImageDocument = QStringLiteral("zgr/pl/update/app.bin");
const QString FirmwareDocument = QStringLiteral("zgr/pl/update/firmware.bin");

// The document beside itself as name.gz, compressed as a server keeps it for gzip_static.
bool gzipBeside(const QString &path)
{
    QProcess gzip;
    // -k keeps the original so nginx holds both files, -n leaves the name and timestamp out of the
    // header, and -9 selects the strongest compression.
    gzip.start(QStringLiteral("gzip"), { QStringLiteral("-nk9"), path });
    // True only if gzip finished within 10 s, exited normally and returned code 0. If gzip cannot
    // start, waitForFinished returns false.
    return gzip.waitForFinished(10000) && gzip.exitStatus() == QProcess::NormalExit && gzip.exitCode() == 0;
}

} // namespace

// Each test writes documents into a fresh nginx's root, starts nginx with extra directives and
// runs the update command against it. It then checks that the command fails with the right error
// and leaves the recorder as it found it.
class TestUpdateFromNginx : public QObject {
    Q_OBJECT

    std::unique_ptr<NginxServer> nginx;
    std::unique_ptr<CliUpdateFixture> f;
    // The recorder's contents are taken in serve(), before the run, for recorderUntouched().
    QByteArray imageBefore;
    QByteArray firmwareBefore;

    // Starts nginx with the documents written so far and points the update at it.
    bool serve(const QByteArray &directives)
    {
        // The fixture is created only after nginx starts, because it needs nginx's baseUrl. A
        // failed start leaves f unset, and the caller reports nginx->error().
        if (!nginx->start(directives))
            return false;
        f = std::make_unique<CliUpdateFixture>(nginx->baseUrl());
        imageBefore = f->recorder.image;
        firmwareBefore = f->recorder.firmware;
        return true;
    }
    // firmwareMinor 5 is the recorder's version at start. A firmware write that changes it fails
    // this check, as does a recorder left in its bootloader or in drive mode.
    bool recorderUntouched() const
    {
        return f->recorder.image == imageBefore && f->recorder.firmware == firmwareBefore
            && f->recorder.firmwareMinor == 5 && !f->recorder.inBootloader && !f->recorder.driveMode;
    }

private slots:
    // QSKIP in initTestCase skips every test of the class when no nginx executable is found.
    void initTestCase()
    {
        if (NginxServer::executable().isEmpty())
            QSKIP("nginx is not installed (Debian package nginx; scripts/install-deps.sh installs it)");
    }
    void init() { nginx = std::make_unique<NginxServer>(); }
    void cleanup()
    {
        f.reset();
        nginx.reset();
    }

    // One HTML page with status 200 for every path, as captive portals and
    // misconfigured hosts answer.
    void pageForEveryPath_data()
    {
        // try_files and "error_page 404 =200" are two ways for nginx to answer a missing file with
        // index.html and status 200. The third row serves a real version file, so the binaries are
        // requested and receive the page.
        QTest::addColumn<QByteArray>("directives");
        QTest::addColumn<QByteArray>("versions"); // version.cnf on the server, or none
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<bool>("binariesAsked");
        QTest::newRow("no version file, try_files")
            << QByteArray("location / { try_files $uri /index.html; }") << QByteArray()
            << QStringList { QStringLiteral("Błąd pobierania danych o wersji...") } << false;
        QTest::newRow("no version file, error_page")
            << QByteArray("error_page 404 =200 /index.html;") << QByteArray()
            << QStringList { QStringLiteral("Błąd pobierania danych o wersji...") } << false;
        QTest::newRow("version file, no binaries")
            << QByteArray("error_page 404 =200 /index.html;") << QByteArray("006$\n004$\n")
            << QStringList { QStringLiteral("Błąd pobierania pliku aplikacji..."),
                   QStringLiteral("Błąd pobierania pliku oprogramowania...") }
            << true;
    }
    void pageForEveryPath()
    {
        QFETCH(QByteArray, directives);
        QFETCH(QByteArray, versions);
        QFETCH(QStringList, errors);
        QFETCH(bool, binariesAsked);
        QVERIFY(nginx->writeDocument(QStringLiteral("index.html"), PortalPage));
        if (!versions.isEmpty())
            QVERIFY(nginx->writeDocument(VersionDocument, versions));
        QVERIFY2(serve(directives), qPrintable(nginx->error()));
        // Before the run, this confirms that the configuration answers the missing firmware with
        // status 200 and the portal page.
        const QByteArray answer = nginx->rawGet("/zgr/pl/update/firmware.bin");
        QVERIFY2(answer.startsWith("HTTP/1.1 200 ") && answer.endsWith(PortalPage), answer.constData());
        // The counts are taken after rawGet so that its own request is excluded. binariesAsked
        // then says whether the run requested each binary.
        const int imageAsked = nginx->requestCount("/zgr/pl/update/app.bin");
        const int firmwareAsked = nginx->requestCount("/zgr/pl/update/firmware.bin");

        const CliRun result = f->run();
        QCOMPARE(result.status, 2);
        for (const QString &error : errors)
            QVERIFY2(result.err.contains(error), qPrintable(result.err));
        QVERIFY(!result.out.contains(QStringLiteral("Uaktualniono")));
        QVERIFY(recorderUntouched());
        // With a version file, both binaries are requested and both refused; without one, neither
        // is requested.
        QCOMPARE(nginx->requestCount("/zgr/pl/update/app.bin") > imageAsked, binariesAsked);
        QCOMPARE(nginx->requestCount("/zgr/pl/update/firmware.bin") > firmwareAsked, binariesAsked);
        QVERIFY(f->noLeftovers());
    }

    // gzip_static always: the compressed file whatever the request asked for.
    void compressedBody_data()
    {
        QTest::addColumn<QString>("compressed");
        QTest::addColumn<QString>("error");
        QTest::newRow("firmware") << FirmwareDocument
                                  << QStringLiteral("Błąd pobierania pliku oprogramowania...");
        QTest::newRow("version file")
            << VersionDocument << QStringLiteral("Błąd pobierania danych o wersji...");
    }
    void compressedBody()
    {
        QFETCH(QString, compressed);
        QFETCH(QString, error);
        // The version file chooses the firmware only. In the version-file row, the version file
        // itself is the compressed one, so the run fails before any binary is chosen.
        QVERIFY(nginx->writeDocument(VersionDocument, "006$\n003$\n"));
        QVERIFY(nginx->writeDocument(FirmwareDocument, randomBytes(10000, 31)));
        QVERIFY(gzipBeside(nginx->documentPath(compressed)));
        // gzip_static always makes nginx send the .gz file with Content-Encoding: gzip, whatever
        // the request's Accept-Encoding says.
        QVERIFY2(serve("location /zgr/pl/update/ { gzip_static always; }"), qPrintable(nginx->error()));
        const QByteArray answer = nginx->rawGet("/" + compressed.toLatin1());
        QVERIFY2(answer.contains("\r\nContent-Encoding: gzip\r\n"), answer.left(400).constData());
        // The body after the blank line starts with the gzip magic bytes and the deflate method
        // byte, so the compressed data really reached the client.
        QVERIFY(answer.mid(answer.indexOf("\r\n\r\n") + 4).startsWith("\x1f\x8b\x08"));

        const CliRun result = f->run();
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(error), qPrintable(result.err));
        QVERIFY(!result.out.contains(QStringLiteral("Uaktualniono")));
        // The recorder is untouched even when only the firmware body was compressed.
        QVERIFY(recorderUntouched());
        QVERIFY(f->noLeftovers());
    }

    // Both updates chosen, the image refused, the firmware whole: the recorder
    // goes into its bootloader, gets the firmware and comes back, and the
    // command fails.
    void refusedImageWithFirmware_data()
    {
        QTest::addColumn<QByteArray>("directives");
        QTest::addColumn<qint64>("imageSize");
        QTest::newRow("403") << QByteArray("location = /zgr/pl/update/app.bin { return 403; }")
                             << qint64(ImageSize);
        QTest::newRow("500") << QByteArray("location = /zgr/pl/update/app.bin { return 500; }")
                             << qint64(ImageSize);
        // The directives are empty, so nginx serves the image, but at one byte more than
        // ImageSize.
        QTest::newRow("one byte over its size") << QByteArray() << qint64(ImageSize) + 1;
    }
    void refusedImageWithFirmware()
    {
        QFETCH(QByteArray, directives);
        QFETCH(qint64, imageSize);
        const QByteArray firmware = randomBytes(10000, 32);
        QVERIFY(nginx->writeDocument(VersionDocument, "006$\n004$\n"));
        QVERIFY(nginx->writeDocument(ImageDocument, randomBytes(imageSize, 33)));
        QVERIFY(nginx->writeDocument(FirmwareDocument, firmware));
        QVERIFY2(serve(directives), qPrintable(nginx->error()));
        QVERIFY(f->showInstallerDrive());

        const CliRun result = f->run();
        QVERIFY(!f->recorder.inBootloader);
        QCOMPARE(f->recorder.image, imageBefore);
        QCOMPARE(f->recorder.firmware.left(firmware.size()), firmware);
        QCOMPARE(f->recorder.firmwareMinor, uint8_t(6));
        QCOMPARE(result.status, 2);
        QVERIFY2(result.err.contains(QStringLiteral("Błąd pobierania pliku aplikacji...")),
            qPrintable(result.err));
        QVERIFY2(
            result.err.contains(QStringLiteral("Aktualizacja nieudana: obraz dysku z aplikacją nie został "
                                               "uaktualniony.")),
            qPrintable(result.err));
        QVERIFY(result.out.contains(QStringLiteral("Uaktualniono firmware urządzenia\n")));
        // The firmware is fetched exactly once, even though the image failed.
        QCOMPARE(nginx->requestCount("/zgr/pl/update/firmware.bin"), 1);
        QVERIFY(f->noLeftovers());
    }
};

ZEGARNIK_TEST(TestUpdateFromNginx);
#include "tst_update_from_nginx.moc"
