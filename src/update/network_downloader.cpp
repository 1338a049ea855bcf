#include "update/network_downloader.h"

#include "update/response_checks.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <optional>

namespace {

// How soon a cancelled transfer notices it.
constexpr int CancelCheckMs = 100;

// How much of a body's start is kept to tell a page from a binary.
constexpr qsizetype MarkupLookahead = 64;

// One fetch from the request to the committed file. Everything it makes lives
// on the calling thread and ends with it.
class Transfer {
public:
    Transfer(
        const NetworkDownloaderOptions &options, const FetchRequest &request, const FetchProgress &progress)
        : options_(options)
        , request_(request)
        , progress_(progress)
    { }

    FetchResult run()
    {
        if (!isHttp(request_.url))
            return FetchResult::OtherError;

        // The body goes into a file beside the final one that takes its name
        // only on commit, so an earlier copy survives any failure and no
        // partial body ever carries the final name. Opening it first also
        // spares a download that could not be kept anyway.
        file_.setFileName(request_.file);
        if (!file_.open(QIODevice::WriteOnly))
            return FetchResult::OutOfMemory;

        // Redirects are followed here, each by a reply of its own: Qt's own
        // following may show the new response with headers of the old one,
        // and a stale length would refuse a good body.
        QNetworkAccessManager manager;
        manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        QUrl url = request_.url;
        for (int redirects = 0;; ++redirects) {
            std::unique_ptr<QNetworkReply> reply(manager.get(networkRequest(url)));
            reply_ = reply.get();
            QEventLoop loop;
            QObject::connect(reply_, &QNetworkReply::metaDataChanged, &loop, [this] { takeHeaders(); });
            QObject::connect(reply_, &QNetworkReply::readyRead, &loop, [this] { takeBody(); });
            QObject::connect(reply_, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            QTimer cancelCheck;
            if (request_.cancelled) {
                QObject::connect(&cancelCheck, &QTimer::timeout, &loop, [this] {
                    if (request_.cancelled())
                        refuse(FetchResult::OtherError);
                });
                cancelCheck.start(CancelCheckMs);
            }
            if (!reply_->isFinished())
                loop.exec();

            const QUrl next = redirectTarget();
            if (next.isEmpty())
                return conclude();
            // A redirect that leaves http, or goes from https down to plain
            // http, would give up what the address promised.
            if (redirects >= options_.maxRedirects || !isHttp(next)
                || (url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")))
                return FetchResult::OtherError;
            url = next;
        }
    }

private:
    static bool isHttpError(int status) { return status >= 400; }

    static bool isHttp(const QUrl &url)
    {
        return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
    }

    QNetworkRequest networkRequest(const QUrl &url) const
    {
        QNetworkRequest request(url);
        request.setTransferTimeout(options_.silenceTimeoutMs);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // Asked for nothing else, Qt would ask for a compressed body and
        // inflate it, and the announced length would no longer be the
        // length of the file.
        request.setRawHeader("Accept-Encoding", "identity");
        return request;
    }

    // Where a finished redirect response points, resolved; empty for any
    // other reply.
    QUrl redirectTarget() const
    {
        if (refused_ || accepted_ || reply_->error() != QNetworkReply::NoError)
            return {};
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply_->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        if (status < 300 || status >= 400 || target.isEmpty())
            return {};
        return reply_->url().resolved(target);
    }

    void takeHeaders()
    {
        if (accepted_ || refused_)
            return;
        const QVariant statusValue = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!statusValue.isValid())
            return;
        const int status = statusValue.toInt();
        // The error's own body is left to Qt, which ends such a reply with
        // an error once it has arrived; aborting as well would report twice.
        if (isHttpError(status)) {
            refused_ = FetchResult::DownloadFailure;
            return;
        }
        // A redirect is followed once it has finished; anything but success
        // is never written to the file.
        if (status < 200 || status >= 300)
            return;

        // We asked for identity; a server that encodes all the same is not
        // trusted to decode for, and its lengths count bytes the recorder
        // would never be given.
        if (!isIdentityEncoding(reply_->rawHeader("Content-Encoding"))) {
            refuse(FetchResult::DownloadFailure);
            return;
        }
        if (request_.binary && isTextMediaType(reply_->rawHeader("Content-Type"))) {
            refuse(FetchResult::DownloadFailure);
            return;
        }

        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        announced_ = length.isValid() ? length.toLongLong() : -1;
        // The announced length is the whole body: a body of any other length
        // fails, so a refused length needs no byte of the body.
        if (announced_ >= 0 && !fetchSizeAllowed(request_, announced_, true)) {
            refuse(FetchResult::DownloadFailure);
            return;
        }
        accepted_ = true;
        notify(FetchBeginData);
    }

    void takeBody()
    {
        if (!accepted_ || refused_)
            return;
        const QByteArray bytes = reply_->readAll();
        if (bytes.isEmpty())
            return;
        if (request_.binary && head_.size() < MarkupLookahead)
            head_ += bytes.first(qMin(bytes.size(), MarkupLookahead - head_.size()));
        received_ += bytes.size();
        if (!fetchSizeAllowed(request_, received_, false) || (announced_ >= 0 && received_ > announced_)) {
            refuse(FetchResult::DownloadFailure);
            return;
        }
        if (file_.write(bytes) != bytes.size()) {
            refuse(FetchResult::OutOfMemory);
            return;
        }
        if (received_ - reported_ >= options_.progressStepBytes) {
            reported_ = received_;
            notify(FetchReceivingData);
        }
    }

    FetchResult conclude()
    {
        if (refused_)
            return *refused_;
        const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (isHttpError(status))
            return FetchResult::DownloadFailure;
        if (reply_->error() != QNetworkReply::NoError) {
            // Closed by the server after a good response began: the body
            // was cut short, which is the server's fault, not the network's.
            if (accepted_ && reply_->error() == QNetworkReply::RemoteHostClosedError)
                return FetchResult::DownloadFailure;
            return FetchResult::OtherError;
        }
        takeHeaders();
        if (!accepted_)
            return refused_.value_or(FetchResult::OtherError);
        takeBody();
        if (refused_)
            return *refused_;
        if (announced_ >= 0 && received_ != announced_)
            return FetchResult::DownloadFailure;
        if (!fetchSizeAllowed(request_, received_, true))
            return FetchResult::DownloadFailure;
        // Whatever its Content-Type said, a page is a page.
        if (request_.binary && startsLikeMarkup(head_))
            return FetchResult::DownloadFailure;
        if (!file_.commit())
            return FetchResult::OutOfMemory;
        notify(FetchEndData);
        return FetchResult::Ok;
    }

    // The first reason to stop is the one reported; aborting makes the reply
    // finish at once, with an error of its own that no longer counts.
    void refuse(FetchResult result)
    {
        if (!refused_)
            refused_ = result;
        reply_->abort();
    }

    void notify(int status)
    {
        if (progress_)
            progress_(received_, announced_ > 0 ? announced_ : 0, status);
    }

    const NetworkDownloaderOptions &options_;
    const FetchRequest &request_;
    const FetchProgress &progress_;
    QSaveFile file_;
    QNetworkReply *reply_ = nullptr;
    std::optional<FetchResult> refused_;
    bool accepted_ = false; // a success status arrived with an allowed length, encoding and type
    qint64 announced_ = -1;
    qint64 received_ = 0;
    qint64 reported_ = 0;
    QByteArray head_; // the body's first bytes, enough to tell a page from a binary
};

class NetworkDownloader final : public Downloader {
public:
    explicit NetworkDownloader(const NetworkDownloaderOptions &options)
        : options_(options)
    { }

    FetchResult fetch(const FetchRequest &request, const FetchProgress &progress) override
    {
        return Transfer(options_, request, progress).run();
    }

private:
    const NetworkDownloaderOptions options_;
};

} // namespace

std::unique_ptr<Downloader> createNetworkDownloader(const NetworkDownloaderOptions &options)
{
    return std::make_unique<NetworkDownloader>(options);
}
