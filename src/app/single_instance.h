#pragma once
// The start-up refusals: a second program in this user session, and a data
// folder that another program (another user, computer or job) is writing.

class DataFolderLock;
class InstanceGuard;
class Prompter;

// Takes the guard. When another program holds it, shows the warning and
// returns false: the caller then ends with exit code 0.
bool claimSingleInstance(InstanceGuard &guard, Prompter &prompter);

// Takes the data folder's lock. When another program holds it, shows who
// and returns false: the caller then ends, with the data files untouched.
// When no lock can be made at all (a read-only folder), says so and returns
// true: nothing can be saved there either, so nothing can be overwritten,
// and the records can still be looked at and printed.
bool claimDataFolder(DataFolderLock &lock, Prompter &prompter);
