/*
 * Takes the data folder's lock for a writing command; a folder held elsewhere gives
 * CliLockedError, and a lock that cannot be made gives CliDataError, each with the lock's refusal
 * text on standard error.
 */
#include "cli/data_folder_guard.h"

std::unique_ptr<DataFolderLock> takeDataFolderLock(
    const CliContext &context, const QString &dataDir, int &status)
{
    auto lock = std::make_unique<DataFolderLock>(dataDir);
    switch (lock->tryTake()) {
    case DataFolderLock::Outcome::Taken:
        return lock;
    case DataFolderLock::Outcome::Held:
        status = cliFail(context, CliLockedError, lock->refusalText());
        return nullptr;
    case DataFolderLock::Outcome::Failed:
        break;
    }
    status = cliFail(context, CliDataError, lock->refusalText());
    return nullptr;
}
