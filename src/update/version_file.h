#pragma once
// version.cnf of the update server: line 1 the firmware's minor version,
// line 2 the disk image's, each three decimal digits followed, somewhere
// after them, by a "$".

#include <QByteArray>
#include <QByteArrayView>

struct ServerVersions {
    int firmware = 0;
    int image = 0;
};

struct VersionFileReading {
    ServerVersions versions; // a version not read stays 0
    int linesRead = 0; // version lines taken before the reading stopped

    // Only a file whose first two lines are both version lines says what the
    // server offers: anything else (an error page answered with success, a
    // file cut short) must not offer an update, not even to a recorder that
    // runs its bootloader and would take the firmware whatever line 1 says.
    bool accepted() const { return linesRead >= 2; }
};

// Read as the text file is read: lines of at most 127 bytes, the reading
// stopping at the end or at the first line that is not a version line.
VersionFileReading parseVersionFile(const QByteArray &contents);

// True for three decimal digits with a "$" somewhere after them.
bool isVersionLine(QByteArrayView line);

// The first three bytes taken as decimal digits, each byte's value minus
// that of '0' (a line shorter than that counts its terminating zero).
int versionLineNumber(QByteArrayView line);
