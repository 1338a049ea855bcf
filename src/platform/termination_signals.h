#pragma once
// A desktop session that ends, a closed terminal or a `kill` ends the process
// with a signal; the program turns those signals into its own orderly
// shutdown, so whatever is in memory is saved.

#include <QObject>
#include <functional>

// Runs handler in context's thread, from its event loop, when the process
// receives SIGTERM, SIGINT or SIGHUP. Installed once per process.
void callOnTerminationSignal(QObject *context, std::function<void()> handler);
