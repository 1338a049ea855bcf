#pragma once
// zegarnik-recorder-sim's command line: what the recorder holds and how it starts.

#include "store/records.h"

#include <QString>
#include <QStringList>
#include <vector>

class SimulatedRecorder;

struct SimulatorOptions {
    QString folder;
    bool startAsHid = false;
    int restartMs = 1000; // away from the bus after entering or leaving the bootloader
};

// Sets up recorder from arguments (argv as a list); --help prints and exits.
// Returns an error text or empty.
QString parseSimulatorOptions(
    const QStringList &arguments, SimulatedRecorder &recorder, SimulatorOptions &options);

// Appends the events of a program's events.dat that a recorder makes (cards,
// power-ons, clock changes) to the recorder's memory, as if it had stored them
// before an earlier download. Returns their cards in order of first use; a
// file that cannot be read leaves error set.
std::vector<CardBytes> copyRecorderEvents(
    const QString &eventsFile, SimulatedRecorder &recorder, QString &error);
