#include "update/version_file.h"

#include "store/data_files.h"

int versionLineNumber(QByteArrayView line)
{
    int number = 0;
    for (int i = 0; i < 3; ++i) {
        const int byte = i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
        number = number * 10 + (byte - '0');
    }
    return number;
}

VersionFileReading parseVersionFile(const QByteArray &contents)
{
    VersionFileReading reading;
    for (const QByteArray &line : readTextLines(contents)) {
        if (line.indexOf('$') <= 0)
            break;
        const int number = versionLineNumber(line);
        if (reading.linesRead == 0)
            reading.versions.firmware = number;
        else if (reading.linesRead == 1)
            reading.versions.image = number;
        ++reading.linesRead;
    }
    return reading;
}
