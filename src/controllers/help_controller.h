#pragma once
// The help button: the help file of the data directory, opened with the
// system's viewer; without one, our own user guide (controllers/user_guide.h).

#include <QObject>
#include <QString>

class Launcher;

class HelpController final : public QObject {
    Q_OBJECT
public:
    HelpController(Launcher &launcher, const QString &dataDir, QObject *parent = nullptr);

public slots:
    void showHelp();

private:
    Launcher &m_launcher;
    QString m_dataDir;
    bool m_helpUnavailable = false;
};
