#pragma once

#include <cstddef>
#include <expected>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::IO {

// Combines results that were all computed beforehand: the tuple of their values in argument
// order, or the error of the leftmost result that holds one. Values are moved out of the results.
template <typename E, typename... T>
std::expected<std::tuple<T...>, E> gatherResults(std::expected<T, E>... results)
{
    static_assert(sizeof...(T) >= 2, "gather at least two results");
    std::optional<E> error;
    // Left to right; the first error met stays.
    ((error || results.has_value() || (error.emplace(std::move(results.error())), true)), ...);
    if (error)
        return std::unexpected(std::move(*error));
    return std::tuple<T...>(std::move(*results)...);
}

// Applies the operation to the elements in list order and collects the values, stopping at the
// first error, which becomes the result; elements after it are not visited.
template <typename List, typename Operation>
auto collectResults(const List& list, Operation&& operation)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Operation&, decltype(*std::begin(list))>>;
    using Value = typename Result::value_type;
    using Error = typename Result::error_type;
    std::vector<Value> values;
    if constexpr (requires { list.size(); })
        values.reserve(list.size());
    for (const auto& element : list) {
        auto result = operation(element);
        if (!result)
            return std::expected<std::vector<Value>, Error>(std::unexpect, std::move(result.error()));
        values.push_back(std::move(*result));
    }
    return std::expected<std::vector<Value>, Error>(std::move(values));
}

} // namespace Korvan::LibLumetQt::IO
