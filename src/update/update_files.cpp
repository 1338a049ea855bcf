/*
 * Describes the three update files and turns them into download requests: the server base comes
 * from ZEGARNIK_UPDATE_URL or the build default, each file's fixed path is appended to it, and its
 * local name is placed in the data directory.
 */
#include "update/update_files.h"

#include "device/recorder_map.h"

#include <QDir>

const UpdateFile VersionFile { "/zgr/pl/update/version.cnf", "version.cnf", 4096, -1, false };
const UpdateFile ImageFile { "/zgr/pl/update/app.bin", "app.img", -1, ImageSize, true };
const UpdateFile FirmwareFile { "/zgr/pl/update/firmware.bin", "firmware.bin", MaxFirmwareSize, -1, true };

QUrl updateServerUrl()
{
    const QString configured = qEnvironmentVariable("ZEGARNIK_UPDATE_URL");
    return QUrl(configured.isEmpty() ? QStringLiteral(ZEGARNIK_UPDATE_URL_DEFAULT) : configured);
}

QUrl updateFileUrl(const QUrl &server, const UpdateFile &file)
{
    QUrl url = server;
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QLatin1String(file.serverPath));
    return url;
}

FetchRequest fetchRequest(const QUrl &server, const UpdateFile &file, const QString &dataDir)
{
    return { updateFileUrl(server, file), QDir(dataDir).filePath(QLatin1String(file.localName)), file.maxBytes,
        file.exactBytes, file.binary };
}
