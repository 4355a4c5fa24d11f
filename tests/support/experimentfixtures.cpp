#include "support/experimentfixtures.h"

#include <random>

namespace Korvan::TestSupport {

using LibLumetQt::Data::Chamber;
using LibLumetQt::Data::Experiment;

LibLumetQt::Data::ExperimentChannels experimentChannels(const std::vector<std::uint64_t>& ids)
{
    LibLumetQt::Data::ExperimentChannels channels;
    for (const auto id : ids) {
        channels.emplace(id, LibLumetQt::Data::ExperimentChannel{L"F" + std::to_wstring(id), L"T" + std::to_wstring(id),
                                                                 L"#00ff00", L"Channel_" + std::to_wstring(id + 1)});
    }
    return channels;
}

Experiment experimentOver(const std::vector<std::uint64_t>& channels, LibLumetQt::Data::Protocols protocols)
{
    LibLumetQt::Data::ChannelValues values;
    for (const auto id : channels)
        values.exposureTimes.emplace(id, 100);
    return Experiment(L"E", experimentChannels(channels), values, L"", LibLumet::ImageAnalysisConfig{}, L"e.lmr",
                      std::nullopt, std::move(protocols));
}

Chamber chamberWithDroplets(std::wstring chipId, std::wstring chamberId, const std::vector<std::uint64_t>& channels,
                            std::vector<LibLumet::Droplet> droplets)
{
    Chamber::ChannelData channelData;
    for (const auto channel : channels)
        channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
    return Chamber(std::move(chipId), std::move(chamberId), L"S", L"", std::move(droplets), std::move(channelData), {},
                   {}, L"run.zavdata", LibLumetQt::Data::ChamberQuality{L"Green", {}}, {}, std::nullopt, std::nullopt);
}

std::vector<LibLumet::Droplet> twoGroupDroplets(std::size_t count, const std::vector<std::size_t>& channels,
                                                std::uint32_t seed, const DropletGroups& groups)
{
    std::mt19937 engine(seed);
    const auto within = [&](std::size_t low, std::size_t high) {
        return low + static_cast<std::size_t>(engine()) % (high - low + 1);
    };
    std::vector<LibLumet::Droplet> droplets(count);
    for (auto& droplet : droplets) {
        droplet.x = static_cast<std::int32_t>(engine() % 4096);
        droplet.y = static_cast<std::int32_t>(engine() % 4096);
        for (const std::size_t channel : channels) {
            const bool positive = engine() % groups.positiveEvery == 0;
            droplet.fluo[channel] = positive ? within(groups.highMin, groups.highMax) : within(groups.lowMin, groups.lowMax);
        }
    }
    return droplets;
}

} // namespace Korvan::TestSupport
