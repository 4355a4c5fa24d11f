#include "support/datasetfixtures.h"

#include "liblumetqt/populationchannels.h"
#include "liblumetqt/posnegthreshold.h"
#include "support/experimentfixtures.h"

#include <QGuiApplication>

namespace Korvan::TestSupport {

LibLumetQt::IO::LoadedExperiment loadedRun(const std::vector<ChamberCounts>& chambers,
                                           const std::vector<std::uint64_t>& channels, const std::wstring& chip)
{
    auto experiment = experimentOver(channels);
    for (std::size_t c = 0; c < chambers.size(); ++c) {
        std::vector<LibLumet::Droplet> droplets(chambers[c].total);
        for (std::size_t d = 0; d < droplets.size(); ++d) {
            droplets[d].x = static_cast<std::int32_t>(d);
            for (const auto channel : channels)
                droplets[d].fluo[channel] = (channel == channels.front() && d < chambers[c].positives) ? 5000 : 100;
        }
        experiment.addChamber(chamberWithDroplets(chip, L"A" + std::to_wstring(c + 1), channels, std::move(droplets)));
    }
    const std::vector<std::size_t> ids(channels.begin(), channels.end());
    LibLumetQt::Zoning::PosNegThreshold thresholds(ids, chambers.size(), true);
    for (const auto channel : ids)
        thresholds.setThresholdForAllChambers(channel, 1000);
    experiment.setThresholds(thresholds);
    experiment.applyTemporaryZoning();
    const auto population = experiment.addPopulation();
    experiment.population(population).name = "P0";
    experiment.population(population).zones = LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 0);
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "test_liblumetqt";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)application;
}

} // namespace Korvan::TestSupport
