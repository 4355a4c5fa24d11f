/*
 * Sets up an imported experiment once its chambers and poolings exist: automatic thresholds and
 * one population per channel as a default classification, then display positions that keep the
 * chambers of a pooling together. Each population covers exactly the zones whose bit for its
 * channel is set.
 */
#include "liblumetqt/io/zavdata/importedexperimentsetup.h"

#include "liblumetqt/model/experiment.h"

#include <QString>

#include <gsl/assert>

namespace Korvan::LibLumetQt::Data {

std::vector<std::size_t> populationIndexesPositiveInChannel(std::size_t channelCount, std::size_t place)
{
    std::vector<std::size_t> zones;
    // A zone number holds one bit per channel, so there are 2^channelCount zones; with 3 channels
    // and place 1 the result is 2, 3, 6 and 7.
    const std::size_t zoneCount = std::size_t{1} << channelCount;
    for (std::size_t zone = 0; zone < zoneCount; ++zone) {
        if ((zone >> place) & 1u)
            zones.push_back(zone);
    }
    return zones;
}

void setUpDefaultAnalysis(Experiment& experiment, const LibLumet::Compensation& compensation,
                          const std::vector<std::uint64_t>& channels, const ExperimentChannels& channelMap)
{
    Expects(channels.size() == channelMap.size());
    experiment.computeAutomaticThresholds(compensation, channels);
    // place follows the map's iteration order, so the n-th channel of the map gets bit n of the
    // zone number.
    std::size_t place = 0;
    for (const auto& [id, channel] : channelMap) {
        const auto index = experiment.addPopulation();
        auto& population = experiment.population(index);
        population.name = QString::fromStdWString(channel.fluorophore);
        population.color = QColor(QString::fromStdWString(channel.color));
        population.zones = populationIndexesPositiveInChannel(channels.size(), place);
        population.specificNegativeZones = false;
        population.negativeZones.clear();
        ++place;
    }
}

void assignDisplayPositions(Experiment& experiment)
{
    const auto& poolings = experiment.poolings();
    std::uint64_t unpooled = 0;
    for (std::size_t position = 0; position < experiment.chamberCount(); ++position) {
        const LibLumet::Index index(position);
        auto& chamber = experiment.chamber(index);
        if (const auto pooling = experiment.poolingOf(index)) {
            const auto& members = poolings[pooling->position];
            chamber.displayPosition = pooling->position;
            chamber.displaySubPosition = static_cast<std::uint64_t>(std::find(members.begin(), members.end(), index) - members.begin());
        } else {
            // Unpooled chambers are numbered after all poolings in chamber order: with two
            // poolings they get 2, 3 and so on, each at sub-position 0.
            chamber.displayPosition = poolings.size() + unpooled++;
            chamber.displaySubPosition = 0;
        }
    }
}

} // namespace Korvan::LibLumetQt::Data
