#pragma once

#include "liblumetqt/io/loadedexperiment.h"

#include "libelectronicrecords/regulatorydata.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Control chambers of a spill-over compensation: each chamber's sample-type letters (one per
// channel, "NNN", "PNN", ...) decide its droplets. Half of the droplets of a chamber with "P" at
// position c are positive in channel c: background + signal there, background + spill * signal in
// every other channel; all other droplets sit on the background. Every value carries the same
// small deterministic ripple (-2 to +2) in both groups, so the group means are exact.
struct SpilloverRun
{
    std::vector<std::uint64_t> channels{0, 1, 2};
    std::vector<std::wstring> chamberTypes{L"NNN", L"PNN", L"NPN", L"NNP"};
    std::size_t dropletsPerChamber = 200;
    std::uint64_t background = 100;
    std::uint64_t signal = 4900;
    double spill = 0.1;
    // Per channel, in channel order; 10 ms beyond the list.
    std::vector<std::uint64_t> exposures{10, 20, 40};
    // With records, an experiment that keeps an audit trail.
    std::optional<LibElectronicRecords::RegulatoryData> records;
};

// A run "E" of chambers C1-A1, C1-A2, ... with thresholds of 1000 applied. Contract: every type
// text holds one letter per channel, among U, N, P and S; a multiple of 10 droplets per chamber.
LibLumetQt::IO::LoadedExperiment spilloverRun(const SpilloverRun& run = {});

} // namespace Korvan::TestSupport
