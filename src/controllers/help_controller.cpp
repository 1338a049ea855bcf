#include "controllers/help_controller.h"

#include "controllers/user_guide.h"
#include "platform/launcher.h"

#include <QFileInfo>

HelpController::HelpController(Launcher &launcher, const QString &dataDir, QObject *parent)
    : QObject(parent)
    , m_launcher(launcher)
    , m_dataDir(dataDir)
{ }

void HelpController::showHelp()
{
    if (m_helpUnavailable)
        return;
    // A help file put into the data directory wins over the guide; the guide
    // is looked for on each press, so one installed meanwhile is found.
    QString path = m_dataDir + QStringLiteral("/ZGR_Help.chm");
    if (!QFileInfo::exists(path))
        path = userGuideIndex();
    if (path.isEmpty())
        return;
    // With no viewer for the file, later commands do not try again.
    if (!m_launcher.openFile(path))
        m_helpUnavailable = true;
}
