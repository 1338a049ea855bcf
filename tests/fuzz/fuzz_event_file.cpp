// events.dat as the program loads it: whatever the file holds, the table takes
// only dated events, saves them back unchanged, and every event of it can be
// found and shown. The simulator's --events-file reads the same file into a
// recorder's memory.

#include "event_years.h"
#include "fuzz_support.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_texts.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The simulator reads its events from a file. One in memory, rewritten for
// each input, spares every run a write to disk (which ext4 flushes when a file
// is cut and written again) and leaves nothing behind; the simulator opens it
// by its name under /proc like any file.
class MemoryFile {
public:
    MemoryFile()
        : m_fd(::memfd_create("events.dat", MFD_CLOEXEC))
        , m_path(QStringLiteral("/proc/self/fd/%1").arg(m_fd))
    {
        FUZZ_CHECK(m_fd >= 0);
    }

    const QString &path() const { return m_path; }

    void write(QByteArrayView bytes)
    {
        FUZZ_CHECK(::ftruncate(m_fd, 0) == 0);
        FUZZ_CHECK(::pwrite(m_fd, bytes.data(), size_t(bytes.size()), 0) == bytes.size());
    }

private:
    int m_fd;
    QString m_path;
};

// A recorder as the simulator makes it, for one input at a time. Its event
// memory is a mebibyte: instead of a copy of it for every input, the slots an
// input wrote are set back from the fresh recorder's.
class FreshRecorder {
public:
    FreshRecorder() { m_memory.detach(); }

    SimulatedRecorder &take()
    {
        m_recorder = m_fresh;
        m_recorder.eventMemory = std::move(m_memory);
        return m_recorder;
    }

    void giveBack()
    {
        const qsizetype written = qsizetype(m_recorder.eventCount()) * qsizetype(sizeof(DeviceRecordBytes));
        m_memory = std::move(m_recorder.eventMemory);
        std::copy_n(m_fresh.eventMemory.constData(), written, m_memory.data());
    }

private:
    const SimulatedRecorder m_fresh;
    QByteArray m_memory = m_fresh.eventMemory;
    SimulatedRecorder m_recorder;
};

} // namespace

size_t eventsOffset(const uint8_t *, size_t)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    Database db;
    decodeEventFile(db, bytes);

    size_t count = 0;
    for (uint32_t y = 0; y < db.years.size(); ++y) {
        for (uint32_t m = 0; m < db.years[y].monthCount(); ++m) {
            const MonthSlot &slot = db.years[y].months[m];
            for (uint32_t i = 0; i < slot.count(); ++i) {
                const EventRecord &event = slot.events[i];
                FUZZ_CHECK(event.year == FirstYear + y && event.month == m + 1);
                const int64_t found = findEvent(db, event);
                FUZZ_CHECK(found >= 0 && found <= int64_t(i));
                FUZZ_CHECK(found == findEventLinear(db, event));
                deviceEventRow(db, event, DeviceEventForm::MonthList);
                deviceEventRow(db, event, DeviceEventForm::Download);
                ++count;
            }
        }
    }
    FUZZ_CHECK(count <= size / EventFileRecordSize);

    // What the table saves, it loads again as the same table.
    const QByteArray saved = encodeEventFile(db);
    FUZZ_CHECK(saved.size() <= qsizetype(count) * EventFileRecordSize);
    Database reloaded;
    decodeEventFile(reloaded, saved);
    FUZZ_CHECK(encodeEventFile(reloaded) == saved);

    static MemoryFile file;
    static FreshRecorder fresh;
    file.write(bytes);
    SimulatedRecorder &recorder = fresh.take();
    QString error;
    std::vector<CardBytes> cards = copyRecorderEvents(file.path(), recorder, error);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(size_t(recorder.eventCount()) <= count);
    fresh.giveBack();
    std::sort(cards.begin(), cards.end());
    FUZZ_CHECK(std::adjacent_find(cards.begin(), cards.end()) == cards.end());
    return 0;
}
