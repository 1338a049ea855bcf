#pragma once
// The update server's three files and where they land. ZEGARNIK_UPDATE_URL
// (default: the build's ZEGARNIK_UPDATE_URL) is the server's base address,
// http:// or https://; the fixed paths are appended to it.

#include "update/downloader.h"

#include <QString>
#include <QUrl>

struct UpdateFile {
    const char *serverPath;
    const char *localName;
    qint64 maxBytes;
    qint64 exactBytes;
    bool binary; // see FetchRequest::binary
};

extern const UpdateFile VersionFile; // at most 4 KiB
extern const UpdateFile ImageFile; // exactly 1 MiB
extern const UpdateFile FirmwareFile; // at most 28672 bytes

QUrl updateServerUrl();
QUrl updateFileUrl(const QUrl &server, const UpdateFile &file);
FetchRequest fetchRequest(const QUrl &server, const UpdateFile &file, const QString &dataDir);
