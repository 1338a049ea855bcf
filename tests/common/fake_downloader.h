#pragma once
// Downloader double: serves files from memory by their server path, or the
// outcome a test sets for that path; everything else is a network error.
// A body of a size the request refuses is a download failure, as in the
// program. Thread-safe: the update calls it from its own thread.

#include "update/downloader.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QMutex>
#include <QSaveFile>
#include <QStringList>

class FakeDownloader final : public Downloader {
public:
    void serve(const QString &serverPath, const QByteArray &body)
    {
        QMutexLocker lock(&m_mutex);
        m_files[serverPath] = { FetchResult::Ok, body };
    }
    void fail(const QString &serverPath, FetchResult result)
    {
        QMutexLocker lock(&m_mutex);
        m_files[serverPath] = { result, QByteArray() };
    }
    // The server paths asked for, in order.
    QStringList requested() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requested;
    }
    QList<FetchRequest> requests() const
    {
        QMutexLocker lock(&m_mutex);
        return m_requests;
    }

    FetchResult fetch(const FetchRequest &request, const FetchProgress &progress) override
    {
        Served served { FetchResult::OtherError, QByteArray() };
        {
            QMutexLocker lock(&m_mutex);
            m_requested.append(request.url.path());
            m_requests.append(request);
            served = m_files.value(request.url.path(), served);
        }
        if (served.result != FetchResult::Ok)
            return served.result;
        const qint64 size = served.body.size();
        if (!fetchSizeAllowed(request, size, true))
            return FetchResult::DownloadFailure;
        if (progress) {
            progress(0, size, FetchBeginData);
            progress(size, size, FetchEndData);
        }
        QSaveFile file(request.file);
        if (!file.open(QIODevice::WriteOnly) || file.write(served.body) != size || !file.commit())
            return FetchResult::OutOfMemory;
        return FetchResult::Ok;
    }

private:
    struct Served {
        FetchResult result;
        QByteArray body;
    };
    mutable QMutex m_mutex;
    QMap<QString, Served> m_files;
    QStringList m_requested;
    QList<FetchRequest> m_requests;
};
