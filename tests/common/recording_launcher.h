#pragma once
// Launcher double: records the files it was asked to open and answers as told.

#include "platform/launcher.h"

#include <QStringList>

class RecordingLauncher final : public Launcher {
public:
    bool succeed = true;
    QStringList opened;
    bool openFile(const QString &path) override
    {
        opened.append(path);
        return succeed;
    }
};
