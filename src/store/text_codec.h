#pragma once
// Windows-1250, the code page of users.txt, company.txt and the activity log
// on every platform, so the files move between machines unchanged.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Characters the code page cannot hold become '?'.
QByteArray toWindows1250(const QString &text);
QString fromWindows1250(QByteArrayView bytes);
