/*
 * Forwards the save to saveAll with this database, prompter and log.
 */
#include "controllers/editing_services.h"

#include "store/data_files.h"

void EditingServices::save() const
{
    saveAll(db, prompter, log);
}
