// Fetching over Qt Network from a server on 127.0.0.1: the whole body under
// the final name or nothing there (an earlier copy kept), the four outcomes,
// sparse progress, and a thread without an event loop as the caller.

#include "loopback_http_server.h"
#include "test_files.h"
#include "test_registry.h"
#include "update/network_downloader.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <thread>

namespace {

// The step is handed to the downloader as its progress granularity, and progressFault measures the
// spacing of calls against the same value.
constexpr qint64 kib = 1024;
constexpr qint64 mib = 1024 * kib;
constexpr qint64 step = 64 * kib;

struct ProgressCall {
    qint64 bytes;
    qint64 total;
    int status;
};

// Bytes that differ from their neighbours, so that a chunk written twice or
// out of order shows.
QByteArray patternBytes(qint64 size)
{
    // Byte i is (7i + i/251) mod 256: byte 1 is 7, and byte 251 is (1757 + 1) mod 256 = 222. The
    // i/251 term breaks the 256-byte period of 7i, so a chunk moved by a multiple of 256 also
    // shows.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// Results are compared as names so that a failing QCOMPARE prints readable outcomes. "?" covers a
// value outside the four cases.
QString resultName(FetchResult result)
{
    switch (result) {
    case FetchResult::Ok:
        return QStringLiteral("Ok");
    case FetchResult::OutOfMemory:
        return QStringLiteral("OutOfMemory");
    case FetchResult::DownloadFailure:
        return QStringLiteral("DownloadFailure");
    case FetchResult::OtherError:
        return QStringLiteral("OtherError");
    }
    return QStringLiteral("?");
}

NetworkDownloaderOptions optionsWithSilence(int silenceTimeoutMs)
{
    NetworkDownloaderOptions options;
    options.silenceTimeoutMs = silenceTimeoutMs;
    // This must stay the same step that progressFault checks against.
    options.progressStepBytes = step;
    return options;
}

// What is wrong with the progress of a transfer that ended well, or nothing:
// a begin at 0, receiving calls at least a step apart, an end at the size, the
// same total throughout.
QString progressFault(const QList<ProgressCall> &calls, qint64 size, qint64 total)
{
    // Every successful transfer, even an empty one, needs at least a begin call and an end call.
    if (calls.size() < 2)
        return QStringLiteral("%1 progress calls").arg(calls.size());
    // Calls are bounded by begin, end and one receiving call per full step. A mebibyte allows
    // 1048576 / 65536 + 2 = 18 calls, while 1000 bytes allow only the two ends.
    if (calls.size() > size / step + 2)
        return QStringLiteral("%1 progress calls for %2 bytes").arg(calls.size()).arg(size);
    if (calls.first().status != FetchBeginData || calls.first().bytes != 0)
        return QStringLiteral("first call: status %1 at %2 bytes")
            .arg(calls.first().status)
            .arg(calls.first().bytes);
    if (calls.last().status != FetchEndData || calls.last().bytes != size)
        return QStringLiteral("last call: status %1 at %2 bytes")
            .arg(calls.last().status)
            .arg(calls.last().bytes);
    for (qsizetype i = 0; i < calls.size(); ++i) {
        if (calls[i].total != total)
            return QStringLiteral("call %1: total %2, not %3").arg(i).arg(calls[i].total).arg(total);
        if (i == 0 || i == calls.size() - 1)
            continue;
        if (calls[i].status != FetchReceivingData)
            return QStringLiteral("call %1: status %2").arg(i).arg(calls[i].status);
        // Each receiving call must lie a full step past the one before it, the begin at 0
        // included. So the first receiving call may come only at 64 KiB or later.
        if (calls[i].bytes - calls[i - 1].bytes < step)
            return QStringLiteral("call %1: %2 bytes after %3")
                .arg(i)
                .arg(calls[i].bytes)
                .arg(calls[i - 1].bytes);
    }
    // The end reports exactly the size, so this catches a receiving call that counted more bytes
    // than the body held.
    if (calls.last().bytes < calls[calls.size() - 2].bytes)
        return QStringLiteral("the bytes went back at the end");
    return {};
}

QStringList filesIn(const QString &dir)
{
    // Hidden and system entries count too, so any leftover temporary or partial file beside the
    // destination shows up.
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestNetworkDownloader : public QObject {
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> server_;
    // A fresh folder is made in init and removed in cleanup for every test function and data row,
    // so no row sees another's files. The server, by contrast, lives for the whole test case.
    std::unique_ptr<QTemporaryDir> dir_;

    QString destination() const { return dir_->filePath(QStringLiteral("app.img")); }

    // On this thread: the blocking fetch serves the server meanwhile.
    FetchResult fetchHere(
        const FetchRequest &request, QList<ProgressCall> &calls, int silenceTimeoutMs = 10000)
    {
        // Each call builds its own downloader. The callback appends to calls by reference, and
        // calls is the caller's local, which outlives the blocking fetch.
        const auto downloader = createNetworkDownloader(optionsWithSilence(silenceTimeoutMs));
        return downloader->fetch(request, [&calls](qint64 bytes, qint64 total, int status) {
            calls.append({ bytes, total, status });
        });
    }

private slots:
    void initTestCase()
    {
        // One server serves the whole test case. Its routes are registered here, and later tests
        // add /checked and register /silent again.
        server_ = std::make_unique<LoopbackHttpServer>();
        QVERIFY(server_->isListening());
        server_->serve("/small", LoopbackResponse::ok(patternBytes(1000)));
        server_->serve("/mebibyte", LoopbackResponse::ok(patternBytes(mib)));
        server_->serve("/empty", LoopbackResponse::ok({}));
        server_->serve("/chunked", LoopbackResponse::inChunks(patternBytes(300 * kib)));
        // /moved-twice reaches /small through two redirects. /loop redirects to itself, and the
        // failure rows expect it to end as OtherError.
        server_->serve("/moved", LoopbackResponse::redirect("/small"));
        server_->serve("/moved-twice", LoopbackResponse::redirect("/moved"));
        server_->serve("/loop", LoopbackResponse::redirect("/loop"));
        server_->serve("/broken", LoopbackResponse::withStatus(500));
        // /cut counts as a failure only once its body is being taken. /huge is refused from its
        // announced length against a one-mebibyte limit.
        server_->serve("/cut", LoopbackResponse::cutShort(patternBytes(40000), 100000));
        server_->serve("/huge", LoopbackResponse::ok(patternBytes(16 * mib)));
        server_->serve("/silent", LoopbackResponse::silence());
    }

    void cleanupTestCase() { server_.reset(); }

    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
    }

    void cleanup() { dir_.reset(); }

    void downloadsTheWholeBody_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        // Every progress call must carry this total. It is 0 for the chunked route, which
        // announces no length.
        QTest::addColumn<qint64>("total"); // announced
        // In these rows -1 in maxBytes or exactBytes means that limit is not set.
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("exactBytes");
        QTest::addColumn<QByteArray>("earlier"); // an earlier copy under the name, or none

        const QByteArray small = patternBytes(1000);
        const QByteArray chunked = patternBytes(300 * kib);
        QTest::newRow("small") << QByteArray("/small") << small << qint64(1000) << qint64(-1) << qint64(-1)
                               << QByteArray();
        QTest::newRow("one mebibyte") << QByteArray("/mebibyte") << patternBytes(mib) << mib << qint64(-1)
                                      << qint64(-1) << QByteArray();
        QTest::newRow("empty") << QByteArray("/empty") << QByteArray() << qint64(0) << qint64(-1)
                               << qint64(-1) << QByteArray();
        QTest::newRow("chunked, no length")
            << QByteArray("/chunked") << chunked << qint64(0) << qint64(-1) << qint64(-1) << QByteArray();
        QTest::newRow("after two redirects") << QByteArray("/moved-twice") << small << qint64(1000)
                                             << qint64(-1) << qint64(-1) << QByteArray();
        QTest::newRow("exact size") << QByteArray("/small") << small << qint64(1000) << qint64(-1)
                                    << qint64(1000) << QByteArray();
        // Here maxBytes equals the body size and the fetch still succeeds, so the limit is
        // inclusive.
        QTest::newRow("largest allowed")
            << QByteArray("/mebibyte") << patternBytes(mib) << mib << mib << qint64(-1) << QByteArray();
        // With no length announced, only the bytes counted as they arrive can prove the exact
        // size.
        QTest::newRow("chunked, exact size")
            << QByteArray("/chunked") << chunked << qint64(0) << qint64(-1) << 300 * kib << QByteArray();
        QTest::newRow("replaces an earlier copy") << QByteArray("/small") << small << qint64(1000)
                                                  << qint64(-1) << qint64(-1) << QByteArray("earlier copy");
    }

    void downloadsTheWholeBody()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(qint64, total);
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, exactBytes);
        QFETCH(QByteArray, earlier);
        // The earlier copy is written before the fetch, so the row can prove that the new body
        // replaces it.
        if (!earlier.isEmpty())
            writeTestFile(destination(), earlier);

        QList<ProgressCall> calls;
        const FetchResult result = fetchHere(
            { server_->url(QString::fromLatin1(path)), destination(), maxBytes, exactBytes }, calls);

        QCOMPARE(resultName(result), resultName(FetchResult::Ok));
        QCOMPARE(readTestFile(destination()), body);
        // Only the destination may remain, with no temporary or partial file beside it.
        QCOMPARE(filesIn(dir_->path()), QStringList { QStringLiteral("app.img") });
        const QString fault = progressFault(calls, body.size(), total);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void failsAndLeavesTheNameAsItWas_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<qint64>("maxBytes");
        QTest::addColumn<qint64>("exactBytes");
        QTest::addColumn<int>("silenceTimeoutMs");
        QTest::addColumn<int>("expected"); // FetchResult
        QTest::addColumn<bool>("bodyTaken"); // the failure shows only in the body
        QTest::addColumn<bool>("earlier"); // an earlier copy under the name

        const auto url = [this](const char *path) { return server_->url(QString::fromLatin1(path)); };
        // Each case is added twice, with and without an earlier copy, so the 14 cases below make
        // 28 rows.
        const auto add = [](const char *name, const QUrl &url, qint64 maxBytes, qint64 exactBytes,
                             int silenceTimeoutMs, FetchResult expected, bool bodyTaken) {
            for (const bool earlier : { false, true }) {
                QTest::addRow("%s, %s", name, earlier ? "earlier copy" : "no file")
                    << url << maxBytes << exactBytes << silenceTimeoutMs << int(expected) << bodyTaken
                    << earlier;
            }
        };
        const int quiet = 10000;
        // 300 ms of silence is enough to give up on /silent without slowing the suite; every other
        // row allows 10 s.
        const int impatient = 300;
        const FetchResult failure = FetchResult::DownloadFailure;
        const FetchResult other = FetchResult::OtherError;

        add("not found", url("/nothing-here"), -1, -1, quiet, failure, false);
        add("server error", url("/broken"), -1, -1, quiet, failure, false);
        add("body cut short", url("/cut"), -1, -1, quiet, failure, true);
        // The announced cases fail before the body is read, so they expect no progress at all.
        // /small announces 1000 bytes, one off either exact size.
        add("announced over the limit", url("/huge"), mib, -1, quiet, failure, false);
        add("announced over the exact size", url("/small"), -1, 999, quiet, failure, false);
        add("announced under the exact size", url("/small"), -1, 1001, quiet, failure, false);
        // /chunked announces no length, so its 300 KiB breaks a 100 KiB limit or a wrong exact
        // size only while it is received, and progress may already have been reported by then.
        add("received over the limit", url("/chunked"), 100 * kib, -1, quiet, failure, true);
        add("received over the exact size", url("/chunked"), -1, 100 * kib, quiet, failure, true);
        add("received under the exact size", url("/chunked"), -1, 300 * kib + 1, quiet, failure, true);
        // A silent server, a redirect loop, a refused connection and a wrong or unsupported scheme
        // are expected as OtherError, not DownloadFailure.
        add("silent server", url("/silent"), -1, -1, impatient, other, false);
        add("redirect loop", url("/loop"), -1, -1, quiet, other, false);

        QUrl refused = url("/small");
        // The host and path stay the same, but the port is the one closedPort gives.
        refused.setPort(LoopbackHttpServer::closedPort());
        add("connection refused", refused, -1, -1, quiet, other, false);
        // This asks for TLS from a server that speaks plain HTTP.
        add("https to a plain server", server_->url(QStringLiteral("/small"), QStringLiteral("https")), -1,
            -1, quiet, other, false);
        add("unsupported scheme", server_->url(QStringLiteral("/small"), QStringLiteral("ftp")), -1, -1,
            quiet, other, false);
    }

    void failsAndLeavesTheNameAsItWas()
    {
        QFETCH(QUrl, url);
        QFETCH(qint64, maxBytes);
        QFETCH(qint64, exactBytes);
        QFETCH(int, silenceTimeoutMs);
        QFETCH(int, expected);
        QFETCH(bool, bodyTaken);
        QFETCH(bool, earlier);
        const QByteArray earlierCopy = "earlier copy";
        if (earlier)
            writeTestFile(destination(), earlierCopy);

        QList<ProgressCall> calls;
        const FetchResult result
            = fetchHere({ url, destination(), maxBytes, exactBytes }, calls, silenceTimeoutMs);

        QCOMPARE(resultName(result), resultName(FetchResult(expected)));
        // A failure leaves the earlier copy untouched, or, without one, no file at all; the
        // "<missing>" marker stands for an absent file.
        QCOMPARE(readTestFile(destination()), earlier ? earlierCopy : QByteArray("<missing>"));
        QCOMPARE(filesIn(dir_->path()), earlier ? QStringList { QStringLiteral("app.img") } : QStringList());
        // Failures found from the headers alone must come before any progress call. Those found in
        // the body may have reported progress, but never an end.
        if (!bodyTaken)
            QCOMPARE(calls.size(), 0);
        for (const ProgressCall &call : calls)
            QVERIFY(call.status != FetchEndData);
    }

    // What the body is, beyond its length: bytes as the server holds them
    // for every file, no page of text where a binary file was asked for.
    void checksWhatTheBodyIs_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("contentEncoding");
        QTest::addColumn<bool>("binary");
        QTest::addColumn<bool>("kept");

        const QByteArray binary = patternBytes(5000);
        // The gzip rows put ten header bytes before the binary body. The deflate row keeps the
        // plain body, so its header alone must decide.
        const QByteArray gzipped = QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + binary;
        const QByteArray page = "<!DOCTYPE html>\n<html><body>Nie znaleziono</body></html>\n";
        const QByteArray octets = "application/octet-stream";
        const QByteArray html = "text/html; charset=utf-8";
        // For a binary request the encoding must be identity or absent, the type must not be text,
        // and the body must not start like markup. The page served as octets is refused by its
        // markup alone.
        QTest::newRow("binary") << binary << octets << QByteArray() << true << true;
        QTest::newRow("binary, identity said") << binary << octets << QByteArray("identity") << true << true;
        QTest::newRow("binary without a type") << binary << QByteArray() << QByteArray() << true << true;
        QTest::newRow("binary, gzip") << gzipped << octets << QByteArray("gzip") << true << false;
        QTest::newRow("binary, deflate") << binary << octets << QByteArray("deflate") << true << false;
        QTest::newRow("binary served as html") << binary << html << QByteArray() << true << false;
        QTest::newRow("binary served as plain text") << binary << QByteArray("text/plain") << QByteArray() << true
                                                     << false;
        QTest::newRow("page served as octets") << page << octets << QByteArray() << true << false;
        QTest::newRow("page served as html") << page << html << QByteArray() << true << false;
        QTest::newRow("text file as plain text") << QByteArray("006$\n004$\n") << QByteArray("text/plain")
                                                 << QByteArray() << false << true;
        // Its own format decides about a text file; only its bytes are checked here.
        QTest::newRow("text file, page") << page << html << QByteArray() << false << true;
        // The encoding is checked for text files too, so a gzip encoding refuses even a text/plain
        // file.
        QTest::newRow("text file, gzip") << gzipped << QByteArray("text/plain") << QByteArray("gzip") << false
                                         << false;
    }
    void checksWhatTheBodyIs()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, contentEncoding);
        QFETCH(bool, binary);
        QFETCH(bool, kept);
        // Every row registers its own body under the same /checked route before fetching it.
        server_->serve("/checked", LoopbackResponse::typed(body, contentType, contentEncoding));
        const QByteArray earlierCopy = "earlier copy";
        // The earlier copy is written for every row, so a refused body must leave it as it was and
        // a kept one must replace it.
        writeTestFile(destination(), earlierCopy);

        FetchRequest request { server_->url(QStringLiteral("/checked")), destination(), -1, -1 };
        request.binary = binary;
        QList<ProgressCall> calls;
        const FetchResult result = fetchHere(request, calls);

        QCOMPARE(resultName(result), resultName(kept ? FetchResult::Ok : FetchResult::DownloadFailure));
        QCOMPARE(readTestFile(destination()), kept ? body : earlierCopy);
        QCOMPARE(filesIn(dir_->path()), QStringList { QStringLiteral("app.img") });
        if (!kept) {
            for (const ProgressCall &call : calls)
                QVERIFY(call.status != FetchEndData);
        }
    }

    // The announced length alone refuses the body: the server is left with
    // most of it unsent when the client hangs up.
    void refusesAnAnnouncedSizeBeforeTheBody()
    {
        // Earlier rows may already have served /huge, so only the change in the count is compared.
        const int completeBefore = server_->completeResponseCount("/huge");
        QList<ProgressCall> calls;
        const FetchResult result
            = fetchHere({ server_->url(QStringLiteral("/huge")), destination(), mib, -1 }, calls);
        QCOMPARE(resultName(result), resultName(FetchResult::DownloadFailure));
        // The count of complete responses is read only once the server holds no open connection,
        // so it no longer changes after the client hangs up.
        QVERIFY(QTest::qWaitFor([this] { return server_->openConnections() == 0; }, 10000));
        // An unchanged count shows the client hung up before the 16 MiB body was fully sent.
        QCOMPARE(server_->completeResponseCount("/huge"), completeBefore);
        QCOMPARE(calls.size(), 0);
        QVERIFY(!QFile::exists(destination()));
    }

    void unwritableDestination_data()
    {
        QTest::addColumn<QString>("folder"); // within the test's folder
        QTest::addColumn<bool>("folderIsFile");
        QTest::newRow("missing folder") << QStringLiteral("missing") << false;
        QTest::newRow("folder is a file") << QStringLiteral("plain") << true;
    }

    void unwritableDestination()
    {
        QFETCH(QString, folder);
        QFETCH(bool, folderIsFile);
        // A plain file under the folder's name makes the path unusable in a second way.
        if (folderIsFile)
            writeTestFile(dir_->filePath(folder), "not a folder");
        const QString file = dir_->filePath(folder + QStringLiteral("/app.img"));
        // The count is taken before the fetch, so the comparison below shows that no request was
        // sent at all.
        const int requestsBefore = server_->requestCount("/small");

        QList<ProgressCall> calls;
        const FetchResult result = fetchHere({ server_->url(QStringLiteral("/small")), file, -1, -1 }, calls);

        // The test expects an unwritable destination to be reported as OutOfMemory.
        QCOMPARE(resultName(result), resultName(FetchResult::OutOfMemory));
        QVERIFY(!QFile::exists(file));
        QCOMPARE(calls.size(), 0);
        // Nothing is fetched that could not be kept.
        QCOMPARE(server_->requestCount("/small"), requestsBefore);
    }

    // The update's worker is a plain thread without a Qt event loop; two of
    // them fetch at once, each with its own progress on its own thread.
    void fetchesOnThreadsWithoutAnEventLoop()
    {
        // Each job is shared by reference with its thread, which writes result, calls and
        // progressOffThread, then sets done last. The atomic makes Job non-copyable, so the array
        // below is built in place.
        struct Job {
            Job(const char *path, const QString &file, qint64 size, qint64 total)
                : path(path)
                , file(file)
                , body(patternBytes(size))
                , total(total)
            { }
            QByteArray path;
            QString file;
            QByteArray body;
            qint64 total;
            // The result starts as a failure, so a thread whose fetch never returns its result
            // cannot pass.
            FetchResult result = FetchResult::OtherError;
            QList<ProgressCall> calls;
            bool progressOffThread = false;
            std::atomic<bool> done = false;
        };
        // Two kinds of route run at once: one announces its mebibyte, and the other is chunked and
        // announces no total, hence 0.
        Job jobs[2] = {
            { "/mebibyte", dir_->filePath(QStringLiteral("app.img")), mib, mib },
            { "/chunked", dir_->filePath(QStringLiteral("firmware.bin")), 300 * kib, 0 },
        };
        std::vector<std::thread> threads;
        for (Job &job : jobs) {
            const FetchRequest request { server_->url(QString::fromLatin1(job.path)), job.file, -1, -1 };
            // The request is copied into the thread. The job is shared by reference and outlives
            // the thread, which is joined below.
            threads.emplace_back([&job, request] {
                const auto downloader = createNetworkDownloader(optionsWithSilence(10000));
                const std::thread::id self = std::this_thread::get_id();
                job.result = downloader->fetch(request, [&job, self](qint64 bytes, qint64 total, int status) {
                    // Once set, the flag stays set: a single callback on any thread other than the
                    // fetching one fails the check.
                    job.progressOffThread = job.progressOffThread || std::this_thread::get_id() != self;
                    job.calls.append({ bytes, total, status });
                });
                job.done = true;
            });
        }
        // This thread serves the server meanwhile.
        const bool ended = QTest::qWaitFor([&jobs] { return jobs[0].done && jobs[1].done; }, 30000);
        // The threads are joined before QVERIFY can return. A joinable std::thread destroyed on
        // the way out would call std::terminate, and the threads still refer to jobs.
        for (std::thread &thread : threads)
            thread.join();
        QVERIFY(ended);

        for (const Job &job : jobs) {
            QCOMPARE(resultName(job.result), resultName(FetchResult::Ok));
            QCOMPARE(readTestFile(job.file), job.body);
            QVERIFY(!job.progressOffThread);
            const QString fault = progressFault(job.calls, job.body.size(), job.total);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // The program shutting down: a transfer the server keeps silent ends once
    // it is cancelled, long before its 30 s, and leaves no file.
    void cancelledTransferEnds()
    {
        // /silent is registered again, so this test does not rely on the route set in
        // initTestCase.
        server_->serve("/silent", LoopbackResponse::silence());
        std::atomic<bool> cancel = false;
        std::atomic<int> asked = 0;
        FetchRequest request { server_->url(QStringLiteral("/silent")), dir_->filePath(QStringLiteral("version.cnf")),
            -1, -1 };
        // The downloader polls this. It counts the polls and reports whether to cancel.
        request.cancelled = [&] {
            ++asked;
            return cancel.load();
        };
        FetchResult result = FetchResult::Ok;
        std::atomic<bool> done = false;
        std::thread fetcher([&] {
            // This fetch uses default options rather than a short silence limit, so an early end
            // can only come from cancellation.
            result = createNetworkDownloader()->fetch(request, {});
            done = true;
        });
        // Cancel is set only after the downloader has polled at least once, so it is seen during
        // the transfer rather than before it starts.
        QVERIFY(QTest::qWaitFor([&] { return asked.load() > 0; }, 10000));
        cancel = true;
        const bool ended = QTest::qWaitFor([&] { return done.load(); }, 20000);
        // The thread is joined before QVERIFY for the same reason as in the threads test.
        fetcher.join();
        QVERIFY(ended);
        // A cancelled transfer must end as OtherError and leave nothing under its name.
        QCOMPARE(resultName(result), resultName(FetchResult::OtherError));
        QVERIFY(!QFile::exists(request.file));
    }
};

ZEGARNIK_TEST(TestNetworkDownloader);
#include "tst_network_downloader.moc"
