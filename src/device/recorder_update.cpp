/*
 * Streams a file into a recorder memory area in 4096-byte blocks, each staged in pieces and then
 * committed at its address through writeBlock. writeFirmware and writeDiskImage first check the
 * file, then show a progress bar and update it before every block. They either finish the bar with
 * a message or hide it at the first failed block. Every outcome is logged with an activity code.
 * All GUI work goes through the context's onGuiThread, and each function returns true on failure.
 */
#include "device/recorder_update.h"

#include "platform/activity_log.h"
#include "device/device_link.h"
#include "device/recorder_map.h"
#include "platform/main_view.h"
#include "platform/prompter.h"

#include <QFile>

namespace {

enum class BlockResult { Ok, StageFailed, CommitFailed };

// Stages the block in order at offsets 0, 62, ... 4092, which makes 66 pieces of 62 bytes and a
// last piece of 4 (4096 - 4092). The commit at address follows only when every piece was staged,
// so a failed stage never commits a partial block.
BlockResult writeBlock(DeviceLink &link, const QByteArray &block, uint32_t address)
{
    Q_ASSERT(block.size() == int(BlockSize));
    const auto *bytes = reinterpret_cast<const uint8_t *>(block.constData());
    for (uint32_t at = 0; at < BlockSize; at += MaxStageBytes) {
        const int piece = int(std::min<uint32_t>(MaxStageBytes, BlockSize - at));
        if (stageData(link, bytes + at, piece) != LinkResult::Ok)
            return BlockResult::StageFailed;
    }
    return commitAddress(link, address) == LinkResult::Ok ? BlockResult::Ok : BlockResult::CommitFailed;
}

void showFileError(RecorderUpdateContext &c, const QString &text)
{
    c.onGuiThread([&] { c.prompter.show({ text, QStringLiteral("Błąd"), PromptIcon::Error }); });
}

void startProgress(RecorderUpdateContext &c, const QString &text)
{
    c.onGuiThread([&] {
        c.view.appendMessage(text);
        c.view.showProgress(true);
    });
}

void setProgress(RecorderUpdateContext &c, int percent)
{
    c.onGuiThread([&] { c.view.setProgress(percent); });
}

// A write that stopped on a failed exchange leaves no progress bar behind.
void hideProgress(RecorderUpdateContext &c)
{
    c.onGuiThread([&] {
        c.view.setProgress(0);
        c.view.showProgress(false);
    });
}

void finishProgress(RecorderUpdateContext &c, const QString &text)
{
    c.onGuiThread([&] {
        c.view.setProgress(0);
        c.view.showProgress(false);
        c.view.appendMessage(text);
    });
}

} // namespace

bool writeFirmware(DeviceLink &link, const QString &firmwarePath, RecorderUpdateContext &c)
{
    QFile file(firmwarePath);
    if (!file.open(QIODevice::ReadOnly)) {
        c.log.logCode(ActivityFirmwareFileUnreadable);
        return true;
    }
    const qint64 size = file.size();
    // This is only an upper bound: an empty file writes no block and still reports the firmware as
    // updated.
    if (size > qint64(MaxFirmwareSize)) {
        c.log.logCode(ActivityFirmwareFileTooLarge);
        showFileError(c, QStringLiteral("Błąd w pliku"));
        return true;
    }
    startProgress(c, QStringLiteral("Uaktualnianie firmware, nie odłączaj urządzenia..."));
    for (qint64 offset = 0; offset < size; offset += BlockSize) {
        // Percent done before this block; for example, 7 blocks (28672 bytes) at offset 4096 show
        // 14.
        setProgress(c, int(offset * 100 / size));
        QByteArray block = file.read(BlockSize);
        // The last, short read is filled with 0xFF up to a whole block. A 5000-byte file gives a
        // second block of 904 file bytes and 3192 bytes of 0xFF.
        block.append(qsizetype(BlockSize) - block.size(), char(0xFF));
        // Blocks land at FirmwareArea, FirmwareArea + 0x1000 and so on, in file order.
        switch (writeBlock(link, block, FirmwareArea + uint32_t(offset))) {
        case BlockResult::StageFailed:
            c.log.logCode(ActivityFirmwareDataWriteFailed);
            // hideProgress rather than finishProgress: the bar goes away but no success message is
            // added.
            hideProgress(c);
            return true;
        case BlockResult::CommitFailed:
            c.log.logCode(ActivityFirmwareCommitFailed);
            hideProgress(c);
            return true;
        case BlockResult::Ok:
            break;
        }
    }
    finishProgress(c, QStringLiteral("Uaktualniono firmware urządzenia"));
    c.log.logCode(ActivityFirmwareUpdated);
    return false;
}

bool writeDiskImage(DeviceLink &link, const QString &imagePath, RecorderUpdateContext &c)
{
    QFile file(imagePath);
    if (!file.open(QIODevice::ReadOnly)) {
        showFileError(c, QStringLiteral("Błąd w pliku aplikacji"));
        c.log.logCode(ActivityImageFileUnreadable);
        return true;
    }
    if (file.size() != qint64(ImageSize)) {
        c.log.logCode(ActivityImageFileWrongSize);
        showFileError(c, QStringLiteral("Błąd w pliku aplikacji"));
        return true;
    }
    startProgress(c, QStringLiteral("Uaktualnianie aplikacji, nie odłączaj urządzenia..."));
    // 256 blocks of 4096 bytes; at k = 128 the progress reads 50.
    constexpr uint32_t blockCount = ImageSize / BlockSize;
    for (uint32_t k = 0; k < blockCount; ++k) {
        setProgress(c, int(k * 100 / blockCount));
        const QByteArray block = file.read(BlockSize);
        // A file cut short after its size was checked fails like a refused block.
        if (block.size() != qsizetype(BlockSize)
            || writeBlock(link, block, ImageArea + k * BlockSize) != BlockResult::Ok) {
            c.log.logCode(ActivityImageWriteFailed);
            hideProgress(c);
            return true;
        }
    }
    finishProgress(c, QStringLiteral("Uaktualniono aplikację."));
    c.log.logCode(ActivityImageUpdated);
    return false;
}
