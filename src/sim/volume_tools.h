#pragma once
// The system's own tools on the recorder's FAT volume (a block device), run
// by zegarnik-recorder-usb as a desktop and its automounter would run them.
// Each returns an error text or empty.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

// Runs program to its end (bounded); its standard output goes to output when given.
QString runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr);
bool holdsFatVolume(const QString &device);
// Puts the file in the volume's root (replacing one of that name) and gets it onto the medium.
QString putFile(const QString &device, const QString &name, const QByteArray &bytes);
// As a desktop's automounter mounts a removable FAT drive for the user, but
// without "flush": written data waits in the page cache until something syncs it.
QString mountVolume(const QString &device, const QString &mountPoint, uid_t uid, gid_t gid);
bool isMountPoint(const QString &path);
// As a pulled-out stick leaves it: nothing more is written, the folder goes.
QString unmountLazily(const QString &mountPoint);
