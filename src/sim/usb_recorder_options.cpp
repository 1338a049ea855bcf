/*
 * Adds the stick, mount-as and no-mount options to the simulator's command line and, once the
 * arguments are parsed, fills UsbRecorderOptions from them. It stores the stick's sysfs path made
 * absolute and checked for an authorized file, whether to mount, and the mounting user with that
 * user's uid and gid from the password database. The read step returns the first error text it
 * meets, or empty.
 */
#include "sim/usb_recorder_options.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <pwd.h>
#include <unistd.h>

namespace {

// These names are shared by the option list and the read step, so both use the same spelling.
const QString StickOption = QStringLiteral("stick");
const QString MountAsOption = QStringLiteral("mount-as");
const QString NoMountOption = QStringLiteral("no-mount");

QString currentUser()
{
    const passwd *user = ::getpwuid(::geteuid());
    // With no password entry for the effective uid, the name root is used, and the later getpwnam
    // check still has to find it.
    return user ? QString::fromLocal8Bit(user->pw_name) : QStringLiteral("root");
}

} // namespace

SimulatorOptionsExtension usbRecorderOptions(UsbRecorderOptions &options)
{
    SimulatorOptionsExtension extension;
    extension.about = QStringLiteral(
        "Symulowany rejestrator widziany przez jądro jak prawdziwy. Najpierw jest dyskiem: pendrive\n"
        "--stick zostaje podłączony (authorized=1) i zamontowany tak, jak montuje go pulpit,\n"
        "w /media/UŻYTKOWNIK/ZGR Disk (vfat, bez opcji flush). Słowo \"sdlncrlt\" na początku\n"
        "pliku readme liczy się dopiero, gdy trafi na nośnik (czytany z O_DIRECT); wtedy czas\n"
        "(CLOCK_REALTIME, ms) idzie na standardowe wyjście i do FOLDER/switched-at, pendrive\n"
        "zostaje odłączony, a rejestrator staje się urządzeniem HID przez /dev/uhid. Tryb dysku\n"
        "zapisany przez program znów podłącza pendrive, już z setup.exe. Wejście do bootloadera\n"
        "i wyjście z niego uruchamia rejestrator ponownie: urządzenia HID nie ma przez --restart-ms\n"
        "milisekund; potem bootloader jest urządzeniem HID, a oprogramowanie startuje jako dysk.");
    extension.folderHelp = QStringLiteral("folder plików written/ i switched-at");
    extension.options = {
        QCommandLineOption(StickOption, QStringLiteral("urządzenie USB pendrive'a w sysfs"),
            QStringLiteral("/sys/bus/usb/devices/PORT")),
        QCommandLineOption(MountAsOption,
            QStringLiteral("montowanie dla tego użytkownika (domyślnie bieżący)"),
            QStringLiteral("UŻYTKOWNIK")),
        QCommandLineOption(NoMountOption, QStringLiteral("pendrive podłączony, ale nie zamontowany")),
    };
    // Captures options by reference, so the UsbRecorderOptions passed in must outlive the parse.
    extension.read = [&options](const QCommandLineParser &parser) {
        if (!parser.isSet(StickOption))
            return QStringLiteral("podaj --stick");
        options.stick = QDir(parser.value(StickOption)).absolutePath();
        if (!QFileInfo::exists(options.stick + QStringLiteral("/authorized")))
            return QStringLiteral("%1 nie jest urządzeniem USB (brak authorized)").arg(options.stick);
        // This is checked before any mount field is set; by this point --stick has already been
        // stored.
        if (parser.isSet(MountAsOption) && parser.isSet(NoMountOption))
            return QStringLiteral("--mount-as albo --no-mount, nie oba");
        options.mount = !parser.isSet(NoMountOption);
        // The user is resolved even with --no-mount, so an unknown user fails the parse either
        // way.
        options.mountUser = parser.isSet(MountAsOption) ? parser.value(MountAsOption) : currentUser();
        const passwd *user = ::getpwnam(options.mountUser.toLocal8Bit().constData());
        if (!user)
            return QStringLiteral("nie ma użytkownika %1").arg(options.mountUser);
        // The mount's uid= and gid= options use these, so the volume's files belong to that user
        // and the user's primary group.
        options.uid = user->pw_uid;
        options.gid = user->pw_gid;
        return QString();
    };
    return extension;
}
