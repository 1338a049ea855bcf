#pragma once
// FOLDER/drive: the recorder's USB drive while it is one. The program turns
// the recorder into a HID device by writing "sdlncrlt" at the start of the
// drive's readme; the drive then goes away.

#include <QString>

class SimulatedDrive {
public:
    explicit SimulatedDrive(const QString &folder);

    QString path() const { return m_path; }
    // A fresh drive: the folder with a new readme. Returns an error text or empty.
    QString show();
    void remove();
    bool hidRequested() const;

private:
    QString m_path;
};
