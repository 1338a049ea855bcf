#pragma once
// The start-up refusal of a second running program.

class InstanceGuard;
class Prompter;

// Takes the guard. When another program holds it, shows the warning and
// returns false: the caller then ends with exit code 0.
bool claimSingleInstance(InstanceGuard &guard, Prompter &prompter);
