#include "liblumetqt/zoning/poweroftwo.h"

#include <gsl/narrow>

#include <cmath>
#include <limits>

namespace Korvan::LibLumetQt::Zoning {

std::size_t exactPowerOfTwo(std::size_t exponent)
{
    // Converting a double beyond the target range is undefined, so the failing case is caught
    // before the conversion.
    if (exponent >= static_cast<std::size_t>(std::numeric_limits<std::size_t>::digits))
        throw gsl::narrowing_error();
    return gsl::narrow<std::size_t>(std::pow(2.0, static_cast<double>(exponent)));
}

} // namespace Korvan::LibLumetQt::Zoning
