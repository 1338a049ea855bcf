#pragma once
// The data-folder lock for the commands that write the data folder.

#include "cli/cli.h"
#include "platform/data_folder_lock.h"

#include <memory>

// The folder's lock, held until the pointer goes. Null when another program
// holds the folder (status CliLockedError) or no lock can be made there
// (status CliDataError); the reason is then on standard error.
std::unique_ptr<DataFolderLock> takeDataFolderLock(
    const CliContext &context, const QString &dataDir, int &status);
