#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace Korvan::LibElectronicRecords {

// One thread that runs an action once a scheduled delay has passed. A new schedule replaces the
// pending one, so at most one run is ever waiting. The thread sleeps on a condition until the
// deadline, a new schedule or the stop: it never polls. The action runs outside the lock and must
// not block for long. stop() (also run by the destructor) wakes and joins the thread.
class RefreshWorker
{
public:
    explicit RefreshWorker(std::function<void()> action);
    ~RefreshWorker();
    RefreshWorker(const RefreshWorker&) = delete;
    RefreshWorker& operator=(const RefreshWorker&) = delete;

    void schedule(std::chrono::steady_clock::duration delay);
    void cancel();
    // Never from the action itself.
    void stop();

private:
    void run();

    std::function<void()> m_action;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<std::chrono::steady_clock::time_point> m_deadline;
    bool m_stopping = false;
    std::thread m_thread; // started by the first schedule
};

} // namespace Korvan::LibElectronicRecords
