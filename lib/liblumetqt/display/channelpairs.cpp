#include "liblumetqt/display/channelpairs.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <cmath>

namespace Korvan::LibLumetQt {

std::vector<std::pair<std::uint64_t, std::uint64_t>> channelPairsFor2dPlots(const std::vector<std::uint64_t>& c)
{
    Expects(c.size() >= 3);
    switch (c.size()) {
    case 3:
        return {{c[0], c[1]}, {c[2], c[1]}, {c[0], c[2]}};
    case 4:
        return {{c[0], c[1]}, {c[2], c[1]}, {c[3], c[1]}};
    case 5:
        return {{c[0], c[1]}, {c[2], c[4]}, {c[3], c[1]}};
    default:
        return {{c[0], c[5]}, {c[2], c[4]}, {c[3], c[1]}};
    }
}

std::uint64_t roundNarrowToSize(double value)
{
    const double rounded = std::round(value);
    // 2^64 converts to a value that does not round-trip, and the conversion itself would be
    // undefined: refuse it (and NaN) before converting.
    if (!(rounded >= 0.0 && rounded < 18446744073709551616.0))
        throw gsl::narrowing_error();
    return gsl::narrow<std::uint64_t>(rounded);
}

} // namespace Korvan::LibLumetQt
