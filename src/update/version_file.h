#pragma once
// version.cnf of the update server: line 1 the firmware's minor version,
// line 2 the disk image's, each three decimal digits followed by a "$"
// somewhere after the first character.

#include <QByteArray>
#include <QByteArrayView>

struct ServerVersions {
    int firmware = 0;
    int image = 0;
};

struct VersionFileReading {
    ServerVersions versions; // a version not read stays 0
    int linesRead = 0; // version lines taken before the reading stopped
};

// Read as the text file is read: lines of at most 127 bytes, the reading
// stopping at the end or at the first line without a "$" or starting with one.
VersionFileReading parseVersionFile(const QByteArray &contents);

// The first three bytes taken as decimal digits, each byte's value minus
// that of '0' (a line shorter than that counts its terminating zero).
int versionLineNumber(QByteArrayView line);
