#pragma once
// Operations on the employee table and the company data.

#include "store/records.h"

// Index of the first user whose rfid equals the text exactly; userCount when none.
uint32_t findUserByCard(const Database &db, const QString &cardText);

// Copies one user; returns true (failed) when index >= userCount.
bool getUser(const Database &db, uint32_t index, UserRecord &user);

struct UserNames {
    QString extraId;
    QString fullName;
};
// Both names of the user with that card, or "------" twice when there is none.
UserNames lookupUserNames(const Database &db, const QString &cardText);

// Replaces the names of an existing card's user, otherwise appends. Does not sort.
void addOrUpdateUser(Database &db, const QString &rfid, const QString &extraId, const QString &fullName);

// Removes the card's user (later entries move down); events are not touched.
void removeUser(Database &db, const QString &rfid);

// Orders users by fullName comparing UTF-16 code units (ordinal, case-sensitive);
// selection sort taking the first met among equals.
void sortUsers(Database &db);

CompanyInfo getCompany(const Database &db);
void setCompany(Database &db, const CompanyInfo &company);
