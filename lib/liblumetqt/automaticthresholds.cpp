#include "liblumetqt/automaticthresholds.h"

#include "liblumetqt/kmeansclusters.h"

#include <gsl/narrow>

#include <cmath>

namespace Korvan::LibLumetQt {

std::uint64_t computeCompensationThreshold(const std::vector<double>& values)
{
    if (values.size() < 2)
        return 0;
    const KMeansClusters clusters(values, 2, 5, 5.0);
    const double rounded = std::round(clusters.thresholds().front());
    // Checked before the cast, which is undefined for a negative value or one of 2^64 and more.
    if (!(rounded >= 0.0) || rounded >= 18446744073709551616.0)
        throw gsl::narrowing_error();
    return static_cast<std::uint64_t>(rounded);
}

} // namespace Korvan::LibLumetQt
