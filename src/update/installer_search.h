#pragma once
// Timer 7: after a disk image update the recorder presents its drive with the
// installer of the new program; start it, and this program ends so that the
// installer can replace it. Without the drive, look again in 3 s.

#include <QString>

class DriveFinder;
class Launcher;
struct UpdateContext;

inline constexpr char InstallerFileName[] = "setup.exe";

// True when the installer was started (the update's files are gone): the
// caller shuts the program down.
bool runInstaller(UpdateContext &context, DriveFinder &drives, Launcher &launcher);
