#include "app/single_instance.h"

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
