/*
 * Keeps the employee table in db.users and the company data in db.company. Card lookups all go
 * through findUserByCard, and every caller compares its result with userCount before touching an
 * entry. Adding a new card appends it unsorted, so sortUsers must be called wherever the list
 * order matters. Company data is copied in and out whole.
 */
#include "store/employees.h"

#include <algorithm>

uint32_t findUserByCard(const Database &db, const QString &cardText)
{
    const auto it = std::find_if(
        db.users.begin(), db.users.end(), [&](const UserRecord &u) { return u.rfid == cardText; });
    // On a miss find_if yields end, so the result is the table size, one past the last user.
    return uint32_t(it - db.users.begin());
}

bool getUser(const Database &db, uint32_t index, UserRecord &user)
{
    // Inverted convention: true means nothing was copied and user is left untouched.
    if (index >= db.userCount())
        return true;
    user = db.users[index];
    return false;
}

UserNames lookupUserNames(const Database &db, const QString &cardText)
{
    const uint32_t index = findUserByCard(db, cardText);
    if (index >= db.userCount())
        return { QStringLiteral("------"), QStringLiteral("------") };
    return { db.users[index].extraId, db.users[index].fullName };
}

void addOrUpdateUser(Database &db, const QString &rfid, const QString &extraId, const QString &fullName)
{
    const uint32_t index = findUserByCard(db, rfid);
    if (index < db.userCount()) {
        db.users[index].extraId = extraId;
        db.users[index].fullName = fullName;
        return;
    }
    // Reached only for a card not yet present, so one card never gets two entries through this
    // path.
    db.users.push_back({ extraId, fullName, rfid });
}

void removeUser(Database &db, const QString &rfid)
{
    const uint32_t index = findUserByCard(db, rfid);
    // erase shifts every later entry down by one, so any user index held from before no longer
    // points at the same user.
    if (index < db.userCount())
        db.users.erase(db.users.begin() + index);
}

void sortUsers(Database &db)
{
    // Selection sort with whole-entry swaps, exactly: among equal names the first
    // met is taken, and the swaps decide the final order of equal names (a
    // stable sort would order them differently).
    auto &users = db.users;
    for (size_t i = 0; i + 1 < users.size(); ++i) {
        size_t smallest = i;
        for (size_t k = i + 1; k < users.size(); ++k) {
            // Ordinal comparison puts every uppercase letter before every lowercase one, so
            // "Zofia" sorts before "adam"; strict < keeps the earliest of equal names as smallest.
            if (QString::compare(users[k].fullName, users[smallest].fullName, Qt::CaseSensitive) < 0)
                smallest = k;
        }
        if (smallest != i)
            std::swap(users[i], users[smallest]);
    }
}

CompanyInfo getCompany(const Database &db)
{
    return db.company;
}

void setCompany(Database &db, const CompanyInfo &company)
{
    db.company = company;
}
