#pragma once
// Event type codes of the event table and of the recorder's memory.

#include <cstdint>

enum EventType : uint8_t {
    DeletedCardEvent = 0,
    DeletedEvent = 1,
    HealthLeave = 176,
    LeaveOnDemand = 177,
    PlannedLeave = 178,
    UnexcusedAbsence = 179,
    SummerTime = 192,
    WinterTime = 193,
    FirmwareUpdate = 208,
    ManualEvent = 251,
    PowerOn = 252,
    DateChange = 253,
    CardEvent = 254,
};

// The types that events.dat keeps; any other event lives only until shutdown.
constexpr bool isStoredType(uint8_t type)
{
    switch (type) {
    case CardEvent:
    case ManualEvent:
    case DeletedCardEvent:
    case DeletedEvent:
    case HealthLeave:
    case LeaveOnDemand:
    case PlannedLeave:
    case UnexcusedAbsence:
    case DateChange:
    case PowerOn:
    case FirmwareUpdate:
    case SummerTime:
    case WinterTime:
        return true;
    default:
        return false;
    }
}

constexpr bool isLeaveType(uint8_t type)
{
    return type >= HealthLeave && type <= UnexcusedAbsence;
}

// Events that carry a card and belong to the employee with that card.
constexpr bool isEmployeeEvent(uint8_t type)
{
    return type == CardEvent || type == ManualEvent || isLeaveType(type);
}
