#include "liblumetqt/zoning/kmeansclusters.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <opencv2/core.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Korvan::LibLumetQt {

KMeansClusters::KMeansClusters(const std::vector<double>& values, std::size_t clusterCount, std::size_t iterations,
                               double epsilon)
    : m_values(values)
    , m_clusterCount(clusterCount)
{
    Expects(clusterCount >= 2);
    const int rows = gsl::narrow<int>(values.size());
    const int clusters = gsl::narrow<int>(clusterCount);
    const int iterationCount = gsl::narrow<int>(iterations);

    cv::Mat samples(rows, 1, CV_32F);
    for (int i = 0; i < rows; ++i) {
        const double value = values[static_cast<std::size_t>(i)];
        // Checked before the conversion: a NaN or a value beyond the float range would make the
        // distances meaningless, and the out-of-range conversion itself is undefined.
        if (!std::isfinite(value) || std::abs(value) > static_cast<double>(std::numeric_limits<float>::max()))
            throw LibUtils::RuntimeError(L"Unable to compute thresholds: a fluorescence value is not a finite number");
        samples.at<float>(i) = static_cast<float>(value);
    }

    cv::Mat labels;
    cv::Mat centers;
    cv::kmeans(samples, clusters, labels,
               cv::TermCriteria(cv::TermCriteria::COUNT + cv::TermCriteria::EPS, iterationCount, epsilon),
               iterationCount, cv::KMEANS_PP_CENTERS, centers);

    // Each label's first value, looked up in list order; the labels are then ordered by it. In one
    // dimension every cluster is an interval, so any member orders the clusters along the axis.
    std::vector<double> firstValue(clusterCount, 0.0);
    std::vector<bool> seen(clusterCount, false);
    for (int i = 0; i < rows; ++i) {
        const auto label = gsl::narrow<std::size_t>(labels.at<int>(i));
        Expects(label < clusterCount);
        if (!seen[label]) {
            seen[label] = true;
            firstValue[label] = values[static_cast<std::size_t>(i)];
        }
    }
    std::vector<std::size_t> order;
    for (std::size_t label = 0; label < clusterCount; ++label) {
        if (seen[label])
            order.push_back(label);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return firstValue[a] < firstValue[b]; });
    m_foundClusters = order.size();

    std::vector<std::size_t> positionOfLabel(clusterCount, 0);
    for (std::size_t position = 0; position < order.size(); ++position)
        positionOfLabel[order[position]] = position;

    m_positions.resize(values.size());
    for (int i = 0; i < rows; ++i)
        m_positions[static_cast<std::size_t>(i)] = positionOfLabel[static_cast<std::size_t>(labels.at<int>(i))];
}

std::vector<double> KMeansClusters::thresholds() const
{
    constexpr double lowest = std::numeric_limits<double>::lowest();
    constexpr double highest = std::numeric_limits<double>::max();
    std::vector<double> largest(m_clusterCount, lowest);
    std::vector<double> smallest(m_clusterCount, highest);
    double overallLargest = lowest;
    for (std::size_t i = 0; i < m_positions.size(); ++i) {
        const std::size_t position = m_positions[i];
        const double value = m_values[i];
        largest[position] = std::max(largest[position], value);
        smallest[position] = std::min(smallest[position], value);
        overallLargest = std::max(overallLargest, value);
    }

    std::vector<double> result;
    result.reserve(m_clusterCount - 1);
    for (std::size_t position = 1; position < m_clusterCount; ++position) {
        if (position < m_foundClusters)
            result.push_back((largest[position - 1] + smallest[position]) * 0.5);
        else
            result.push_back(overallLargest);
    }
    return result;
}

} // namespace Korvan::LibLumetQt
