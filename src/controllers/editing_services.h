#pragma once
// What the controllers that change records are built with.

class ActivityLog;
class EditDialogs;
class MainView;
class Prompter;
struct Database;

struct EditingServices {
    Database &db;
    EditDialogs &dialogs;
    MainView &view;
    Prompter &prompter;
    ActivityLog &log;

    // An applied change (dialog result 1) is saved at once, so a killed
    // program keeps it.
    void saveIfApplied(int dialogResult) const;
};
