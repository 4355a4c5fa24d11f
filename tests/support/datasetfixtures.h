#pragma once

#include "liblumetqt/loadedexperiment.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Droplets of one chamber: the first `positives` are bright in the first channel only.
struct ChamberCounts
{
    std::size_t positives = 0;
    std::size_t total = 0;
};

// A run "E" with one chamber per entry (chip `chip`, chambers A1, A2, ...), thresholds of 1000 in
// every channel applied, and population "P0" of the droplets positive in the first channel.
LibLumetQt::IO::LoadedExperiment loadedRun(const std::vector<ChamberCounts>& chambers,
                                           const std::vector<std::uint64_t>& channels = {0, 2, 4},
                                           const std::wstring& chip = L"C1");

// A QGuiApplication for tests that need an event loop or fonts; made once.
void ensureGuiApplication();

} // namespace Korvan::TestSupport
