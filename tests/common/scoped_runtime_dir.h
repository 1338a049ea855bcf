#pragma once
// XDG_RUNTIME_DIR pointed at a fresh folder of its own for the object's
// life: the session guards a test takes are never those of the machine's
// session, nor of another test.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

class ScopedRuntimeDir {
public:
    ScopedRuntimeDir()
        : m_wasSet(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        , m_previous(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    ~ScopedRuntimeDir()
    {
        if (m_wasSet)
            qputenv("XDG_RUNTIME_DIR", m_previous);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    ScopedRuntimeDir(const ScopedRuntimeDir &) = delete;
    ScopedRuntimeDir &operator=(const ScopedRuntimeDir &) = delete;

    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir; // made with mode 0700, as a session's folder is
    bool m_wasSet;
    QByteArray m_previous;
};
