// The program's side of the recorder's input reports: whatever a recorder
// answers, the open, the card and clock registers and a whole download end
// (done, refused or disconnected) without reading or writing out of bounds,
// and the download's count stays within the memory.
//
// The input scripts the recorder: the product that opens and its product
// string, then for each output report the input reports that answer it. A
// control byte starts each input report: its low seven bits the length (at
// most 64 taken), its high bit "another report answers the same output
// report". When the script runs out the recorder is gone.

#include "device/clock_drift.h"
#include "device/connection.h"
#include "device/device_link.h"
#include "device/download.h"
#include "device/recorder_clock.h"
#include "device/recorder_map.h"
#include "device/recorder_session.h"
#include "device/registers.h"
#include "fuzz_support.h"
#include "platform/activity_log.h"
#include "store/event_table.h"

#include <QTemporaryDir>
#include <cstring>
#include <deque>

namespace {

class ScriptedRecorder final : public HidDevice {
public:
    ScriptedRecorder(FuzzInput &script, QString product)
        : m_script(script)
        , m_product(std::move(product))
    { }

    QString productString() override { return m_product; }

    int write(const uint8_t *report, int size) override
    {
        FUZZ_CHECK(size == OutputReportSize && report[0] == 0x00);
        FUZZ_CHECK(report[1] == StageFrame || report[1] == CommitFrame || report[1] == ReadFrame);
        if (m_script.atEnd())
            return -1;
        for (bool more = true; more && !m_script.atEnd();) {
            const uint8_t control = m_script.byte();
            more = control & 0x80;
            m_queued.push_back(m_script.bytes(std::min(control & 0x7F, InputReportSize)));
        }
        return size;
    }

    int read(uint8_t *buffer, int size, int timeoutMs) override
    {
        FUZZ_CHECK(size >= InputReportSize && timeoutMs >= 0);
        if (m_queued.empty())
            return m_script.atEnd() ? -1 : 0;
        const QByteArray report = m_queued.front();
        m_queued.pop_front();
        std::memcpy(buffer, report.constData(), size_t(report.size()));
        return int(report.size());
    }

private:
    FuzzInput &m_script;
    QString m_product;
    std::deque<QByteArray> m_queued;
};

class ScriptedPort final : public HidPort {
public:
    ScriptedPort(FuzzInput &script, uint8_t openingProduct, QString product)
        : m_script(script)
        , m_openingProduct(openingProduct)
        , m_product(std::move(product))
    { }
    std::unique_ptr<HidDevice> open(uint16_t vendorId, uint16_t productId) override
    {
        FUZZ_CHECK(vendorId == RecorderVendorId);
        if (m_openingProduct >= RecorderProductIds.size() || RecorderProductIds[m_openingProduct] != productId)
            return nullptr;
        return std::make_unique<ScriptedRecorder>(m_script, m_product);
    }

private:
    FuzzInput &m_script;
    size_t m_openingProduct;
    QString m_product;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The log's folder has no Log directory: its lines are lost, as when it was removed.
    static QTemporaryDir logDir;
    static ActivityLog log(logDir.path());

    FuzzInput script(data, size);
    const uint8_t flags = script.byte();
    const QString product = QString::fromUtf8(script.piece8());
    ScriptedPort port(script, flags % 11, product);
    const std::shared_ptr<DeviceLink> link = openDeviceLink(port);
    if (!link->device)
        return 0;
    FUZZ_CHECK(link->productString == product);
    connectedStatusText(*link);

    RecorderSession session;
    SilentMainView view;
    attachConnection(session, view, link);
    CardBytes card {};
    if (flags & 0x10)
        takeCardNumber(*link, card);
    if (flags & 0x20) {
        // The clock block as the recorder gave it: any bytes, a date or nothing.
        const QDateTime now(QDate(2024, 3, 12), QTime(8, 30, 5));
        if (const std::optional<QDateTime> reading = readRecorderClock(*link)) {
            FUZZ_CHECK(reading->isValid());
            FUZZ_CHECK(clockDriftLine(clockDriftSeconds(*reading, now)).startsWith(u"Zegar urządzenia"));
        }
        sendRecorderClock(*link, now);
    }

    Database db;
    SilentPrompter prompter;
    DownloadContext download { db, session, view, prompter, log };
    download.chunksPerGuiCall = 1 + (flags >> 6) * 5;
    const DownloadResult result = downloadEvents(download);
    FUZZ_CHECK(result.outcome == DownloadOutcome::Finished || result.outcome == DownloadOutcome::ReadError);
    FUZZ_CHECK(result.recordCount <= EventAreaSize / DeviceRecordSize);
    uint32_t tableEvents = 0;
    forEachEvent(db, [&](const EventRecord &) { ++tableEvents; });
    FUZZ_CHECK(tableEvents <= result.newEventCount);
    if (result.outcome == DownloadOutcome::ReadError)
        FUZZ_CHECK(!session.connectedLink);
    else
        FUZZ_CHECK(session.connectedLink == link);
    return 0;
}
