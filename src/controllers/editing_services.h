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

    // Every completed change is saved at once, so a killed program keeps it.
    void save() const;
};
