/*
 * Event-table commands: each opens its dialog or undoes the last change, and saves only when the
 * dialog returns 1 or the undo is confirmed. Add and add-leave refresh the event list even after a
 * cancel. Edit and delete return early on a cancel and leave the list alone.
 */
#include "controllers/events_controller.h"

#include "controllers/edit_dialogs.h"
#include "platform/main_view.h"
#include "platform/prompter.h"
#include "store/undo.h"

EventsController::EventsController(const Services &services, QObject *parent)
    : QObject(parent)
    , m_services(services)
{ }

void EventsController::addEvent(const DayListChoice &choice)
{
    if (m_services.dialogs.addEvent(choice) == 1)
        m_services.save();
    m_services.view.refreshEvents();
}

void EventsController::addLeave(const DayListChoice &choice)
{
    if (m_services.dialogs.addLeave(choice) == 1)
        m_services.save();
    m_services.view.refreshEvents();
}

void EventsController::editEvent(const DayListChoice &choice)
{
    if (m_services.dialogs.editEvent(choice) != 1)
        return;
    m_services.save();
    m_services.view.refreshEvents();
}

void EventsController::deleteEvents(const DayListChoice &choice)
{
    if (m_services.dialogs.deleteEvents(choice) != 1)
        return;
    m_services.save();
    m_services.view.refreshEvents();
}

void EventsController::undo()
{
    Prompter &prompter = m_services.prompter;
    // With nothing recorded to undo, only the warning is shown and no question is asked.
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
    // The undone change is saved at once, like any other completed change.
    undoLast(m_services.db);
    m_services.save();
    m_services.view.refreshEvents();
}
