#pragma once
// The files an interrupted online update may leave in the data directory.

#include <QString>

// Deletes version.cnf, app.img and firmware.bin from dir; missing files are fine.
void deleteUpdateLeftovers(const QString &dir);
