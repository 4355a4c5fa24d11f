/*
 * Holds what one sample's details file records.
 */
#pragma once

#include <cstdint>
#include <string>

namespace Korvan::LibZavCore::IO {

enum class SampleType : std::int32_t { PositiveControl = 0, NegativeControl = 1, Known = 2, Unknown = 3 };

// One sample of "samples/<id>/details.json".
struct Sample
{
    std::wstring name;
    // A default-constructed sample has a dilution of 1.0 and the Unknown type.
    double dilution = 1.0;
    SampleType type = SampleType::Unknown;
    std::wstring context;
    bool operator==(const Sample&) const = default;
};

} // namespace Korvan::LibZavCore::IO
