/*
 * Runs the stored action on its own thread once a deadline passes. schedule sets or replaces the
 * deadline and starts the thread on first use; cancel clears the deadline; stop ends the loop.
 */
#include "libelectronicrecords/refreshworker.h"

#include <utility>

namespace Korvan::LibElectronicRecords {

RefreshWorker::RefreshWorker(std::function<void()> action)
    : m_action(std::move(action))
{
}

RefreshWorker::~RefreshWorker()
{
    stop();
}

void RefreshWorker::schedule(std::chrono::steady_clock::duration delay)
{
    std::lock_guard lock(m_mutex);
    if (m_stopping)
        return;
    m_deadline = std::chrono::steady_clock::now() + delay;
    if (!m_thread.joinable())
        m_thread = std::thread([this] { run(); });
    m_changed.notify_all();
}

void RefreshWorker::cancel()
{
    std::lock_guard lock(m_mutex);
    m_deadline.reset();
    m_changed.notify_all();
}

void RefreshWorker::stop()
{
    std::thread thread;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_deadline.reset();
        thread = std::move(m_thread);
        m_changed.notify_all();
    }
    if (thread.joinable()) {
        // If the action dropped the last owner, stop runs on the worker thread itself. Joining
        // there would deadlock, so the thread is detached and leaves the loop once m_stopping is
        // seen.
        if (thread.get_id() == std::this_thread::get_id())
            thread.detach(); // the owner went away inside the action: the loop ends on its own
        else
            thread.join();
    }
}

void RefreshWorker::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (!m_deadline) {
            m_changed.wait(lock, [this] { return m_stopping || m_deadline.has_value(); });
            continue;
        }
        const auto deadline = *m_deadline;
        // A true result means stop was requested or the deadline was replaced or cleared, so the
        // loop re-reads the state; false means the unchanged deadline passed.
        const bool changed = m_changed.wait_until(lock, deadline, [&] { return m_stopping || m_deadline != deadline; });
        if (changed)
            continue;
        // The deadline is cleared before the run, so each schedule runs the action at most once.
        m_deadline.reset();
        // Unlocking lets the action call schedule, as setLoginTokens does, without deadlocking on
        // m_mutex.
        lock.unlock();
        try {
            m_action();
        } catch (...) {
            // The action reports its own failures; one that escapes must not end the worker.
        }
        lock.lock();
    }
}

} // namespace Korvan::LibElectronicRecords
