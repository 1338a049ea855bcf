#include "store/employee_edits.h"

#include "store/cards.h"
#include "store/edit_prompts.h"
#include "store/employees.h"
#include "store/event_table.h"
#include "store/text_codec.h"

namespace {

// Shows the refusal, if there is one. True when the input was refused.
bool refused(Prompter &prompter, const QString &fault)
{
    if (fault.isEmpty())
        return false;
    showInputError(prompter, fault);
    return true;
}

// Whether the data files give the text back as it is: a character the code
// page lacks would come back as "?", and a control character (a pasted tab or
// line break) would split or end the line it is written on.
bool fitsDataFile(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            return false;
    }
    return fromWindows1250(toWindows1250(text)) == text;
}

// users.txt separates the fields of a line with ";" and ends it with "$".
bool hasUsersFileSeparator(const QString &text)
{
    return text.contains(QLatin1Char(';')) || text.contains(QLatin1Char('$'));
}

QString nameLengthFault(const QString &extraId, const QString &fullName)
{
    if (fullName.size() > MaxFullNameLength)
        return QStringLiteral("Nazwisko i imię nie może być dłuższe niż 64 znaki!");
    if (extraId.size() > MaxExtraIdLength)
        return QStringLiteral("Dodatkowy identyfikator nie może być dłuższy niż 12 znaków!");
    return {};
}

QString nameContentFault(const QString &extraId, const QString &fullName)
{
    if (hasUsersFileSeparator(fullName))
        return QStringLiteral("Nazwisko i imię nie może zawierać znaków ; ani $!");
    if (!fitsDataFile(fullName))
        return QStringLiteral("Nazwisko i imię zawiera znaki, których nie można zapisać w pliku!");
    if (hasUsersFileSeparator(extraId))
        return QStringLiteral("Dodatkowy identyfikator nie może zawierać znaków ; ani $!");
    if (!fitsDataFile(extraId))
        return QStringLiteral("Dodatkowy identyfikator zawiera znaki, których nie można zapisać w pliku!");
    return {};
}

QString companyLineFault(const QString &line)
{
    // A longer line is written past the read limit: its "$" lands on the next
    // line read, and the lines after it are lost at the next start.
    if (line.size() > MaxCompanyLineLength)
        return QStringLiteral("Linia danych firmy może mieć najwyżej 125 znaków!");
    if (line.contains(QLatin1Char('$')))
        return QStringLiteral("Dane firmy nie mogą zawierać znaku $!");
    if (!fitsDataFile(line))
        return QStringLiteral("Dane firmy zawierają znaki, których nie można zapisać w pliku!");
    return {};
}

} // namespace

bool applyEmployeeNames(Database &db, const QString &cardText, const QString &extraId,
    const QString &fullName, Prompter &prompter)
{
    QString fault = nameLengthFault(extraId, fullName);
    if (fault.isEmpty())
        fault = nameContentFault(extraId, fullName);
    if (refused(prompter, fault))
        return false;
    addOrUpdateUser(db, cardText, extraId, fullName);
    return true;
}

bool applyNewEmployee(Database &db, const QString &cardText, const QString &extraId, const QString &fullName,
    Prompter &prompter)
{
    // The order of the checks decides which single message is shown.
    QString fault;
    if (cardText.size() != CardTextLength)
        fault = QStringLiteral("Niepoprawny format kodu RFID! Wymagane 10 znaków!");
    if (fault.isEmpty())
        fault = nameLengthFault(extraId, fullName);
    if (fault.isEmpty() && !isCardText(cardText))
        fault = QStringLiteral("Użyto niepoprawnych znaków w kodzie RFID! Dopuszczalne: 0-9 oraz a-f!");
    if (fault.isEmpty())
        fault = nameContentFault(extraId, fullName);
    if (refused(prompter, fault))
        return false;
    addOrUpdateUser(db, cardText, extraId, fullName);
    return true;
}

bool applyCompany(Database &db, const CompanyInfo &company, Prompter &prompter)
{
    for (const QString *line : { &company.name, &company.street, &company.postcode, &company.town,
             &company.extra1, &company.extra2 }) {
        if (refused(prompter, companyLineFault(*line)))
            return false;
    }
    setCompany(db, company);
    return true;
}

bool removeEmployeeFlow(Database &db, const QString &cardText, Prompter &prompter)
{
    const auto confirmed = [&prompter](const QString &question) {
        return prompter.show({ question, QStringLiteral("Czy chcesz usunąć?"), PromptIcon::Warning,
                   PromptButtons::YesNo, true, false })
            == PromptAnswer::Yes;
    };
    const UserNames names = lookupUserNames(db, cardText);
    // One arg() call for both names, so a "%1" typed into a name stays text.
    if (!confirmed(
            QStringLiteral("Czy na pewno usunąć pracownika: %1 %2?").arg(names.extraId, names.fullName)))
        return false;
    if (confirmed(QStringLiteral("Czy chcesz usunąć również zdarzenia przypisane do tego pracownika? "
                                 "Tej akcji NIE MOŻNA cofnąć.")))
        deleteEventsOfCard(db, cardText);
    removeUser(db, cardText);
    sortUsers(db);
    return true;
}

QString cardDetectedQuestion(const Database &db, const CardBytes &card)
{
    const QString cardText = cardToText(card);
    const UserNames names = lookupUserNames(db, cardText);
    return QStringLiteral("Wykryto kartę o numerze %1, przypisaną dla: %2 %3.  "
                          "Czy chcesz zmienić dane jej pracownika?")
        .arg(cardText, names.extraId, names.fullName);
}
