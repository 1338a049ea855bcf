/*
 * Turns the two start-up locks into a yes or no for the caller, and shows a warning through the
 * Prompter whenever a lock is not taken cleanly.
 */
#include "app/single_instance.h"

#include "platform/data_folder_lock.h"
#include "platform/instance_guard.h"
#include "platform/prompter.h"

bool claimSingleInstance(InstanceGuard &guard, Prompter &prompter)
{
    if (guard.tryAcquire())
        return true;
    prompter.show({ QStringLiteral("Aplikacja Zegarnik jest już uruchomiona!"), QStringLiteral("Uwaga!"),
        PromptIcon::Warning, PromptButtons::Ok, true, false });
    return false;
}

bool claimDataFolder(DataFolderLock &lock, Prompter &prompter)
{
    // Held and Failed both warn, but only Held stops the start: a lock that cannot be made at all
    // still returns true after its message.
    switch (lock.tryTake()) {
    case DataFolderLock::Outcome::Taken:
        return true;
    case DataFolderLock::Outcome::Held:
        prompter.show(
            { lock.refusalText() + QStringLiteral("\nProgram zostanie zamknięty bez zmian w tym katalogu."),
                QStringLiteral("Uwaga!"), PromptIcon::Warning, PromptButtons::Ok, true, false });
        return false;
    case DataFolderLock::Outcome::Failed:
        break;
    }
    prompter.show({ lock.refusalText() + QStringLiteral("\nZmian w tym katalogu nie da się zapisać."),
        QStringLiteral("Uwaga!"), PromptIcon::Warning, PromptButtons::Ok, true, false });
    return true;
}
