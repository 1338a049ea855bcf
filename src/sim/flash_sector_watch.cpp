#include "sim/flash_sector_watch.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Read at a time while looking for the readme; the drive is small.
constexpr int ScanChunk = 64 * 1024;
// O_DIRECT wants the buffer aligned to the device's block; a page covers every block size.
constexpr size_t BufferAlignment = 4096;

} // namespace

QString FlashSectorWatch::start(const QString &device, const QByteArray &firstBytes)
{
    close();
    m_fd = ::open(device.toLocal8Bit().constData(), O_RDONLY | O_DIRECT | O_CLOEXEC);
    if (m_fd < 0)
        return QStringLiteral("%1 (O_DIRECT): %2").arg(device, QString::fromLocal8Bit(std::strerror(errno)));
    int sectorSize = 0;
    // A regular file (an image in a test) has no logical block size of its own.
    if (::ioctl(m_fd, BLKSSZGET, &sectorSize) == 0 && sectorSize > 0)
        m_sectorSize = sectorSize;
    m_bufferSize = std::max(ScanChunk, m_sectorSize);
    m_buffer = { static_cast<char *>(std::aligned_alloc(BufferAlignment, size_t(m_bufferSize))), std::free };
    const QByteArray wanted = firstBytes.left(m_sectorSize);
    const off_t size = ::lseek(m_fd, 0, SEEK_END);
    if (wanted.isEmpty() || !m_buffer || size <= 0) {
        close();
        return QStringLiteral("%1: nie można przeszukać").arg(device);
    }
    for (qint64 chunk = 0; chunk < size; chunk += m_bufferSize) {
        const int length = int(std::min<qint64>(m_bufferSize, size - chunk));
        if (!readAt(chunk, length))
            break;
        for (int at = 0; at + wanted.size() <= length; at += m_sectorSize) {
            if (std::memcmp(m_buffer.get() + at, wanted.constData(), size_t(wanted.size())) == 0) {
                m_offset = chunk + at;
                return QString();
            }
        }
    }
    close();
    return QStringLiteral("%1: nie ma sektora zaczynającego się od %2")
        .arg(device, QString::fromLatin1(wanted.left(16).toHex(' ')));
}

void FlashSectorWatch::close()
{
    if (m_fd >= 0)
        ::close(std::exchange(m_fd, -1));
    m_offset = -1;
}

bool FlashSectorWatch::readAt(qint64 offset, int size)
{
    // A short read happens only at the end, and O_DIRECT reads whole sectors.
    const int aligned = (size + m_sectorSize - 1) / m_sectorSize * m_sectorSize;
    for (;;) {
        const ssize_t got = ::pread(m_fd, m_buffer.get(), size_t(aligned), off_t(offset));
        if (got < 0 && errno == EINTR)
            continue;
        return got >= size;
    }
}

bool FlashSectorWatch::sectorStartsWith(const QByteArray &bytes)
{
    if (m_fd < 0 || bytes.size() > m_sectorSize || !readAt(m_offset, m_sectorSize))
        return false;
    return std::memcmp(m_buffer.get(), bytes.constData(), size_t(bytes.size())) == 0;
}
