#include "controllers/events_controller.h"

#include "controllers/edit_dialogs.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "store/data_files.h"
#include "store/undo.h"

EventsController::EventsController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void EventsController::addEvent(const DayListChoice &choice)
{
    m_services.saveIfApplied(m_services.dialogs.addEvent(choice));
    m_services.view.refreshEvents();
}

void EventsController::addLeave(const DayListChoice &choice)
{
    m_services.saveIfApplied(m_services.dialogs.addLeave(choice));
    m_services.view.refreshEvents();
}

void EventsController::editEvent(const DayListChoice &choice)
{
    const int result = m_services.dialogs.editEvent(choice);
    m_services.saveIfApplied(result);
    if (result == 1)
        m_services.view.refreshEvents();
}

void EventsController::deleteEvents(const DayListChoice &choice)
{
    const int result = m_services.dialogs.deleteEvents(choice);
    m_services.saveIfApplied(result);
    if (result == 1)
        m_services.view.refreshEvents();
}

void EventsController::undo()
{
    Prompter &prompter = m_services.prompter;
    if (m_services.db.undo.kind == UndoNothing) {
        prompter.show({ QStringLiteral("Brak czynności do cofnięcia!"), QStringLiteral("Informacja"),
            PromptIcon::Warning, PromptButtons::Ok, false, false });
        return;
    }
    const PromptAnswer answer = prompter.show(
        { QStringLiteral("Czy chcesz cofnąć ostatnie dodanie zdarzenia, jego modyfikację lub usunięcie?"),
            QStringLiteral("Pytanie"), PromptIcon::Question, PromptButtons::YesNo, false, true });
    if (answer != PromptAnswer::Yes)
        return;
    undoLast(m_services.db);
    // Saved at once, as every completed change.
    saveAll(m_services.db, prompter, m_services.log);
    m_services.view.refreshEvents();
}
