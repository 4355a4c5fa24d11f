/*
 * Builds a benchmark data set of random droplets over channels 0 to channelCount - 1: chambers are
 * named in a plate grid, per-channel thresholds are applied, and populations are added, first one
 * per channel and then pairs of channels. The experiment is then loaded into a new data set and
 * pending events are processed before returning.
 */
#include "support/randomdataset.h"

#include "support/datasetfixtures.h"

#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/posnegthreshold.h"

#include "support/stubuserservice.h"
#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"

#include <QCoreApplication>

#include <bit>
#include <numeric>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> randomDataSet(std::size_t chambers, std::size_t droplets,
                                                                   std::size_t channelCount, std::size_t populations)
{
    // The research edition, for the whole run.
    static LibElectronicRecords::Testing::InstalledStub services(false);
    // The offscreen platform is chosen unless the environment names one, before the application is
    // made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ensureGuiApplication();
    std::vector<std::uint64_t> channels(channelCount);
    std::iota(channels.begin(), channels.end(), std::uint64_t{0});
    const std::vector<std::size_t> ids(channels.begin(), channels.end());
    auto experiment = experimentOver(channels);
    for (std::size_t c = 0; c < chambers; ++c) {
        // Letters A to P repeat with a number every 16 chambers, and a new container every 96:
        // index 17 is C1 "B2", index 96 is C2 "A7".
        const std::wstring chamberId = std::wstring(1, static_cast<wchar_t>(L'A' + c % 16)) + std::to_wstring(c / 16 + 1);
        experiment.addChamber(chamberWithDroplets(L"C" + std::to_wstring(c / 96 + 1), chamberId, channels,
                                                               randomDroplets(droplets, ids, static_cast<std::uint32_t>(c))));
    }
    LibLumetQt::Zoning::PosNegThreshold thresholds(ids, chambers, true);
    for (const auto channel : ids)
        thresholds.setThresholdForAllChambers(channel, 20000 + 1000 * channel);
    experiment.setThresholds(thresholds);
    experiment.applyTemporaryZoning();
    // One zone per sign combination, 8 for three channels, with bit i of a zone read here as
    // positive in channel i.
    const std::size_t zones = std::size_t{1} << channelCount;
    for (std::size_t p = 0; p < populations; ++p) {
        const auto population = experiment.addPopulation();
        experiment.population(population).name = QString("P%1").arg(p);
        // The first channelCount populations are the single positives, one per channel.
        if (p < channelCount) {
            experiment.population(population).zones = LibLumetQt::Zoning::zonesPositiveInChannel(channelCount, p);
        } else {
            // Droplets positive in two channels.
            const std::size_t a = p % channelCount;
            // With three channels, p = 4 gives a = 1 and b = 2, so zones 6 and 7; with one channel
            // a equals b and the population holds the zones positive in it.
            const std::size_t b = (p + 1) % channelCount;
            for (std::size_t zone = 0; zone < zones; ++zone) {
                if ((zone >> a & 1) && (zone >> b & 1))
                    experiment.population(population).zones.push_back(zone);
            }
        }
    }
    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
    QCoreApplication::processEvents();
    return dataSet;
}

} // namespace Korvan::TestSupport
