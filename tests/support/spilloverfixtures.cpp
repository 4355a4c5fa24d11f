/*
 * Builds an experiment of synthetic control chambers for spill-over tests. Each chamber's letters
 * decide which droplets are bright and in which channel, and thresholds of 1000 finish the run.
 */
#include "support/spilloverfixtures.h"

#include "support/datasetfixtures.h"
#include "support/experimentfixtures.h"

#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/assert>

#include <cmath>

namespace Korvan::TestSupport {

LibLumetQt::IO::LoadedExperiment spilloverRun(const SpilloverRun& run)
{
    // Odd and even droplets each meet all five ripple values once per ten droplets, so the group
    // means come out exact only for multiples of 10.
    Expects(run.dropletsPerChamber % 10 == 0);
    LibLumetQt::Data::ChannelValues values;
    for (std::size_t c = 0; c < run.channels.size(); ++c)
        values.exposureTimes[run.channels[c]] = c < run.exposures.size() ? run.exposures[c] : 10;
    LibLumetQt::Data::Experiment experiment(L"E", experimentChannels(run.channels), values, L"", LibLumet::ImageAnalysisConfig{},
                                            L"e.lmr", run.records, {});
    // With the defaults, 0.1 × 4900 rounds to 490.
    const auto spilled = static_cast<std::uint64_t>(std::llround(run.spill * static_cast<double>(run.signal)));
    for (std::size_t k = 0; k < run.chamberTypes.size(); ++k) {
        const std::wstring& types = run.chamberTypes[k];
        Expects(types.size() == run.channels.size());
        // Only the first P counts; a chamber with no P has no bright droplets.
        const auto positive = types.find(L'P');
        std::vector<LibLumet::Droplet> droplets;
        for (std::size_t d = 0; d < run.dropletsPerChamber; ++d) {
            LibLumet::Droplet droplet;
            droplet.x = static_cast<std::int32_t>(d);
            // Both halves see the same ripples, each cycle of five summing to zero.
            const auto ripple = static_cast<std::int64_t>(d % 5) - 2;
            // Odd-numbered droplets are the bright half. For "PNN" with the defaults, they hold
            // 5000 in channel 0 and 590 in channels 1 and 2, while even ones hold 100, each value
            // plus the ripple.
            const bool bright = positive != std::wstring::npos && d % 2 == 1;
            for (std::size_t c = 0; c < run.channels.size(); ++c) {
                std::uint64_t value = run.background;
                if (bright)
                    value += c == positive ? run.signal : spilled;
                droplet.fluo[run.channels[c]] = static_cast<std::uint64_t>(static_cast<std::int64_t>(value) + ripple);
            }
            droplets.push_back(droplet);
        }
        LibLumetQt::Data::Chamber::ChannelData channelData;
        for (std::size_t c = 0; c < run.channels.size(); ++c) {
            LibLumetQt::Data::ChamberChannelData data;
            // Each letter becomes that channel's sample type.
            data.sampleType = LibLumetQt::channelTypeFromString(std::wstring(1, types[c]));
            channelData.emplace(run.channels[c], data);
        }
        experiment.addChamber(LibLumetQt::Data::Chamber(L"C1", L"A" + std::to_wstring(k + 1), L"S", L"", std::move(droplets),
                                                        std::move(channelData), {}, {}, L"run.zavdata",
                                                        LibLumetQt::Data::ChamberQuality{L"Green", {}}, {}, std::nullopt,
                                                        std::nullopt));
    }
    applyThresholdsOf1000(experiment, run.channels);
    // Cleared so the run loads unmodified after the chambers were added.
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

} // namespace Korvan::TestSupport
