#pragma once
// Opening a file with the program the system associates with it (the help
// file, the recorder's installer). The program uses QDesktopServices (in the
// GUI library, ui/desktop_launcher.h); tests record the calls.

#include <QString>

class Launcher {
public:
    virtual ~Launcher() = default;
    // True when the system accepted the file; the program does not wait for it.
    virtual bool openFile(const QString &path) = 0;
};
