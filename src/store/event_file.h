#pragma once
// events.dat: the event table as a flat sequence of 16-byte records, years
// ascending, months in order, events in their array order, so every event
// keeps its index within its month across a save and a load.

#include "store/records.h"

#include <QByteArray>
#include <QByteArrayView>

class Prompter;

constexpr int EventFileRecordSize = 16;

QByteArray encodeEventRecord(const EventRecord &event);
// The whole file for the table: only the types events.dat keeps.
QByteArray encodeEventFile(const Database &db);
// Appends every whole record with insertEvent; a trailing partial record is
// ignored. Returns the number of whole records the table refused.
int decodeEventFile(Database &db, QByteArrayView bytes);
// Writes db.workDir/events.dat atomically; on failure shows "Błąd zapisu bazy"
// and leaves the previous file whole. Returns true when it failed.
bool saveEvents(Database &db, Prompter &prompter);
