#pragma once
// Commands typed to zegarnik-recorder-sim while it runs, one a line:
//   karta XXXXXXXXXX   holds the card with these ten hex digits to the reader
// Each line gets one line of answer.

#include <QByteArray>
#include <QString>

class SimulatedRecorder;

class SimulatorConsole {
public:
    // Lines come from inputFd (never made non-blocking: it may be a terminal
    // shared with the shell); answers go to answerFd.
    SimulatorConsole(SimulatedRecorder &recorder, int inputFd, int answerFd);

    int inputFd() const { return m_inputFd; }
    // Reads what is there (call when inputFd is readable) and carries out each
    // whole line. False at the end of the input: stop watching it.
    bool readAvailable();
    // One command; returns its answer.
    QString execute(const QByteArray &line);

private:
    void answer(const QString &text);

    SimulatedRecorder &m_recorder;
    int m_inputFd;
    int m_answerFd;
    QByteArray m_pending;
};
