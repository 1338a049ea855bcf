#pragma once
// Our own user guide (HTML, resources/help), which the help button opens when
// the data directory holds no help file of its own.

#include <QString>
#include <QStringList>

// The folders that may hold the guide, in the order they are tried: the
// installed one relative to the executable (so a package installed under any
// prefix finds its own), the source tree's for a program run from the build
// tree, then the XDG data folders (share/zegarnik/help).
QStringList userGuideFolders();

// index.html in the first of folders that has one; empty when none has.
QString userGuideIndex(const QStringList &folders = userGuideFolders());
