#pragma once

#include <cstdint>
#include <optional>

namespace Korvan::LibLumetQt::Data {

// How the sample of one chamber is set up in one channel.
struct ChamberChannelData
{
    // Index into channelTypeNames ("U", "N", "P", "S").
    std::int32_t sampleType = 0;
    // The known concentration of a standard sample.
    std::optional<double> referenceConcentration;
    double dilutionFactor = 1.0;

    friend bool operator==(const ChamberChannelData&, const ChamberChannelData&) = default;
};

} // namespace Korvan::LibLumetQt::Data
