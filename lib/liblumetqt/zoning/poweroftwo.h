#pragma once

#include <cstddef>

namespace Korvan::LibLumetQt::Zoning {

// 2^exponent as an exact unsigned 64-bit value. Zone counts and zone bits are powers of two of a
// channel count or position; one that does not fit throws gsl::narrowing_error rather than
// wrapping or invoking an undefined conversion.
std::size_t exactPowerOfTwo(std::size_t exponent);

} // namespace Korvan::LibLumetQt::Zoning
