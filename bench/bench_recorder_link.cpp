// One exchange with a recorder as the program reaches it (createHidPort:
// hidapi, or the socket simulator with ZEGARNIK_SIMULATOR): the download's
// chunk read, 48 bytes of event memory, timed over many. The system test runs
// it in its guest against the kernel's hidraw and against the socket, so the
// two transports are measured on the same machine. Without a recorder it says
// so and measures nothing.
//   bench_recorder_link [LABEL] [EXCHANGES]

#include "device/connection.h"
#include "device/device_link.h"
#include "device/hid_port.h"
#include "device/recorder_map.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QByteArray label = args.size() > 1 ? args[1].toUtf8() : QByteArray("link");
    const int exchanges = args.size() > 2 ? qMax(1, args[2].toInt()) : 2000;

    const auto port = createHidPort();
    const auto link = openDeviceLink(*port);
    if (!link->device) {
        std::printf("recorder_exchange_%s: no recorder, nothing measured\n", label.constData());
        return 0;
    }
    uint8_t chunk[49];
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < exchanges; ++i) {
        if (readMemory(*link, EventArea + uint32_t(i % 1000) * 48, 48, chunk) != LinkResult::Ok) {
            std::printf("recorder_exchange_%s: exchange %d failed\n", label.constData(), i);
            return 1;
        }
    }
    const double us = double(timer.nsecsElapsed()) / 1000.0 / exchanges;
    std::printf("recorder_exchange_%s: %.0f us\n", label.constData(), us);
    return 0;
}
