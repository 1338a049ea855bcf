#include "controllers/help_controller.h"

#include "platform/launcher.h"

#include <QFileInfo>

HelpController::HelpController(Launcher &launcher, const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_launcher(launcher)
    , m_dataDir(dataDir)
{ }

void HelpController::showHelp()
{
    const QString path = m_dataDir + QStringLiteral("/ZGR_Help.chm");
    if (m_helpUnavailable || !QFileInfo::exists(path))
        return;
    // With no viewer for the help file, later commands do not try again.
    if (!m_launcher.openFile(path))
        m_helpUnavailable = true;
}
