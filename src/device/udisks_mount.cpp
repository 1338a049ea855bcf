/*
 * Mounts a volume found by its label through UDisks2 and hands back a TemporaryMount that unmounts
 * it when destroyed. mountLabelledVolume first checks udev's by-label link. It then asks the
 * UDisks2 manager to resolve the label to a block object and calls Mount on that object's
 * filesystem interface. Each failure after the link check sets problem to a Polish message.
 * serviceMissing chooses between an install hint and the service's own error.
 */
#include "device/udisks_mount.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QFileInfo>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.UDisks2");
const QString ManagerPath = QStringLiteral("/org/freedesktop/UDisks2/Manager");
const QString ManagerInterface = QStringLiteral("org.freedesktop.UDisks2.Manager");
const QString FilesystemInterface = QStringLiteral("org.freedesktop.UDisks2.Filesystem");

// udev escapes the characters a path cannot hold well, the space among them.
QString labelLink(const QString &label)
{
    QString escaped;
    for (const QChar c : label) {
        // Other characters become \x and two lowercase hex digits; the label "REC 1" gives
        // /dev/disk/by-label/REC\x201.
        if (c.isLetterOrNumber() || QStringLiteral("#+-.:=@_").contains(c) || c.unicode() > 0x7f)
            escaped += c;
        else
            escaped += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("/dev/disk/by-label/") + escaped;
}

QString missingService(const QString &label)
{
    return QStringLiteral(
        "Dysk rejestratora „%1” nie jest zamontowany, a usługa UDisks2 nie odpowiada. Zainstaluj "
        "pakiet udisks2 (apt install udisks2) albo zamontuj dysk samodzielnie i spróbuj ponownie.")
        .arg(label);
}

QString mountFailed(const QString &label, const QDBusError &error)
{
    return QStringLiteral("Nie udało się zamontować dysku rejestratora „%1”: %2").arg(label, error.message());
}

bool serviceMissing(const QDBusError &error)
{
    // Errors that mean the service or its method cannot be reached get the install hint. Any other
    // error is the service's refusal and is shown with its message.
    switch (error.type()) {
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
    case QDBusError::NoReply:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownMethod:
        return true;
    default:
        return false;
    }
}

class UdisksMount final : public TemporaryMount {
public:
    UdisksMount(const QString &object, const QString &root)
        : m_object(object)
        , m_root(root)
    { }
    ~UdisksMount() override
    {
        // The recorder may have left the bus already: then there is nothing to undo.
        QDBusMessage call
            = QDBusMessage::createMethodCall(Service, m_object, FilesystemInterface, QStringLiteral("Unmount"));
        // Unmount gets an empty options map, and its reply, including any error, is ignored.
        call << QVariantMap();
        QDBusConnection::systemBus().call(call);
    }
    QString root() const override { return m_root; }

private:
    QString m_object;
    QString m_root;
};

} // namespace

std::unique_ptr<TemporaryMount> mountLabelledVolume(const QString &label, QString &problem)
{
    // Cleared first, so a null return with an empty problem always means no volume with this label
    // was found.
    problem.clear();
    // Nothing plugged in: no need to bother the system bus.
    if (!QFileInfo::exists(labelLink(label)))
        return nullptr;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        problem = missingService(label);
        return nullptr;
    }
    QDBusMessage resolve
        = QDBusMessage::createMethodCall(Service, ManagerPath, ManagerInterface, QStringLiteral("ResolveDevice"));
    // ResolveDevice takes a device spec, here only the label, plus an empty options map, and
    // answers with the matching block objects.
    resolve << QVariantMap { { QStringLiteral("label"), label } } << QVariantMap();
    const QDBusReply<QList<QDBusObjectPath>> devices = bus.call(resolve);
    if (!devices.isValid()) {
        problem = serviceMissing(devices.error()) ? missingService(label) : mountFailed(label, devices.error());
        return nullptr;
    }
    if (devices.value().isEmpty())
        return nullptr; // gone meanwhile
    // When several objects match, the first one is mounted.
    const QString object = devices.value().constFirst().path();
    QDBusMessage mount = QDBusMessage::createMethodCall(Service, object, FilesystemInterface, QStringLiteral("Mount"));
    mount << QVariantMap();
    // Waits up to 60000 ms for the reply, whose string is the mount point kept as root.
    const QDBusReply<QString> root = bus.call(mount, QDBus::Block, 60000);
    if (!root.isValid()) {
        problem = mountFailed(label, root.error());
        return nullptr;
    }
    return std::make_unique<UdisksMount>(object, root.value());
}
