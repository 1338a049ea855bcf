#pragma once
// Command ids of the main window's push buttons, fixed by their creation order.

enum CommandId {
    HelpCommand = 100,
    AddEmployeeCommand = 101,
    RemoveEmployeeCommand = 102,
    AddLeaveCommand = 103,
    AddEventCommand = 104,
    DeleteEventCommand = 105,
    UndoCommand = 106,
    DailyReportCommand = 107,
    EmployeeReportCommand = 108,
    SelectedReportCommand = 109,
    CheckAllCommand = 110,
    UncheckAllCommand = 111,
    ConnectCommand = 112,
    DisconnectCommand = 113,
    DownloadCommand = 114,
    SyncClockCommand = 115,
    ImageUpdateCommand = 116,
    OnlineUpdateCommand = 117,
    EditCompanyCommand = 118,
};
