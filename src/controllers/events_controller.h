#pragma once
// The commands on the event table: add, edit and delete events, add leave
// days, undo the last of them.

#include "controllers/day_list_choice.h"

#include <QObject>

class ActivityLog;
class EditDialogs;
class MainView;
class Prompter;
struct Database;

class EventsController final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Database &db;
        EditDialogs &dialogs;
        MainView &view;
        Prompter &prompter;
        ActivityLog &log;
    };
    explicit EventsController(const Services &services, QObject *parent = nullptr);

public slots:
    void addEvent(const DayListChoice &choice);
    void addLeave(const DayListChoice &choice);
    void editEvent(const DayListChoice &choice);
    void deleteEvents(const DayListChoice &choice);
    void undo();

private:
    // An applied change is saved at once, so a killed program keeps it.
    void saveIfApplied(int result);

    Services m_services;
};
