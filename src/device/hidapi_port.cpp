/*
 * Wraps a hidapi handle in a HidDevice that closes the handle on destruction. HidapiPort::open
 * returns null when hid_open finds no device.
 */
#include "device/hidapi_port.h"

#include <hidapi.h>

namespace {

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device *handle)
        : m_handle(handle)
    { }
    ~HidapiDevice() override { hid_close(m_handle); }

    QString productString() override
    {
        wchar_t buffer[128] = {};
        if (hid_get_product_string(m_handle, buffer, 128) != 0)
            return QString();
        // The last element is zeroed so that the conversion ends inside the buffer even when the
        // string fills all 128 places.
        buffer[127] = 0;
        return QString::fromWCharArray(buffer);
    }
    int write(const uint8_t *report, int size) override { return hid_write(m_handle, report, size_t(size)); }
    int read(uint8_t *buffer, int size, int timeoutMs) override
    {
        return hid_read_timeout(m_handle, buffer, size_t(size), timeoutMs);
    }

private:
    hid_device *m_handle;
};

} // namespace

std::unique_ptr<HidDevice> HidapiPort::open(uint16_t vendorId, uint16_t productId)
{
    hid_device *handle = hid_open(vendorId, productId, nullptr);
    if (!handle)
        return nullptr;
    return std::make_unique<HidapiDevice>(handle);
}
