/*
 * Runs posted jobs one at a time on one std::thread, in the order they were posted, and shares a
 * State with the GUI side under a single mutex. serve takes a job, runs it without the lock, then
 * queues its follow-up and posts a wake-up to guiObject, where deliverFollowUps drains the queue.
 * runAndWait wraps its work in such a job and blocks until that job has run or been destroyed
 * without running. stop marks the state stopped, drops both queues and joins the thread.
 */
#include "platform/serial_worker.h"

#include <QMetaObject>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

struct SerialWorker::State {
    struct Job {
        std::function<void()> work;
        std::function<void()> followUp;
    };

    QObject *guiObject = nullptr;
    // A wake-up may reach the GUI thread after the worker is gone.
    std::weak_ptr<State> self;
    // Guards everything below. Jobs and follow-ups change hands under it, so
    // a follow-up sees everything its job wrote.
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    std::deque<std::function<void()>> followUps;
    bool running = false;
    bool stopped = false;
    std::thread thread;

    void serve();
    void deliverFollowUps();
};

void SerialWorker::State::serve()
{
    std::unique_lock lock(mutex);
    for (;;) {
        // stopped is checked before jobs, so a stop ends the loop even while jobs are still
        // queued.
        wake.wait(lock, [this] { return stopped || !jobs.empty(); });
        if (stopped)
            return;
        Job job = std::move(jobs.front());
        jobs.pop_front();
        running = true;
        lock.unlock();
        job.work();
        // This destroys the job's captures on the worker thread before the mutex is taken again;
        // runAndWait's release object is freed here.
        job.work = nullptr; // whatever the job held goes here, on this thread
        lock.lock();
        running = false;
        if (job.followUp && !stopped) {
            followUps.push_back(std::move(job.followUp));
            // Only a wake-up travels through Qt: the follow-up itself is
            // taken from the queue under the mutex.
            QMetaObject::invokeMethod(
                guiObject,
                [weak = self] {
                    // The lock fails once the worker and its State are gone, so a late wake-up
                    // does nothing.
                    if (const auto state = weak.lock())
                        state->deliverFollowUps();
                },
                Qt::QueuedConnection);
        }
    }
}

void SerialWorker::State::deliverFollowUps()
{
    for (;;) {
        std::function<void()> followUp;
        {
            std::lock_guard lock(mutex);
            // One wake-up may drain the follow-ups of several jobs; the later wake-ups then find
            // the queue empty and return.
            if (stopped || followUps.empty())
                return;
            followUp = std::move(followUps.front());
            followUps.pop_front();
        }
        followUp();
    }
}

SerialWorker::SerialWorker(QObject *guiObject)
    : m_state(std::make_shared<State>())
{
    m_state->guiObject = guiObject;
    m_state->self = m_state;
    // A raw pointer is enough: stop, called by the destructor, joins the thread while m_state
    // still holds the State.
    m_state->thread = std::thread([state = m_state.get()] { state->serve(); });
}

SerialWorker::~SerialWorker()
{
    stop();
}

bool SerialWorker::post(std::function<void()> job, std::function<void()> followUp)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (m_state->stopped)
            return false;
        m_state->jobs.push_back({ std::move(job), std::move(followUp) });
    }
    m_state->wake.notify_one();
    return true;
}

namespace {

// Ends the wait of runAndWait when the job is gone: run, or dropped by stop().
struct JobWait {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    bool ran = false;
};

struct JobWaitRelease {
    std::shared_ptr<JobWait> wait;
    ~JobWaitRelease()
    {
        {
            std::lock_guard lock(wait->mutex);
            wait->finished = true;
        }
        wait->done.notify_all();
    }
};

} // namespace

bool SerialWorker::runAndWait(std::function<void()> work)
{
    if (std::this_thread::get_id() == m_state->thread.get_id()) {
        work();
        return true;
    }
    auto wait = std::make_shared<JobWait>();
    std::shared_ptr<JobWaitRelease> release(new JobWaitRelease { wait });
    const bool posted = post([work = std::move(work), wait, release] {
        work();
        std::lock_guard lock(wait->mutex);
        wait->ran = true;
    });
    // The job is now the release's last owner, so finished is set when the job's lambda is
    // destroyed, whether after it ran or when stop drops it. If post refused the job, this reset
    // sets it.
    release.reset();
    if (!posted)
        return false;
    std::unique_lock lock(wait->mutex);
    wait->done.wait(lock, [&] { return wait->finished; });
    return wait->ran;
}

void SerialWorker::stop()
{
    std::deque<State::Job> dropped;
    std::deque<std::function<void()>> undelivered;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stopped = true;
        dropped.swap(m_state->jobs);
        // The dropped jobs and follow-ups are destroyed when stop returns, on the calling thread,
        // after the mutex is released.
        undelivered.swap(m_state->followUps);
    }
    m_state->wake.notify_one();
    if (m_state->thread.joinable())
        m_state->thread.join();
}

bool SerialWorker::idle() const
{
    std::lock_guard lock(m_state->mutex);
    // A job whose follow-up is still waiting for its wake-up counts as busy until that follow-up
    // runs.
    return m_state->jobs.empty() && !m_state->running && m_state->followUps.empty();
}
