#pragma once
// The simulated recorder's command line: what the recorder holds and how it
// starts, the same for every program that runs one.

#include "store/records.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCommandLineParser;

class SimulatedRecorder;

struct SimulatorOptions {
    QString folder;
    bool startAsHid = false;
    int restartMs = 1000; // away from the bus after entering or leaving the bootloader
    // The recorder's clock ahead of the PC's (behind when negative) from the
    // start until the program sets it.
    int clockDriftSeconds = 0;
};

// What a program adds to the common options: how it shows the recorder (the
// help's first paragraph and FOLDER's meaning, when not the socket's) and
// options of its own, read back once the arguments are parsed.
struct SimulatorOptionsExtension {
    QString about;
    QString folderHelp;
    QList<QCommandLineOption> options;
    std::function<QString(const QCommandLineParser &)> read; // an error text or empty
};

// Sets up recorder from arguments (argv as a list); --help prints and exits.
// Returns an error text or empty.
QString parseSimulatorOptions(const QStringList &arguments, SimulatedRecorder &recorder,
    SimulatorOptions &options, const SimulatorOptionsExtension &extension = {});

// Appends the events of a program's events.dat that a recorder makes (cards,
// power-ons, clock changes) to the recorder's memory, as if it had stored them
// before an earlier download. Returns their cards in order of first use; a
// file that cannot be read leaves error set.
std::vector<CardBytes> copyRecorderEvents(
    const QString &eventsFile, SimulatedRecorder &recorder, QString &error);
