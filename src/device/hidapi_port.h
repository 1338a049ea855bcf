#pragma once
// The real recorder through hidapi (hidraw).

#include "device/hid_port.h"

class HidapiPort final : public HidPort {
public:
    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override;
};
