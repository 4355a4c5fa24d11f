/*
 * Builds LoadedExperiment values whose fluorescences fall well apart from a threshold of 1000:
 * bright droplets are 5000 and dark ones 100. loadedRun and patternRun first fill the chambers,
 * then call applyThresholdsOf1000, then add their populations. They clear the modified flag last,
 * so a test starts from an unmodified experiment. ensureGuiApplication creates a QGuiApplication
 * only when the process has none.
 */
#include "support/datasetfixtures.h"

#include "liblumetqt/zoning/populationchannels.h"
#include "liblumetqt/zoning/posnegthreshold.h"
#include "support/experimentfixtures.h"

#include <QGuiApplication>

namespace Korvan::TestSupport {

// Every channel of every chamber, locked together.
void applyThresholdsOf1000(LibLumetQt::Data::Experiment& experiment, const std::vector<std::uint64_t>& channels)
{
    // PosNegThreshold takes size_t ids, so the channel ids are copied into that type first.
    const std::vector<std::size_t> ids(channels.begin(), channels.end());
    LibLumetQt::Zoning::PosNegThreshold thresholds(ids, experiment.chamberCount(), true);
    for (const auto channel : ids)
        thresholds.setThresholdForAllChambers(channel, 1000);
    experiment.setThresholds(thresholds);
    // The thresholds are handed to the experiment first and only then applied, so both steps
    // happen inside this one call.
    experiment.applyTemporaryZoning();
}

LibLumetQt::IO::LoadedExperiment loadedRun(const std::vector<ChamberCounts>& chambers,
                                           const std::vector<std::uint64_t>& channels, const std::wstring& chip)
{
    auto experiment = experimentOver(channels);
    for (std::size_t c = 0; c < chambers.size(); ++c) {
        // Example: {positives 3, total 10} over channels {0, 2, 4} gives droplets 0–2 a value of
        // 5000 in channel 0 and 100 in channels 2 and 4. Droplets 3–9 get 100 in every channel.
        std::vector<LibLumet::Droplet> droplets(chambers[c].total);
        for (std::size_t d = 0; d < droplets.size(); ++d) {
            // Each droplet's x is its index in the chamber, so droplets can be told apart; y keeps
            // its default.
            droplets[d].x = static_cast<std::int32_t>(d);
            for (const auto channel : channels)
                droplets[d].fluo[channel] = (channel == channels.front() && d < chambers[c].positives) ? 5000 : 100;
        }
        // Chamber ids start at A1 here, unlike chambersFlagged, which starts at A0.
        experiment.addChamber(chamberWithDroplets(chip, L"A" + std::to_wstring(c + 1), channels, std::move(droplets)));
    }
    applyThresholdsOf1000(experiment, channels);
    const auto population = experiment.addPopulation();
    experiment.population(population).name = "P0";
    experiment.population(population).zones = LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 0);
    // Setting up the fixture must not count as an edit, so the modified flag is cleared after
    // every change.
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

LibLumetQt::IO::LoadedExperiment patternRun(const std::vector<PatternChamber>& chambers,
                                            const std::vector<std::uint64_t>& channels,
                                            const std::vector<LibLumetQt::Population::Population>& populations,
                                            std::optional<LibElectronicRecords::RegulatoryData> records)
{
    LibLumetQt::Data::ChannelValues values;
    // patternRun constructs the experiment itself so it can pass the records. Its ChannelValues
    // stay empty, so there are no exposure times, unlike experimentOver, which gives each channel
    // 100.
    LibLumetQt::Data::Experiment experiment(L"E", experimentChannels(channels), values, L"", LibLumet::ImageAnalysisConfig{},
                                            L"e.lmr", std::move(records), {});
    for (std::size_t c = 0; c < chambers.size(); ++c) {
        std::vector<LibLumet::Droplet> droplets;
        // Example over channels {0, 2}: counts {{1, 3}, {3, 2}} give three droplets bright in
        // channel 0 only, then two bright in channels 0 and 2. Keys come in ascending order
        // because counts is a std::map.
        for (const auto& [pattern, count] : chambers[c].counts) {
            for (std::size_t d = 0; d < count; ++d) {
                LibLumet::Droplet droplet;
                // x counts droplets across all patterns of the chamber, so it runs 0, 1, 2, …
                // without repeats.
                droplet.x = static_cast<std::int32_t>(droplets.size());
                for (std::size_t b = 0; b < channels.size(); ++b)
                    droplet.fluo[channels[b]] = ((pattern >> b) & 1u) != 0 ? 5000 : 100;
                droplets.push_back(droplet);
            }
        }
        LibLumetQt::Data::Chamber::ChannelData channelData;
        for (const auto channel : channels) {
            LibLumetQt::Data::ChamberChannelData data;
            // Every channel of a chamber gets that chamber's one dilution factor.
            data.dilutionFactor = chambers[c].dilution;
            channelData.emplace(channel, data);
        }
        experiment.addChamber(LibLumetQt::Data::Chamber(L"C1", L"A" + std::to_wstring(c + 1), L"S", L"", std::move(droplets),
                                                        std::move(channelData), {}, {}, L"run.zavdata",
                                                        chambers[c].quality, {}, std::nullopt,
                                                        chambers[c].dropletVolume));
    }
    applyThresholdsOf1000(experiment, channels);
    for (const auto& population : populations)
        experiment.population(experiment.addPopulation()) = population;
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

void ensureGuiApplication()
{
    // These are static because Qt needs argc and argv to stay valid for the whole life of the
    // application object.
    static int argc = 1;
    static char name[] = "test_liblumetqt";
    static char* argv[] = {name, nullptr};
    // The static initialiser runs once per process. When another QGuiApplication already exists,
    // nothing is created. A created one is kept for the rest of the process.
    static QGuiApplication* application = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)application;
}

} // namespace Korvan::TestSupport
