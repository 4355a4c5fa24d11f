#pragma once

// The asynchronous value-or-error result: a future of std::expected<T, E> with the chaining steps
// of expected.h attached as continuations. Each step returns a new task and never blocks.
//
//   auto task = libexpected_task::async_expected([] { return readSomething(); })   // expected<int, E>
//                   .then_map_basic([](int v) { return v * 2; })
//                   .and_then_with_expectedtask([](int v) { return sendSomething(v); })
//                   .or_else([](const E& e) { undoHalfDoneWork(e); });
//   std::expected<Reply, E> r = task.get();
//
// An exception thrown by a step's function is kept in the future and rethrown by get().

#include "libutils/expected.h"
#include "libutils/future.h"

#include <expected>
#include <type_traits>
#include <utility>

namespace libexpected_task {

template <typename T, typename E>
class expected_task;

namespace detail {
template <typename X>
struct is_expected_task : std::false_type
{
};
template <typename T, typename E>
struct is_expected_task<expected_task<T, E>> : std::true_type
{
};

template <typename F, typename T>
struct value_step_result
{
    using type = std::remove_cvref_t<std::invoke_result_t<F&, const T&>>;
};
template <typename F>
struct value_step_result<F, void>
{
    using type = std::remove_cvref_t<std::invoke_result_t<F&>>;
};
} // namespace detail

template <typename T, typename E>
class expected_task
{
public:
    using value_type = T;
    using error_type = E;
    using result_type = std::expected<T, E>;
    using future_type = Korvan::LibUtils::Futures::Future<result_type>;

    expected_task() = default;
    explicit expected_task(future_type future)
        : m_future(std::move(future))
    {
    }

    const future_type& future() const { return m_future; }
    bool valid() const { return m_future.valid(); }
    bool is_ready() const { return m_future.isReady(); }
    void wait() const { m_future.wait(); }

    // Blocks until the result is known.
    result_type get() const& { return m_future.get(); }
    result_type get() && { return std::move(m_future).get(); }

    // f(value) -> U: the new value. An error passes on unchanged.
    template <typename F>
    auto then_map_basic(F f) const
    {
        using U = std::remove_cv_t<typename detail::value_step_result<F, T>::type>;
        return expected_task<U, E>(m_future.then([f = std::move(f)](const result_type& r) mutable {
            return Korvan::LibUtils::transform(r, f);
        }));
    }

    // f(value) -> std::expected<U, E>. An error passes on unchanged.
    template <typename F>
    auto and_then_basic(F f) const
    {
        using Next = typename detail::value_step_result<F, T>::type;
        static_assert(std::is_same_v<typename Next::error_type, E>, "the next step must keep the error type");
        return expected_task<typename Next::value_type, E>(m_future.then([f = std::move(f)](const result_type& r) mutable {
            return Korvan::LibUtils::and_then(r, f);
        }));
    }

    // f(value) -> expected_task<U, E>: the new task holds that task's result once it is ready.
    // An error passes on unchanged.
    template <typename F>
    auto and_then_with_expectedtask(F f) const
    {
        using Next = typename detail::value_step_result<F, T>::type;
        static_assert(detail::is_expected_task<Next>::value, "the next step must return an expected_task");
        static_assert(std::is_same_v<typename Next::error_type, E>, "the next step must keep the error type");
        using U = typename Next::value_type;
        using NextFuture = typename Next::future_type;
        return expected_task<U, E>(m_future.then([f = std::move(f)](const result_type& r) mutable -> NextFuture {
            if (!r.has_value())
                return Korvan::LibUtils::Futures::makeReadyFuture(std::expected<U, E>(std::unexpect, r.error()));
            if constexpr (std::is_void_v<T>)
                return f().future();
            else
                return f(*r).future();
        }));
    }

    // f(error) -> E2: the new error. A value passes on unchanged.
    template <typename F>
    auto map_error_basic(F f) const
    {
        using E2 = std::remove_cvref_t<std::invoke_result_t<F&, const E&>>;
        return expected_task<T, E2>(m_future.then([f = std::move(f)](const result_type& r) mutable {
            return Korvan::LibUtils::transform_error(r, f);
        }));
    }

    // f(error) is called for its side effect (undoing half-done work) and the error passes on
    // unchanged; when f returns a std::expected<T, E> instead, that result replaces the error.
    // A value passes on unchanged and f is not called.
    template <typename F>
    expected_task or_else(F f) const
    {
        using Out = std::remove_cvref_t<std::invoke_result_t<F&, const E&>>;
        return expected_task(m_future.then([f = std::move(f)](const result_type& r) mutable -> result_type {
            if (r.has_value())
                return r;
            if constexpr (std::is_void_v<Out>) {
                f(r.error());
                return r;
            } else {
                static_assert(std::is_same_v<Out, result_type>, "or_else must return nothing or the same result type");
                return f(r.error());
            }
        }));
    }

private:
    future_type m_future;
};

// A result that is already known, as a ready task.
template <typename T, typename E>
expected_task<T, E> make_ready_expected_task(std::expected<T, E> result)
{
    return expected_task<T, E>(Korvan::LibUtils::Futures::makeReadyFuture(std::move(result)));
}

// Runs f() -> std::expected<T, E> on the pool.
template <typename F>
auto async_expected(F f)
{
    using R = std::remove_cvref_t<std::invoke_result_t<F&>>;
    return expected_task<typename R::value_type, typename R::error_type>(Korvan::LibUtils::Futures::async(std::move(f)));
}

} // namespace libexpected_task
