#include "libutils/future.h"
#include "libutils/platform.h"

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/log/core/core.hpp>

#include <algorithm>
#include <thread>

namespace Korvan::LibUtils::Futures {

namespace {

class Pool
{
public:
    Pool()
        // One thread per processor the process may use: one per processor of the machine would
        // outnumber the processors of a process bound to a few, and crowd out the window's thread.
        : m_size(std::max(2U, Platform::usableProcessors()))
        , m_pool(m_size)
    {
        // Tasks may log while the pool is joined at exit; the logging core must outlive the pool,
        // so it has to exist before the pool does.
        boost::log::core::get();
    }

    ~Pool() { join(); }

    void post(const std::shared_ptr<Detail::Job>& job)
    {
        if (m_closing.load()) {
            job->tryRun();
            return;
        }
        boost::asio::post(m_pool, [job] { job->tryRun(); });
    }

    void join()
    {
        std::lock_guard lock(m_joinMutex);
        if (m_joined)
            return;
        // Work posted while joining still counts as outstanding, so join() waits for it too.
        m_pool.join();
        m_closing.store(true);
        m_joined = true;
    }

    std::size_t size() const { return m_size; }

private:
    std::size_t m_size;
    boost::asio::thread_pool m_pool;
    std::atomic<bool> m_closing{false};
    std::mutex m_joinMutex;
    bool m_joined = false;
};

Pool& pool()
{
    static Pool instance;
    return instance;
}

} // namespace

void joinThreadPool()
{
    pool().join();
}

std::size_t threadPoolSize()
{
    return pool().size();
}

namespace Detail {

Job::Job(std::move_only_function<void()> work)
    : m_work(std::move(work))
{
}

bool Job::tryRun()
{
    if (m_taken.exchange(true))
        return false;
    // The work holds the state it completes, and that state holds this job: drop the work once
    // done so that the pair is freed.
    auto work = std::move(m_work);
    m_work = nullptr;
    work();
    return true;
}

void schedule(const std::shared_ptr<Job>& job)
{
    pool().post(job);
}

StateBase::~StateBase() = default;

bool StateBase::isReady() const
{
    std::lock_guard lock(m_mutex);
    return m_ready;
}

void StateBase::wait()
{
    for (;;) {
        std::shared_ptr<Job> job;
        std::vector<std::shared_ptr<StateBase>> dependencies;
        unsigned generation = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_ready)
                return;
            job = m_job;
            dependencies = m_dependencies;
            generation = m_generation;
        }
        if (job && job->tryRun())
            continue;
        bool helped = false;
        for (const auto& dependency : dependencies) {
            if (!dependency->isReady()) {
                dependency->wait();
                helped = true;
                break;
            }
        }
        if (helped)
            continue;
        // The work is running in another thread: sleep until it completes this state or hands it
        // something new to wait for.
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_ready || m_generation != generation; });
    }
}

void StateBase::setJob(std::shared_ptr<Job> job)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ready)
            return;
        m_job = std::move(job);
        ++m_generation;
    }
    m_changed.notify_all();
}

void StateBase::addDependency(std::shared_ptr<StateBase> dependency)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_ready)
            return;
        m_dependencies.push_back(std::move(dependency));
        ++m_generation;
    }
    m_changed.notify_all();
}

void StateBase::onReady(std::move_only_function<void()> action)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_ready) {
            m_actions.push_back(std::move(action));
            return;
        }
    }
    action();
}

void StateBase::setException(std::exception_ptr exception)
{
    std::unique_lock lock(m_mutex);
    m_exception = std::move(exception);
    finish(lock);
}

void StateBase::finish(std::unique_lock<std::mutex>& lock)
{
    m_ready = true;
    ++m_generation;
    m_job.reset();
    auto dependencies = std::move(m_dependencies);
    auto actions = std::move(m_actions);
    m_dependencies.clear();
    m_actions.clear();
    lock.unlock();
    m_changed.notify_all();
    for (auto& action : actions)
        action();
}

} // namespace Detail

} // namespace Korvan::LibUtils::Futures
