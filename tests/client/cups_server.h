#pragma once
// A CUPS server of the test's own: cupsd in the foreground, listening only on
// a local socket in a temporary folder, with its spool, cache, state and logs
// there too, and cups-pdf queues that write every job's PDF into that folder.
// The machine's own CUPS (if any) is never asked anything.
//
// The program reaches this server through CUPS_SERVER, which libcups reads
// once per process: set it (with socketPath()) before the first printer call
// and keep one CupsServer for the whole run.

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A job as the server's page log has it once the job is over.
struct FinishedJob {
    int id = 0;
    QString queue;
    QString name; // the job's name ("job-name"), as the program sent it
    int pages = 0;
    QString pdf; // what cups-pdf wrote, empty when nothing arrived
};

class CupsServer {
public:
    CupsServer();
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    // Lays out the folders and the configuration, then starts cupsd and
    // waits until it answers. Returns what went wrong, or empty.
    QString start();
    // Ends cupsd (its state stays for a later start). Returns what went wrong.
    QString stop();
    bool isRunning() const;

    // A cups-pdf queue with the paper size given as a CUPS media name ("A4",
    // "Letter"), accepting jobs. Returns what went wrong, or empty.
    QString addPdfQueue(const QString &queue, const QString &media);
    QString removeQueue(const QString &queue);

    QString socketPath() const;
    // A folder of the server's run for the test's own files (rendered pages).
    QString scratchFolder() const;

    // Jobs finished so far, in the order they finished.
    QList<FinishedJob> finishedJobs() const;
    // Waits until `count` more jobs than `alreadyFinished` are over (with
    // their PDFs written), at most timeoutMs. Returns what went wrong.
    QString waitForJobs(int alreadyFinished, int count, int timeoutMs) const;
    // The queues' jobs that are not over yet, as lpstat lists them.
    QStringList pendingJobs() const;

    // The end of the scheduler's and cups-pdf's logs, for failure messages.
    QString logTail() const;

private:
    QString path(const QString &relative) const;
    QString run(const QString &program, const QStringList &arguments) const;
    QString openTraversal();
    void restoreTraversal();

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    // cups-pdf reads its settings from the machine's CUPS folder only: one
    // file per queue, named after a device of this run's own, gone at the end.
    QStringList m_pdfConfigs;
    // Folders above ours that got "others may pass" for CUPS's filters,
    // which run as an unprivileged user, with the mode to put back.
    QList<std::pair<QString, int>> m_openedFolders;
    QString m_runTag;
};
