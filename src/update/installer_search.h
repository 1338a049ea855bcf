#pragma once
// Timer 7: after a disk image update the recorder presents its drive with the
// installer of the new program. On Windows it is started and this program
// ends so that the installer can replace it. Elsewhere nothing can run it as
// meant: the program says once that the recorder is updated and stays open.
// Without the drive, look again in 3 s.

#include <QString>

class DriveFinder;
class Launcher;
struct UpdateContext;

inline constexpr char InstallerFileName[] = "setup.exe";

// Said once the recorder's drive with its installer is found where the
// installer cannot run.
inline const QString RecorderUpdatedText = QStringLiteral(
    "Rejestrator został zaktualizowany. Instalator z jego dysku (setup.exe) jest przeznaczony dla "
    "systemu Windows; ten program aktualizuje się razem ze swoim pakietem.");

enum class InstallerSearch {
    NotYet, // no drive with the installer (or it did not start): timer 7 armed again
    Started, // the installer runs, the update's files are gone: the caller shuts the program down
    RecorderUpdated, // the drive is there, RecorderUpdatedText said, the update's files gone
};

InstallerSearch runInstaller(UpdateContext &context, DriveFinder &drives, Launcher &launcher);
