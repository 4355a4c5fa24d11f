#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace Korvan::LibZavCore {

// One step of an amplification program.
struct ThermalStep
{
    double temperature = 0.0; // degrees Celsius
    std::int32_t duration = 0; // seconds
    double slope = 0.0; // degrees Celsius per second
    bool operator==(const ThermalStep&) const = default;
};

struct ProtocolElement;

// A whole amplification program, or a loop inside one.
struct ThermalStepList
{
    std::vector<ProtocolElement> elements;
    std::int32_t iterations = 1;

    bool operator==(const ThermalStepList& other) const;
};

// A step, or a loop of steps.
struct ProtocolElement : std::variant<ThermalStep, ThermalStepList>
{
    using std::variant<ThermalStep, ThermalStepList>::variant;

    bool isLoop() const { return index() == 1; }
    const ThermalStep& step() const { return std::get<0>(base()); }
    const ThermalStepList& loop() const { return std::get<1>(base()); }
    ThermalStepList& loop() { return std::get<1>(base()); }

    bool operator==(const ProtocolElement& other) const;

private:
    const std::variant<ThermalStep, ThermalStepList>& base() const { return *this; }
    std::variant<ThermalStep, ThermalStepList>& base() { return *this; }
};

} // namespace Korvan::LibZavCore
