#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt {

// The display copy of an amplification program, as the protocol views and the report show it.

struct ProtocolStep
{
    double temperature = 0.0; // degrees Celsius
    std::int32_t duration = 0; // seconds
    double rampRate = 0.0; // degrees Celsius per second

    friend bool operator==(const ProtocolStep&, const ProtocolStep&) = default;
};

struct ProtocolLoop;

// A step, or a loop of elements.
using ProtocolElement = std::variant<ProtocolStep, ProtocolLoop>;

struct ProtocolLoop
{
    std::vector<ProtocolElement> elements;
    std::int32_t repeatCount = 1;

    friend bool operator==(const ProtocolLoop&, const ProtocolLoop&) = default;
};

// A whole amplification program: its elements, repeated as a whole repeatCount times.
struct ThermocyclingProgram
{
    std::vector<ProtocolElement> elements;
    std::int32_t repeatCount = 1;

    friend bool operator==(const ThermocyclingProgram&, const ThermocyclingProgram&) = default;
};

} // namespace Korvan::LibLumetQt
