#include "liblumetqt/statistics/populationseparability.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/zoneset.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Korvan::LibLumetQt::Data {

namespace {

double distance(const double* point, const std::vector<double>& centre)
{
    double sum = 0;
    for (std::size_t k = 0; k < centre.size(); ++k)
        sum += (point[k] - centre[k]) * (point[k] - centre[k]);
    return std::sqrt(sum);
}

} // namespace

PopulationSeparability populationSeparability(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                              Population::Index population)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const auto& definition = dataSet.population(population);
    const auto channelSet = Zoning::populationChannels(dataSet.experiment().appliedZoning(), definition);
    const std::vector<std::size_t> channels(channelSet.begin(), channelSet.end());
    const std::size_t d = channels.size();
    const ZoneSet positiveZones(definition.zones);
    const ZoneSet negativeZones(definition.negativeZones);
    const auto& droplets = dataSet.pipeline().bufferModel().buffer(chamber.position).droplets();

    // One walk over the buffer copies the points of each side, packed, and sums the centroids in
    // droplet order; the distances then read the packed points only. The walk reads the zone lists
    // and the value columns of the population's channels, never whole droplets.
    const auto& fields = droplets.fields();
    const auto& zoneLists = droplets.zones();
    std::vector<std::size_t> columns(d);
    for (std::size_t k = 0; k < d; ++k)
        columns[k] = fields.columnOf(channels[k]);
    std::vector<double> positivePoints;
    std::vector<double> negativePoints;
    std::vector<double> positiveCentre(d, 0.0);
    std::vector<double> negativeCentre(d, 0.0);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const auto& zones = zoneLists[i];
        std::vector<double>* points = nullptr;
        std::vector<double>* centre = nullptr;
        if (positiveZones.intersects(zones)) {
            points = &positivePoints;
            centre = &positiveCentre;
        } else if (!definition.specificNegativeZones || negativeZones.intersects(zones)) {
            points = &negativePoints;
            centre = &negativeCentre;
        } else {
            continue;
        }
        for (std::size_t k = 0; k < d; ++k) {
            // As a droplet's own lookup fails for a channel it lacks.
            if (columns[k] == fields.channelCount() || !fields.carries(i, columns[k]))
                throw std::out_of_range("FluorescenceMap::at: no such channel");
            const auto value = static_cast<double>(fields.column(columns[k])[i]);
            points->push_back(value);
            (*centre)[k] += value;
        }
    }
    const std::size_t positives = d == 0 ? 0 : positivePoints.size() / d;
    const std::size_t negatives = d == 0 ? 0 : negativePoints.size() / d;
    PopulationSeparability result;
    for (auto& value : positiveCentre)
        value /= static_cast<double>(positives);
    for (auto& value : negativeCentre)
        value /= static_cast<double>(negatives);
    if (positives > 0)
        result.positiveMeans = positiveCentre;
    if (negatives > 0)
        result.negativeMeans = negativeCentre;

    double positiveSpread = 0;
    for (std::size_t i = 0; i < positivePoints.size(); i += d)
        positiveSpread += distance(positivePoints.data() + i, positiveCentre);
    double negativeSpread = 0;
    double separation = 0;
    for (std::size_t i = 0; i < negativePoints.size(); i += d) {
        negativeSpread += distance(negativePoints.data() + i, negativeCentre);
        separation += distance(negativePoints.data() + i, positiveCentre);
    }
    const auto p = static_cast<double>(positives);
    const auto q = static_cast<double>(negatives);
    positiveSpread /= p;
    negativeSpread /= q;
    separation /= q;
    result.positiveStandardDeviation = positives < 2 ? nan : std::sqrt(p / (p - 1)) * positiveSpread;
    result.negativeStandardDeviation = negatives < 2 ? nan : std::sqrt(q / (q - 1)) * negativeSpread;
    result.separability = (d == 0 || positives < 2 || negatives < 2)
                              ? nan
                              : separation / (result.positiveStandardDeviation + result.negativeStandardDeviation);
    return result;
}

} // namespace Korvan::LibLumetQt::Data
