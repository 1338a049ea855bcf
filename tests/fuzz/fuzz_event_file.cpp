// events.dat as the program loads it: whatever the file holds, the table takes
// only dated events, saves them back unchanged, and every event of it can be
// found and shown. The simulator's --events-file reads the same file into a
// recorder's memory.

#include "fuzz_support.h"
#include "sim/simulated_recorder.h"
#include "sim/simulator_options.h"
#include "store/event_file.h"
#include "store/event_table.h"
#include "store/event_texts.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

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

    static QTemporaryDir folder;
    static const SimulatedRecorder fresh;
    const QString path = folder.filePath(QStringLiteral("events.dat"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes.toByteArray()) == qint64(size));
    file.close();
    SimulatedRecorder recorder = fresh;
    QString error;
    std::vector<CardBytes> cards = copyRecorderEvents(path, recorder, error);
    FUZZ_CHECK(error.isEmpty());
    FUZZ_CHECK(size_t(recorder.eventCount()) <= count);
    std::sort(cards.begin(), cards.end());
    FUZZ_CHECK(std::adjacent_find(cards.begin(), cards.end()) == cards.end());
    return 0;
}
