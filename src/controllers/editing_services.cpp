#include "controllers/editing_services.h"

#include "store/data_files.h"

void EditingServices::saveIfApplied(int dialogResult) const
{
    if (dialogResult == 1)
        saveAll(db, prompter, log);
}
