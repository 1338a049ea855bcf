/*
 * Reads version.cnf line by line while each line looks like a version line: three decimal digits
 * with a '$' somewhere after them. The first such line gives the firmware number, the second the
 * image number, and reading stops at the first other line.
 */
#include "update/version_file.h"

#include "store/data_files.h"

namespace {

constexpr int DigitCount = 3;

bool isDecimalDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

} // namespace

bool isVersionLine(QByteArrayView line)
{
    if (line.size() <= DigitCount)
        return false;
    for (int i = 0; i < DigitCount; ++i) {
        if (!isDecimalDigit(line[i]))
            return false;
    }
    return line.sliced(DigitCount).contains('$');
}

int versionLineNumber(QByteArrayView line)
{
    int number = 0;
    for (int i = 0; i < DigitCount; ++i) {
        const int byte = i < line.size() ? static_cast<unsigned char>(line[i]) : 0;
        // Built digit by digit: "012$" gives 0, then 1, then 12.
        number = number * 10 + (byte - '0');
    }
    return number;
}

VersionFileReading parseVersionFile(const QByteArray &contents)
{
    VersionFileReading reading;
    for (const QByteArray &line : readTextLines(contents)) {
        if (!isVersionLine(line))
            break;
        const int number = versionLineNumber(line);
        // Lines after the second are counted but not stored.
        if (reading.linesRead == 0)
            reading.versions.firmware = number;
        else if (reading.linesRead == 1)
            reading.versions.image = number;
        ++reading.linesRead;
    }
    return reading;
}
