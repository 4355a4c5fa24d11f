#pragma once

// Value-or-error results are std::expected. The standard library of this toolchain has no monadic
// members yet, so the chaining steps are free functions here, named after the members that later
// standards give std::expected:
//   and_then(r, f)        f(value) -> expected<U, E>; an error passes on untouched, f is not called
//   transform(r, f)       f(value) -> U (or void);    an error passes on untouched
//   transform_error(r, f) f(error) -> E2;             a value passes on untouched
//   or_else(r, f)         f(error) -> expected<T, E2>; a value passes on untouched

#include <expected>
#include <functional>
#include <type_traits>
#include <utility>

namespace Korvan::LibUtils {

template <typename T, typename E>
using Expected = std::expected<T, E>;

using std::unexpected;

namespace Detail {
template <typename R>
using ValueOf = typename std::remove_cvref_t<R>::value_type;
template <typename R>
using ErrorOf = typename std::remove_cvref_t<R>::error_type;
} // namespace Detail

template <typename R, typename F>
auto and_then(R&& result, F&& f)
{
    using T = Detail::ValueOf<R>;
    if constexpr (std::is_void_v<T>) {
        using Next = std::remove_cvref_t<std::invoke_result_t<F>>;
        if (!result.has_value())
            return Next(std::unexpect, std::forward<R>(result).error());
        return std::invoke(std::forward<F>(f));
    } else {
        using Next = std::remove_cvref_t<std::invoke_result_t<F, decltype(*std::forward<R>(result))>>;
        if (!result.has_value())
            return Next(std::unexpect, std::forward<R>(result).error());
        return std::invoke(std::forward<F>(f), *std::forward<R>(result));
    }
}

template <typename R, typename F>
auto transform(R&& result, F&& f)
{
    using T = Detail::ValueOf<R>;
    using E = Detail::ErrorOf<R>;
    if constexpr (std::is_void_v<T>) {
        using U = std::remove_cv_t<std::invoke_result_t<F>>;
        if (!result.has_value())
            return std::expected<U, E>(std::unexpect, std::forward<R>(result).error());
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f));
            return std::expected<U, E>();
        } else {
            return std::expected<U, E>(std::invoke(std::forward<F>(f)));
        }
    } else {
        using U = std::remove_cv_t<std::invoke_result_t<F, decltype(*std::forward<R>(result))>>;
        if (!result.has_value())
            return std::expected<U, E>(std::unexpect, std::forward<R>(result).error());
        if constexpr (std::is_void_v<U>) {
            std::invoke(std::forward<F>(f), *std::forward<R>(result));
            return std::expected<U, E>();
        } else {
            return std::expected<U, E>(std::invoke(std::forward<F>(f), *std::forward<R>(result)));
        }
    }
}

template <typename R, typename F>
auto transform_error(R&& result, F&& f)
{
    using T = Detail::ValueOf<R>;
    using E2 = std::remove_cv_t<std::invoke_result_t<F, decltype(std::forward<R>(result).error())>>;
    if (result.has_value()) {
        if constexpr (std::is_void_v<T>)
            return std::expected<T, E2>();
        else
            return std::expected<T, E2>(*std::forward<R>(result));
    }
    return std::expected<T, E2>(std::unexpect, std::invoke(std::forward<F>(f), std::forward<R>(result).error()));
}

template <typename R, typename F>
auto or_else(R&& result, F&& f)
{
    using T = Detail::ValueOf<R>;
    using Next = std::remove_cvref_t<std::invoke_result_t<F, decltype(std::forward<R>(result).error())>>;
    if (result.has_value()) {
        if constexpr (std::is_void_v<T>)
            return Next();
        else
            return Next(*std::forward<R>(result));
    }
    return std::invoke(std::forward<F>(f), std::forward<R>(result).error());
}

// Reads the value of a result, throwing std::bad_expected_access<E> when it holds an error.
template <typename R>
decltype(auto) valueOrThrow(R&& result)
{
    return std::forward<R>(result).value();
}

} // namespace Korvan::LibUtils
