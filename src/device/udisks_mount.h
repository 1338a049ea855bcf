#pragma once
// Mounting a volume for the moment through UDisks2 on the system bus: the
// service a desktop's automounter uses, so the same rules (polkit) apply to
// a program run from cron.

#include "device/drive_finder.h"

#include <QString>
#include <memory>

// Null with problem empty when no volume has this label (udev's
// /dev/disk/by-label); null with problem set when it is there but could not
// be mounted, or UDisks2 is missing.
std::unique_ptr<TemporaryMount> mountLabelledVolume(const QString &label, QString &problem);
