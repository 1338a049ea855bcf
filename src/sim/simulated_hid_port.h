#pragma once
// In-process HID port over one or more SimulatedRecorders: a write is handled
// at once and its replies wait in a queue, so a recorder that stops answering
// gives an immediate time-out rather than a real wait.

#include "device/hid_port.h"

#include <QList>

class SimulatedRecorder;

class SimulatedHidPort final : public HidPort {
public:
    SimulatedHidPort() = default;
    explicit SimulatedHidPort(SimulatedRecorder &recorder) { add(recorder); }
    void add(SimulatedRecorder &recorder) { m_recorders.append(&recorder); }

    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override;

    // Every (vendor, product) pair asked for, in order.
    QList<QPair<uint16_t, uint16_t>> openAttempts;

private:
    QList<SimulatedRecorder *> m_recorders;
};
