/*
 * Builds paths inside the data directory and supplies the default blocking pause.
 */
#include "update/update_context.h"

#include <QDir>
#include <chrono>
#include <thread>

QString UpdateContext::filePath(const char *name) const
{
    return QDir(dataDir).filePath(QLatin1String(name));
}

void UpdateContext::sleepFor(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
