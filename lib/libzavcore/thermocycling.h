#pragma once

#include "libzavcore/error.h"
#include "libzavcore/thermalsteplist.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvan::LibZavCore {

// A position in a program: x at the top level; y inside the loop found at x.
struct ProgramIndex
{
    std::uint64_t x = 0;
    std::optional<std::uint64_t> y;
};

// The three edits leave the program unchanged when they fail.
Result<void> insertTemperature(ThermalStepList& program, const ThermalStep& step, const ProgramIndex& index);
Result<void> insertLoop(ThermalStepList& program, const ThermalStepList& loop, const ProgramIndex& beforeIndex);
Result<void> deleteStep(ThermalStepList& program, const ProgramIndex& index);

// Thermocycling.xml to a program and back. After a failed read the program holds what was built
// before the failure and is to be discarded.
Result<void> readThermocyclingProgram(ThermalStepList& program, const std::string& xml);
Result<std::string> writeThermocyclingProgram(const ThermalStepList& program);

} // namespace Korvan::LibZavCore
