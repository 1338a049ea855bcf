/*
 * Turns lines read from a file descriptor into recorder commands and writes one answer line for
 * each. readAvailable buffers what it reads and cuts it at newlines. It passes each non-blank line
 * to execute, and answer writes the returned text back. The only command recognised is "karta"
 * followed by ten hex digits, which presents that card to the recorder.
 */
#include "sim/simulator_console.h"

#include "sim/simulated_recorder.h"

#include <QRegularExpression>
#include <cerrno>
#include <unistd.h>

namespace {

// A line that long without an end is no command; dropping it keeps memory bounded.
constexpr qsizetype MaxLineLength = 1024;

} // namespace

SimulatorConsole::SimulatorConsole(SimulatedRecorder &recorder, int inputFd, int answerFd)
    : m_recorder(recorder)
    , m_inputFd(inputFd)
    , m_answerFd(answerFd)
{ }

bool SimulatorConsole::readAvailable()
{
    char buffer[4096];
    // One read per call, because the descriptor stays blocking; a second read could hang until
    // more is typed.
    const ssize_t got = ::read(m_inputFd, buffer, sizeof buffer);
    // An interrupted or empty non-blocking read is not the end, so the caller keeps watching.
    if (got < 0 && (errno == EINTR || errno == EAGAIN))
        return true;
    // Zero is end of input, and any other read error is treated the same way.
    if (got <= 0) {
        // The last line may lack its newline.
        if (!m_pending.trimmed().isEmpty())
            answer(execute(std::exchange(m_pending, QByteArray())));
        return false;
    }
    m_pending.append(buffer, got);
    // For "karta 0a1b2c3d4e\nkar", the first line runs and "kar" waits in m_pending for the rest.
    for (qsizetype end; (end = m_pending.indexOf('\n')) >= 0;) {
        const QByteArray line = m_pending.left(end);
        m_pending.remove(0, end + 1);
        if (!line.trimmed().isEmpty())
            answer(execute(line));
    }
    // Checked after splitting, so only an unterminated tail can exceed the limit.
    if (m_pending.size() > MaxLineLength)
        m_pending.clear();
    return true;
}

QString SimulatorConsole::execute(const QByteArray &line)
{
    static const QRegularExpression card(QStringLiteral("^karta\\s+([0-9a-fA-F]{10})$"));
    // trimmed also drops a trailing carriage return, so CRLF input matches.
    const QString text = QString::fromUtf8(line).trimmed();
    const QRegularExpressionMatch match = card.match(text);
    if (!match.hasMatch())
        return QStringLiteral("Nieznane polecenie: %1 (znane: karta XXXXXXXXXX)").arg(text);
    const QByteArray bytes = QByteArray::fromHex(match.captured(1).toLatin1());
    CardBytes number {};
    std::copy(bytes.begin(), bytes.end(), number.begin());
    // toHex gives lowercase, so "karta 0A1B2C3D4E" is echoed as 0a1b2c3d4e.
    const QString digits = QString::fromLatin1(bytes.toHex());
    if (!m_recorder.presentCard(number))
        return QStringLiteral("Karta %1 przyłożona; pamięć zdarzeń pełna.").arg(digits);
    return QStringLiteral("Karta %1 przyłożona.").arg(digits);
}

void SimulatorConsole::answer(const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    // Loops over partial writes; any failure other than EINTR drops the rest of the answer
    // silently.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(m_answerFd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}
