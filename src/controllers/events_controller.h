#pragma once
// The commands on the event table: add, edit and delete events, add leave
// days, undo the last of them.

#include "controllers/editing_services.h"
#include "store/day_list_choice.h"

#include <QObject>

class EventsController final : public QObject {
    Q_OBJECT
public:
    using Services = EditingServices;
    explicit EventsController(const Services &services, QObject *parent = nullptr);

public slots:
    void addEvent(const DayListChoice &choice);
    void addLeave(const DayListChoice &choice);
    void editEvent(const DayListChoice &choice);
    void deleteEvents(const DayListChoice &choice);
    void undo();

private:
    Services m_services;
};
