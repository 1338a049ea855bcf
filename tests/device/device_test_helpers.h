#pragma once
// Small helpers shared by the device tests.

#include "device/recorder_map.h"

#include <QByteArray>
#include <QString>
#include <initializer_list>

// An output report from its leading bytes, zero-filled to 65 bytes.
inline QByteArray outputReport(std::initializer_list<int> leading)
{
    QByteArray report(OutputReportSize, '\0');
    int i = 0;
    for (int byte : leading)
        report[i++] = char(byte);
    return report;
}

inline QByteArray bytesOf(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes.append(char(v));
    return bytes;
}
