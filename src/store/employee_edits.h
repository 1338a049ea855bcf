#pragma once
// What the employee and company dialogs do with their input, the removal of
// an employee, and the question asked when the recorder reads a card.

#include "store/records.h"

#include <QString>

class Prompter;

// The longest texts the dialogs accept, in characters.
constexpr int CardTextLength = 10;
constexpr int MaxFullNameLength = 64;
constexpr int MaxExtraIdLength = 12;
// A company line and its "$" must fit the 127 bytes company.txt is read by,
// together with the line break.
constexpr int MaxCompanyLineLength = 125;

// "Zastosuj" of the dialogs 600 (names of a card), 660 (a new employee) and
// 1010 (company data). True when the change was applied (the dialog closes
// with 1); false when a check failed: its box has been shown and the dialog
// stays open with the input.
bool applyEmployeeNames(Database &db, const QString &cardText, const QString &extraId,
    const QString &fullName, Prompter &prompter);
bool applyNewEmployee(Database &db, const QString &cardText, const QString &extraId, const QString &fullName,
    Prompter &prompter);
bool applyCompany(Database &db, const CompanyInfo &company, Prompter &prompter);

// The removal of an employee: the two questions, then the removal. True when
// the employee was removed.
bool removeEmployeeFlow(Database &db, const QString &cardText, Prompter &prompter);

// The question asked when the connected recorder reads a card.
QString cardDetectedQuestion(const Database &db, const CardBytes &card);
