#pragma once
// The record store: employees, company data, the event table by year and
// month and the single-level undo record. What the user is looking at lives
// with the window, not here.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

using CardBytes = std::array<uint8_t, 5>;

struct EventRecord {
    uint8_t type = 0;
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    std::array<uint8_t, 8> data {};
    // 0 only in the local table, 1 added by a download this run, 2 met again by one.
    uint8_t origin = 0;

    CardBytes card() const { return { data[0], data[1], data[2], data[3], data[4] }; }
    void setCard(const CardBytes &card)
    {
        for (int i = 0; i < 5; ++i)
            data[i] = card[i];
    }
};

// Two events are the same event when their timestamps and data[0..5] are equal;
// the type is not compared.
struct EventIdentity {
    uint64_t time = 0; // year, month, day, hour, minute, second
    uint64_t data = 0; // data[0..5]
    friend bool operator==(const EventIdentity &, const EventIdentity &) = default;
};

EventIdentity eventIdentity(const EventRecord &event);
bool sameEvent(const EventRecord &a, const EventRecord &b);

struct EventIdentityHash {
    size_t operator()(const EventIdentity &key) const noexcept
    {
        // Mix both halves so that times differing in any field spread well.
        uint64_t h = key.time * 0x9E3779B97F4A7C15ull ^ key.data;
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 29));
    }
};

struct MonthSlot {
    // All days of the month share one array, in insertion order. Events are
    // never removed, so an index stays valid for the whole run.
    std::vector<EventRecord> events;

    // Identity -> first index, covering events[0 .. indexedCount). Built on
    // demand and extended as events are appended; identity fields never change.
    mutable std::unordered_map<EventIdentity, uint32_t, EventIdentityHash> identityIndex;
    mutable uint32_t indexedCount = 0;

    uint32_t count() const { return uint32_t(events.size()); }
};

struct YearSlot {
    // Slot m - 1 holds month m; as many slots as the highest month inserted.
    std::vector<MonthSlot> months;
    uint32_t monthCount() const { return uint32_t(months.size()); }
};

struct EventPosition {
    uint32_t year = 0;
    uint32_t month = 0;
    int64_t index = -1; // -1: no event
};

struct UndoRecord {
    std::vector<EventRecord> addedEvents; // kind 5
    uint8_t kind = 0; // 0 nothing to undo, 1..5
    EventPosition first;
    uint32_t firstSavedType = 0;
    EventPosition second;
    uint32_t secondSavedType = 0;
    // Kind 4: where the replaced entry and exit lie. Kept as whole positions
    // because an edit may move the day to another month.
    EventPosition replacedEntry;
    EventPosition replacedExit;
};

struct UserRecord {
    QString extraId; // "Dodatkowy identyfikator"
    QString fullName; // "Nazwisko i imię"
    QString rfid; // card as 10 lowercase hex digits; the table's key
};

struct CompanyInfo {
    QString name;
    QString street;
    QString postcode;
    QString town;
    QString extra1;
    QString extra2;
};

// Slot sizes in UTF-16 units, without the terminator.
constexpr int TextSlotLength = 127;
constexpr int CardSlotLength = 15;
constexpr int FirstYear = 2000;

// A data file copied aside at loading, and why.
struct KeptFile {
    QString fileName; // "users.txt"
    QString keptAs; // "users.txt.2026-12-12_10-00-00.bak", beside it; empty when not copied
    QString reason;
};

struct Database {
    std::vector<YearSlot> years; // index = year - 2000
    UndoRecord undo;
    std::vector<UserRecord> users;
    CompanyInfo company;
    QString workDir;
    // Data files that existed but could not be read at start-up; the next
    // save moves them aside instead of overwriting them.
    QStringList unreadableFiles;
    // Data files that held something the readers skip: the next save would
    // lose it, so the original was copied aside when it was loaded.
    QList<KeptFile> keptFiles;

    // 2000 + number of year slots: the table covers 2000 .. yearEnd() - 1.
    uint32_t yearEnd() const { return FirstYear + uint32_t(years.size()); }
    uint32_t userCount() const { return uint32_t(users.size()); }

    // The month slot of (year, month), or null when the table has none.
    const MonthSlot *monthSlot(uint32_t year, uint32_t month) const;
    MonthSlot *monthSlot(uint32_t year, uint32_t month);
};
