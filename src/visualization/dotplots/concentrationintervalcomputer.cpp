/*
 * Builds the points, whiskers and axis labels of the concentration plot for one population from a
 * list of rows, each a chamber or a pooling. valuesOf reads a chamber's diluted concentration and
 * bounds from the data set's population statistics, or computes a pooling's over its chambers.
 * series places the rows at 1, 2, 3, ..., keeps only finite values, and then chooses or applies
 * the log scale. The public flags are state shared with the caller: automaticScale decides whether
 * series overwrites isScaleLog, and isScaleLog decides which zero and non-positive values are
 * removed.
 */
#include "visualization/dotplots/concentrationintervalcomputer.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/statistics/pooledconcentration.h"

#include <gsl/assert>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <variant>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// The concentration of one row with the lower and upper bound of its interval; any of the three
// may be non-finite, which series treats as absent.
struct RowValues
{
    double concentration;
    double lower;
    double upper;
};

RowValues valuesOf(const LibLumetQt::Data::ExperimentDataSet& dataSet, const LibLumetQt::ExperimentMvc::RowId& row,
                   LibLumetQt::Population::Index population)
{
    // A row holds either a chamber index or a pooling index; a chamber's values come straight from
    // its statistics for the population.
    if (const auto* chamber = std::get_if<LibLumet::Index>(&row)) {
        const auto& statistics = dataSet.populationStatistics(*chamber, population);
        return {statistics.dilutedConcentration, statistics.dilutedConcentrationMin, statistics.dilutedConcentrationMax};
    }
    const auto pooling = std::get<LibLumetQt::PoolingIndex>(row);
    // A pooling's values are computed over the chambers that its position selects among the
    // experiment's poolings.
    const auto& chambers = dataSet.experiment().poolings().at(pooling.position);
    const LibLumetQt::Data::PooledConcentration pooled(&dataSet, population, &chambers);
    return {pooled.concentration(), pooled.concentrationMin(), pooled.concentrationMax()};
}

} // namespace

ConcentrationIntervalComputer::ConcentrationIntervalComputer(const LibLumetQt::Data::ExperimentDataSet* dataSet)
    : m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

ConcentrationSeries ConcentrationIntervalComputer::series(const std::vector<LibLumetQt::ExperimentMvc::RowId>& rows)
{
    Expects(population.has_value());
    ConcentrationSeries result;
    // Positions advance for every row, drawn or not, so a skipped row leaves a gap: rows A, B (no
    // finite concentration), C give points at 1 and 3 and labels at 1, 2 and 3.
    double position = 0;
    for (const auto& row : rows) {
        position += 1;
        result.labels[position] = m_dataSet->sortedIndexOfRow(row).toString();
        const auto values = valuesOf(*m_dataSet, row, *population);
        if (!std::isfinite(values.concentration))
            continue;
        result.points.append(QPointF(position, values.concentration));
        // Each whisker runs from the concentration to one bound, and is left out on its own when
        // that bound is not finite.
        if (std::isfinite(values.upper))
            result.upperIntervals.append(QwtIntervalSample(position, values.concentration, values.upper));
        if (std::isfinite(values.lower))
            result.lowerIntervals.append(QwtIntervalSample(position, values.lower, values.concentration));
    }
    // With the manual scale, isScaleLog keeps whatever the caller set.
    if (automaticScale) {
        if (result.points.isEmpty()) {
            // With no drawn point there is nothing to compare, so the axis falls back to linear.
            isScaleLog = false;
        } else {
            // Only the concentrations are compared, not the bounds: 5 and 800 give a ratio of 160,
            // so the axis turns log.
            const auto [smallest, largest] = std::minmax_element(result.points.cbegin(), result.points.cend(),
                                                                 [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
            // A smallest value of 0 under a positive largest one divides to infinity: log.
            isScaleLog = largest->y() / smallest->y() > 100;
        }
    }
    if (isScaleLog) {
        result.axisTitle = QCoreApplication::translate("ConcentrationIntervalComputer", "C stock (cp/uL - log)");
        // Zero concentrations have no place on a log axis and are removed; their whiskers go with
        // the dropped positions below.
        result.points.erase(std::remove_if(result.points.begin(), result.points.end(), [](const QPointF& p) { return p.y() == 0; }),
                            result.points.end());
        const auto notDrawable = [](const QwtIntervalSample& sample) {
            return sample.interval.minValue() <= 0 || sample.interval.maxValue() <= 0;
        };
        // Positions of any whisker with a bound at or below zero. Both whiskers at such a position
        // are removed, while its point stays unless it was zero.
        std::vector<double> dropped;
        for (const auto* series : {&result.lowerIntervals, &result.upperIntervals}) {
            for (const auto& sample : *series) {
                if (notDrawable(sample))
                    dropped.push_back(sample.value);
            }
        }
        const auto isDropped = [&dropped](const QwtIntervalSample& sample) {
            return std::find(dropped.begin(), dropped.end(), sample.value) != dropped.end();
        };
        for (auto* series : {&result.lowerIntervals, &result.upperIntervals})
            series->erase(std::remove_if(series->begin(), series->end(), isDropped), series->end());
    } else {
        result.axisTitle = QCoreApplication::translate("ConcentrationIntervalComputer", "C stock (cp/uL - linear)");
    }
    return result;
}

} // namespace Korvan::Gui::Visualization::Dotplots
