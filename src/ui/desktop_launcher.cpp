/*
 * Supplies the Launcher that opens a file with the system's program, reporting whether
 * QDesktopServices accepted the request.
 */
#include "ui/desktop_launcher.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopLauncher final : public Launcher {
public:
    bool openFile(const QString &path) override
    {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
};

} // namespace

std::unique_ptr<Launcher> createDesktopLauncher()
{
    return std::make_unique<DesktopLauncher>();
}
