/*
 * Removes the three update files by name, whether or not each exists.
 */
#include "update/update_leftovers.h"

#include <QDir>

void deleteUpdateLeftovers(const QString &dir)
{
    QDir data(dir);
    for (const char *name : { "version.cnf", "app.img", "firmware.bin" })
        data.remove(QLatin1String(name));
}
