#pragma once
// Qt's own texts in Polish: the buttons of message boxes, the print and file
// dialogs, and the error strings of files and sockets.

// Installs Qt's Polish translation into the running application. False when
// the translation is not installed (the texts then stay English).
bool installQtPolishTranslation();
