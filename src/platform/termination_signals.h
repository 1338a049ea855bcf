#pragma once
// A desktop session that ends, a closed terminal or a `kill` ends the process
// with a signal; the program turns those signals into its own orderly
// shutdown, so whatever is in memory is saved.

#include <QObject>
#include <functional>

// From the process's first moment: SIGTERM, SIGINT or SIGHUP end the process
// at once (status 0) while nothing has been loaded that a shutdown would save.
void catchTerminationSignals();

// The records are about to be loaded: from now on a signal waits for the
// handler of callOnTerminationSignal, which may come later (a signal of the
// start-up is handled as soon as the event loop runs).
void deferTerminationSignals();

// Runs handler in context's thread, from its event loop, when the process
// receives SIGTERM, SIGINT or SIGHUP (also one received since
// deferTerminationSignals). Catches the signals first when that has not been
// done; from then on they are deferred. Installed once per process.
void callOnTerminationSignal(QObject *context, std::function<void()> handler);
