#pragma once
// Qt's own texts in Polish: the buttons of message boxes, the print and file
// dialogs, and the error strings of files and sockets.

class QTranslator;

// Installs Qt's Polish translation into the running application, which owns
// it. Null when the translation is not installed (the texts stay English).
QTranslator *installQtPolishTranslation();
