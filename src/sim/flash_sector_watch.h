#pragma once
// One sector of a block device read as the recorder's own flash holds it:
// with O_DIRECT, never from the page cache, so what the computer has not yet
// written out to the device is not there. Used for the sector where the
// drive's readme begins, where the program puts "sdlncrlt".

#include <QByteArray>
#include <QString>
#include <memory>

class FlashSectorWatch {
public:
    FlashSectorWatch() = default;
    ~FlashSectorWatch() { close(); }
    FlashSectorWatch(const FlashSectorWatch &) = delete;
    FlashSectorWatch &operator=(const FlashSectorWatch &) = delete;

    // Opens device and finds the first sector that begins with firstBytes
    // (a sector's worth at most is compared); an error text or empty.
    QString start(const QString &device, const QByteArray &firstBytes);
    void close();
    bool isWatching() const { return m_fd >= 0; }
    // Where the sector lies on the device; -1 before start().
    qint64 offset() const { return m_offset; }
    // Reads the sector from the device now; false also when it cannot be read.
    bool sectorStartsWith(const QByteArray &bytes);

private:
    bool readAt(qint64 offset, int size);

    int m_fd = -1;
    int m_sectorSize = 512;
    qint64 m_offset = -1;
    std::unique_ptr<char, void (*)(void *)> m_buffer { nullptr, nullptr };
    int m_bufferSize = 0;
};
