#pragma once
// One thread that runs jobs one after another, in the order they were handed
// in, and hands each job's follow-up back to the GUI thread. The recorder
// carries one exchange at a time: every exchange goes through one of these,
// so no two can interleave, and a silent recorder keeps only this thread
// waiting, never the window.

#include <functional>
#include <memory>

class QObject;

class SerialWorker {
public:
    // Follow-ups run in guiObject's thread, from its event loop. guiObject
    // must outlive the worker.
    explicit SerialWorker(QObject *guiObject);
    ~SerialWorker();
    SerialWorker(const SerialWorker &) = delete;
    SerialWorker &operator=(const SerialWorker &) = delete;

    // job runs on the worker thread; then, when given, followUp runs on the
    // GUI thread. False (and nothing runs) once the worker has stopped.
    bool post(std::function<void()> job, std::function<void()> followUp = {});

    // A job that produces a result for its follow-up.
    template <typename Result>
    bool post(std::function<Result()> job, std::function<void(const Result &)> followUp)
    {
        auto result = std::make_shared<Result>();
        return post([job = std::move(job), result] { *result = job(); },
            [followUp = std::move(followUp), result] { followUp(*result); });
    }

    // Runs work on the worker thread, after the jobs before it, and waits for
    // it (at once when called on the worker thread). False when it did not
    // run: the worker has stopped or stopped before reaching it.
    bool runAndWait(std::function<void()> work);

    // Drops the jobs that have not started and the follow-ups not yet run,
    // waits for the running job and ends the thread. Later posts do nothing.
    void stop();

    // Nothing queued, running or waiting for its follow-up.
    bool idle() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};
