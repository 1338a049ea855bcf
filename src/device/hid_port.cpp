/*
 * Chooses the HidPort backend. A port set with setHidPortForTesting comes first, then the
 * simulator's socket when ZEGARNIK_SIMULATOR is set, otherwise hidapi.
 */
#include "device/hid_port.h"

#include "device/hidapi_port.h"
#include "device/socket_hid_port.h"

#include <QAtomicPointer>

namespace {

QAtomicPointer<HidPort> portForTesting;

// Forwards to the test port without owning it, so the test must keep that port alive while
// forwarding ports are in use.
class ForwardingPort final : public HidPort {
public:
    explicit ForwardingPort(HidPort *target)
        : m_target(target)
    { }
    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override
    {
        return m_target->open(vendorId, productId);
    }

private:
    HidPort *m_target;
};

} // namespace

std::unique_ptr<HidPort> createHidPort()
{
    if (HidPort *port = portForTesting.loadAcquire())
        return std::make_unique<ForwardingPort>(port);
    const QString folder = qEnvironmentVariable("ZEGARNIK_SIMULATOR");
    if (!folder.isEmpty())
        return std::make_unique<SocketHidPort>(folder);
    return std::make_unique<HidapiPort>();
}

void setHidPortForTesting(HidPort *port)
{
    portForTesting.storeRelease(port);
}
