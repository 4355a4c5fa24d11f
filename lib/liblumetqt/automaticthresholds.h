#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace Korvan::LibLumet {
class Compensation;
}

namespace Korvan::LibLumetQt {

namespace Data {
class Experiment;
}

// The threshold that separates a list of fluorescence values into a low and a high group:
// two-cluster k-means (5 iterations and attempts, epsilon 5), then the midpoint between the top
// of the low group and the bottom of the high group, rounded half away from zero. Fewer than two
// values give 0. Throws gsl::narrowing_error when the midpoint rounds to a negative value, and
// what KMeansClusters throws.
std::uint64_t computeCompensationThreshold(const std::vector<double>& values);


} // namespace Korvan::LibLumetQt
