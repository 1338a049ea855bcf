/*
 * Connects HidPort opens to in-process SimulatedRecorders. open() logs each request and returns a
 * device for the first plugged-in recorder with that vendor and product id. The device hands each
 * write straight to the recorder and queues the replies, and read() returns one of them per call.
 */
#include "sim/simulated_hid_port.h"

#include "sim/simulated_recorder.h"

#include <cstring>
#include <deque>

namespace {

class SimulatedHidDevice final : public HidDevice {
public:
    explicit SimulatedHidDevice(SimulatedRecorder &recorder)
        : m_recorder(recorder)
        , m_bootCount(recorder.bootCount())
    { }

    QString productString() override { return m_recorder.productString; }

    int write(const uint8_t *report, int size) override
    {
        if (gone())
            return -1;
        m_scratch.clear();
        m_recorder.handleOutputReport(report, size, m_scratch);
        m_queue.insert(m_queue.end(), m_scratch.begin(), m_scratch.end());
        return size;
    }

    int read(uint8_t *buffer, int size, int) override
    {
        // Replies already queued are still delivered after the recorder is gone. An empty queue
        // reads 0 bytes, a time-out, until the device is gone.
        if (m_queue.empty())
            return gone() ? -1 : 0;
        const int n = std::min(size, InputReportSize);
        std::memcpy(buffer, m_queue.front().data(), size_t(n));
        m_queue.pop_front();
        return n;
    }

private:
    // The device is gone once the recorder is unplugged or has restarted since this device was
    // opened; it never comes back, and a new open is needed.
    bool gone() const { return m_recorder.unplugged() || m_recorder.bootCount() != m_bootCount; }

    SimulatedRecorder &m_recorder;
    int m_bootCount;
    std::deque<InputReport> m_queue;
    std::vector<InputReport> m_scratch;
};

} // namespace

std::unique_ptr<HidDevice> SimulatedHidPort::open(uint16_t vendorId, uint16_t productId)
{
    openAttempts.append({ vendorId, productId });
    for (SimulatedRecorder *recorder : m_recorders) {
        if (recorder->vendorId == vendorId && recorder->productId == productId && !recorder->unplugged())
            return std::make_unique<SimulatedHidDevice>(*recorder);
    }
    return nullptr;
}
