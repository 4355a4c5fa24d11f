#pragma once

#include "liblumetqt/io/loadedexperiment.h"
#include "liblumetqt/model/chamberquality.h"
#include "liblumetqt/zoning/population.h"

#include "libelectronicrecords/regulatorydata.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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

// One chamber's droplets by pattern: bit b of a key means bright (5000) in the b-th channel in
// ascending id order, dark (100) otherwise.
struct PatternChamber
{
    std::map<std::uint64_t, std::size_t> counts;
    std::optional<double> dropletVolume;
    double dilution = 1.0;
    LibLumetQt::Data::ChamberQuality quality{L"Green", {}};
};

// A run "E" with thresholds of 1000 applied, chambers C1-A1, C1-A2, ... and the given populations;
// with records, an experiment that keeps an audit trail.
LibLumetQt::IO::LoadedExperiment patternRun(const std::vector<PatternChamber>& chambers,
                                            const std::vector<std::uint64_t>& channels,
                                            const std::vector<LibLumetQt::Population::Population>& populations,
                                            std::optional<LibElectronicRecords::RegulatoryData> records = std::nullopt);

// Thresholds of 1000 in every channel of every chamber, locked together, applied.
void applyThresholdsOf1000(LibLumetQt::Data::Experiment& experiment, const std::vector<std::uint64_t>& channels);

// A QGuiApplication for tests that need an event loop or fonts; made once.
void ensureGuiApplication();

} // namespace Korvan::TestSupport
