/*
 * Builds Chamber values for tests straight from the Chamber constructor. chamberNamed gives each
 * listed channel a default-constructed ChamberChannelData and sets the quality flag.
 * chambersFlagged makes one such chamber per flag, numbered by position.
 */
#include "support/chamberfixtures.h"

namespace Korvan::TestSupport {

using LibLumetQt::Data::Chamber;

Chamber chamberNamed(std::wstring chipId, std::wstring chamberId, std::wstring sampleName, std::wstring context,
                     std::wstring qualityFlag, const std::vector<std::uint64_t>& channels)
{
    Chamber::ChannelData channelData;
    for (const auto channel : channels)
        channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
    // The empty braces leave droplets, images and the other parts empty. The two trailing nullopts
    // leave unset the protocol key and the droplet volume, the slots that fullExperiment and
    // patternRun fill.
    return Chamber(std::move(chipId), std::move(chamberId), std::move(sampleName), std::move(context), {},
                   std::move(channelData), {}, {}, L"run.zavdata", LibLumetQt::Data::ChamberQuality{std::move(qualityFlag), {}},
                   {}, std::nullopt, std::nullopt);
}

std::vector<Chamber> chambersFlagged(const std::vector<std::wstring>& flags)
{
    std::vector<Chamber> chambers;
    // Ids start at A0, so flags {"Green", "Red"} give C1-A0 flagged Green and C1-A1 flagged Red,
    // both of sample S over channels 0, 1 and 2.
    for (std::size_t k = 0; k < flags.size(); ++k)
        chambers.push_back(chamberNamed(L"C1", L"A" + std::to_wstring(k), L"S", {}, flags[k]));
    return chambers;
}

} // namespace Korvan::TestSupport
