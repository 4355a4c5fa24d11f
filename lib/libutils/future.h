#pragma once

// Futures with continuations and joins on the library's private thread pool.
//
//   auto f = Futures::async([] { return 6 * 7; });
//   auto g = f.then([](int v) { return std::to_string(v); });   // runs on the pool once f is ready
//   auto all = Futures::whenAll(std::vector{f, f});             // Future<std::vector<int>>
//   std::string s = g.get();                                    // blocks, rethrows a task's exception
//   auto h = g.recover([](const Future<std::string>& done) { ... }); // runs after a value or an exception
//
// A continuation whose function returns a Future is flattened: then() gives the inner future's
// result. A future that nobody keeps still runs to its end; joinThreadPool() waits for all of them.
//
// Waiting never starves the pool: a thread that waits for a future whose work has not started yet
// takes that work and runs it itself, and it helps the futures this one is waiting on in the same
// way. Tasks that wait for other tasks therefore finish even when every worker is waiting.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Korvan::LibUtils::Futures {

template <typename T>
class Future;

// Waits until every task handed to the pool, and every task those start, has finished; then stops
// the pool's threads. Work started later runs at once in the thread that starts it. Called at exit
// (also automatically when the process ends); never from a task.
void joinThreadPool();

// The number of worker threads of the private pool.
std::size_t threadPoolSize();

namespace Detail {

// One piece of work that exactly one thread runs: a pool worker or a thread waiting for its result.
class Job
{
public:
    explicit Job(std::move_only_function<void()> work);
    // Runs the work unless another thread has taken it already; true when this call ran it.
    bool tryRun();

private:
    std::atomic<bool> m_taken{false};
    std::move_only_function<void()> m_work;
};

// Hands a job to the pool.
void schedule(const std::shared_ptr<Job>& job);

class StateBase
{
public:
    StateBase() = default;
    StateBase(const StateBase&) = delete;
    StateBase& operator=(const StateBase&) = delete;
    virtual ~StateBase();

    bool isReady() const;
    // Blocks until ready, running or helping the work this state waits for.
    void wait();
    std::exception_ptr exception() const { return m_exception; } // valid once ready

    // The job that will complete this state; a waiter may run it.
    void setJob(std::shared_ptr<Job> job);
    // A state whose completion this one waits for; a waiter helps it along.
    void addDependency(std::shared_ptr<StateBase> dependency);
    // Runs the action when the state is ready: at once in this thread if it is ready already, else
    // in the thread that completes it. Actions only hand work on; they never block.
    void onReady(std::move_only_function<void()> action);

    void setException(std::exception_ptr exception);

protected:
    // Marks the state ready (the value or exception is already stored), wakes waiters and runs the
    // actions. Releases the lock.
    void finish(std::unique_lock<std::mutex>& lock);

    mutable std::mutex m_mutex;

private:
    std::condition_variable m_changed;
    bool m_ready = false;
    unsigned m_generation = 0;
    std::exception_ptr m_exception;
    std::shared_ptr<Job> m_job;
    std::vector<std::shared_ptr<StateBase>> m_dependencies;
    std::vector<std::move_only_function<void()>> m_actions;
};

template <typename T>
using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
class State final : public StateBase
{
public:
    template <typename... A>
    void setValue(A&&... args)
    {
        std::unique_lock lock(m_mutex);
        m_value.emplace(std::forward<A>(args)...);
        finish(lock);
    }

    // Valid once ready without an exception.
    Stored<T>& value() { return *m_value; }

private:
    std::optional<Stored<T>> m_value;
};

template <typename T>
struct FutureTraits : std::false_type
{
};
template <typename U>
struct FutureTraits<Future<U>> : std::true_type
{
    using Inner = U;
};

// Copies the result of a ready state into another.
template <typename T>
void forwardResult(State<T>& target, State<T>& source)
{
    if (auto e = source.exception())
        target.setException(e);
    else if constexpr (std::is_void_v<T>)
        target.setValue();
    else
        target.setValue(source.value());
}

template <typename T>
std::shared_ptr<State<T>> stateOf(const Future<T>& future);

// Completes the target with what fn() gives: a value, nothing, an exception, or the result of the
// future it returns.
template <typename R, typename Fn>
void complete(const std::shared_ptr<State<R>>& target, Fn& fn)
{
    using Out = std::invoke_result_t<Fn&>;
    try {
        if constexpr (FutureTraits<Out>::value) {
            auto inner = stateOf(fn());
            if (!inner)
                throw std::future_error(std::future_errc::no_state);
            target->addDependency(inner);
            inner->onReady([target, inner] { forwardResult(*target, *inner); });
        } else if constexpr (std::is_void_v<Out>) {
            fn();
            target->setValue();
        } else {
            target->setValue(fn());
        }
    } catch (...) {
        target->setException(std::current_exception());
    }
}

template <typename F, typename T>
struct ContinuationResult
{
    using type = std::invoke_result_t<F&, const T&>;
};
template <typename F>
struct ContinuationResult<F, void>
{
    using type = std::invoke_result_t<F&>;
};

template <typename Out>
struct FlattenedOf
{
    using type = Out;
};
template <typename U>
struct FlattenedOf<Future<U>>
{
    using type = U;
};

} // namespace Detail

template <typename T>
class Future
{
public:
    using value_type = T;

    Future() = default;

    bool valid() const { return m_state != nullptr; }
    bool isReady() const { return m_state && m_state->isReady(); }
    void wait() const { state().wait(); }

    // The result, once ready; rethrows the exception a task ended with.
    decltype(auto) get() const&
    {
        auto& s = state();
        s.wait();
        if (auto e = s.exception())
            std::rethrow_exception(e);
        if constexpr (std::is_void_v<T>)
            return;
        else
            return static_cast<const T&>(s.value());
    }

    // As above; moves the value out when no one else can see it (a value that cannot be copied is
    // always moved out: read it through one handle only).
    auto get() &&
    {
        auto& s = state();
        s.wait();
        if (auto e = s.exception())
            std::rethrow_exception(e);
        if constexpr (std::is_void_v<T>) {
            return;
        } else {
            if constexpr (std::is_copy_constructible_v<T>) {
                if (m_state.use_count() != 1)
                    return T(s.value());
            }
            return T(std::move(s.value()));
        }
    }

    // Runs f with the value (as a constant reference) on the pool once this future is ready and gives f's result (flattened
    // when f returns a future). An exception passes on untouched and f is not called.
    template <typename F>
    auto then(F f) const
    {
        using Out = typename Detail::ContinuationResult<F, T>::type;
        using R = typename Detail::FlattenedOf<std::remove_cvref_t<Out>>::type;
        return whenReady<R>([f = std::move(f)](const std::shared_ptr<Detail::State<T>>& source,
                                               const std::shared_ptr<Detail::State<R>>& target) mutable {
            if (auto e = source->exception()) {
                target->setException(e);
                return;
            }
            auto call = [&]() -> decltype(auto) {
                if constexpr (std::is_void_v<T>)
                    return std::invoke(f);
                else
                    return std::invoke(f, std::as_const(source->value()));
            };
            Detail::complete(target, call);
        });
    }

    // Runs f with this future (ready, so reading it never blocks) on the pool once it is ready,
    // whether it holds a value or an exception, and gives f's result (flattened when f returns a
    // future). For clean-up that must also run after a failure; f rethrows to pass an exception on.
    template <typename F>
    auto recover(F f) const
    {
        using Out = std::invoke_result_t<F&, const Future<T>&>;
        using R = typename Detail::FlattenedOf<std::remove_cvref_t<Out>>::type;
        return whenReady<R>([f = std::move(f)](const std::shared_ptr<Detail::State<T>>& source,
                                               const std::shared_ptr<Detail::State<R>>& target) mutable {
            const Future<T> ready(source);
            auto call = [&]() -> decltype(auto) { return std::invoke(f, ready); };
            Detail::complete(target, call);
        });
    }

    explicit Future(std::shared_ptr<Detail::State<T>> state)
        : m_state(std::move(state))
    {
    }

private:
    // Once this future is ready, schedules run(source state, target state) on the pool, which
    // completes the target; the returned future is that target.
    template <typename R, typename Run>
    Future<R> whenReady(Run run) const
    {
        auto source = m_state;
        auto target = std::make_shared<Detail::State<R>>();
        if (!source) {
            target->setException(std::make_exception_ptr(std::future_error(std::future_errc::no_state)));
            return Future<R>(target);
        }
        target->addDependency(source);
        source->onReady([source, target, run = std::move(run)]() mutable {
            auto job = std::make_shared<Detail::Job>([source, target, run = std::move(run)]() mutable { run(source, target); });
            target->setJob(job);
            Detail::schedule(job);
        });
        return Future<R>(target);
    }

    Detail::State<T>& state() const
    {
        if (!m_state)
            throw std::future_error(std::future_errc::no_state);
        return *m_state;
    }

    template <typename U>
    friend std::shared_ptr<Detail::State<U>> Detail::stateOf(const Future<U>& future);

    std::shared_ptr<Detail::State<T>> m_state;
};

namespace Detail {
template <typename T>
std::shared_ptr<State<T>> stateOf(const Future<T>& future)
{
    return future.m_state;
}
} // namespace Detail

// Runs f() on the pool (flattened when f returns a future).
template <typename F>
auto async(F f)
{
    using Out = std::remove_cvref_t<std::invoke_result_t<F&>>;
    using R = typename Detail::FlattenedOf<Out>::type;
    auto target = std::make_shared<Detail::State<R>>();
    auto job = std::make_shared<Detail::Job>([target, f = std::move(f)]() mutable { Detail::complete(target, f); });
    target->setJob(job);
    Detail::schedule(job);
    return Future<R>(target);
}

// A future that already holds its value.
template <typename T>
Future<std::decay_t<T>> makeReadyFuture(T&& value)
{
    auto state = std::make_shared<Detail::State<std::decay_t<T>>>();
    state->setValue(std::forward<T>(value));
    return Future<std::decay_t<T>>(state);
}

inline Future<void> makeReadyFuture()
{
    auto state = std::make_shared<Detail::State<void>>();
    state->setValue();
    return Future<void>(state);
}

template <typename T>
Future<T> makeExceptionalFuture(std::exception_ptr exception)
{
    auto state = std::make_shared<Detail::State<T>>();
    state->setException(std::move(exception));
    return Future<T>(state);
}

// Ready when every future is ready: their values in the given order (nothing for futures of void).
// When some of them failed, it holds the exception of the first of those, but only after all have
// finished, so no task outlives the wait for the data it reads.
template <typename T>
auto whenAll(std::vector<Future<T>> futures)
{
    using R = std::conditional_t<std::is_void_v<T>, void, std::vector<T>>;
    auto target = std::make_shared<Detail::State<R>>();
    auto sources = std::make_shared<std::vector<std::shared_ptr<Detail::State<T>>>>();
    sources->reserve(futures.size());
    for (const auto& f : futures) {
        auto s = Detail::stateOf(f);
        if (!s) {
            target->setException(std::make_exception_ptr(std::future_error(std::future_errc::no_state)));
            return Future<R>(target);
        }
        sources->push_back(std::move(s));
    }
    if (sources->empty()) {
        target->setValue();
        return Future<R>(target);
    }
    auto remaining = std::make_shared<std::atomic<std::size_t>>(sources->size());
    for (const auto& s : *sources) {
        target->addDependency(s);
        s->onReady([target, sources, remaining] {
            if (remaining->fetch_sub(1) != 1)
                return;
            try {
                for (const auto& source : *sources) {
                    if (auto e = source->exception()) {
                        target->setException(e);
                        return;
                    }
                }
                if constexpr (std::is_void_v<T>) {
                    target->setValue();
                } else {
                    std::vector<T> values;
                    values.reserve(sources->size());
                    for (const auto& source : *sources)
                        values.push_back(source->value());
                    target->setValue(std::move(values));
                }
            } catch (...) {
                target->setException(std::current_exception());
            }
        });
    }
    return Future<R>(target);
}

// Runs work(i) for every i below count, one task each (the last one in the calling thread), and
// returns once every one has ended, so that tasks may read the caller's frame; then rethrows the
// first failure.
template <typename Work>
void forEach(std::size_t count, const Work& work)
{
    std::vector<Future<void>> tasks;
    std::exception_ptr failure;
    try {
        tasks.reserve(count);
        for (std::size_t i = 0; i + 1 < count; ++i)
            tasks.push_back(async([&work, i] { work(i); }));
        if (count > 0)
            work(count - 1);
    } catch (...) {
        failure = std::current_exception();
    }
    for (const auto& task : tasks)
        task.wait();
    if (failure)
        std::rethrow_exception(failure);
    for (const auto& task : tasks)
        task.get();
}

} // namespace Korvan::LibUtils::Futures
