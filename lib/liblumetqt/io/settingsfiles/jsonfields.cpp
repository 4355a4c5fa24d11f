/*
 * The error helper shared by the scalar field readers, and the unsigned 64-bit reader. That reader
 * takes exact integers first and handles a real by truncating it and checking its range.
 */
#include "liblumetqt/io/settingsfiles/jsonfields.h"

#include <cmath>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO {

void throwJsonTypeError(const nlohmann::json& value, const char* expected)
{
    // Code 302 and the message shape match the JSON library's own conversion errors, so a caller
    // catching nlohmann::json::type_error handles both alike.
    throw nlohmann::json::type_error::create(302, std::string("type must be ") + expected + ", but is " + value.type_name(), &value);
}

std::optional<std::uint64_t> JsonReader<std::uint64_t>::read(const nlohmann::json& value)
{
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>();
    // The cast wraps a negative integer modulo 2^64: -1 gives 18446744073709551615.
    if (value.is_number_integer())
        return static_cast<std::uint64_t>(value.get<std::int64_t>());
    if (!value.is_number_float())
        throwJsonTypeError(value, "number");
    // Converting a real outside the target's range is undefined, so the range is checked first.
    const double truncated = std::trunc(value.get<double>());
    constexpr double twoTo64 = 18446744073709551616.0;
    constexpr double twoTo63 = 9223372036854775808.0;
    if (truncated >= 0.0 && truncated < twoTo64)
        return static_cast<std::uint64_t>(truncated);
    // A negative real goes through int64 so it wraps like an integer: -2.5 truncates to -2 and
    // gives 2^64 - 2.
    if (truncated < 0.0 && truncated >= -twoTo63)
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(truncated));
    throw std::out_of_range("number " + value.dump() + " does not fit an unsigned 64-bit integer");
}

} // namespace Korvan::LibLumetQt::IO
