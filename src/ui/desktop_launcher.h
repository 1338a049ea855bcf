#pragma once
// The real Launcher: QDesktopServices opens the file with the system's program.

#include "platform/launcher.h"

#include <memory>

std::unique_ptr<Launcher> createDesktopLauncher();
