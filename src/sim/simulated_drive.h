#pragma once
// FOLDER/drive: the recorder's USB drive while it is one. The program turns
// the recorder into a HID device by writing "sdlncrlt" at the start of the
// drive's readme; the drive then goes away. Besides the readme the drive holds
// setup.exe, which stands for the installer a recorder carries on its drive:
// after a disk image update the program puts the recorder into drive mode for it.

#include <QByteArray>
#include <QString>

class SimulatedDrive {
public:
    explicit SimulatedDrive(const QString &folder);

    QString path() const { return m_path; }
    // A fresh drive: the folder with a new readme and setup.exe. Returns an error text or empty.
    QString show();
    void remove();
    bool hidRequested() const;
    // What stands for the installer wherever the simulator shows the drive.
    static QByteArray installerStandIn();

private:
    QString writeFile(const QString &name, const QByteArray &text) const;

    QString m_path;
};
