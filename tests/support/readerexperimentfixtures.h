#pragma once

#include "liblumetqt/readerexperiment/chamberresults.h"
#include "liblumetqt/readerexperiment/experiment.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// A reader experiment of one holder with the channels enabled (named "Fluo<id>", targets
// "Target<id>"), chip IDs ChipID1 to ChipID3 and samples "S<absolute number>", without results.
LibLumetQt::ReaderExperiment::Experiment readerExperiment(std::int32_t chipType, const std::vector<std::uint64_t>& channels);

// What the reader reports of a chamber it read: droplets carrying each channel, one artifact, a
// green general flag with one indicator, and one side × side picture per channel.
LibLumetQt::ReaderExperiment::ChamberResults readerChamberResults(const std::vector<std::uint64_t>& channels,
                                                                  std::size_t dropletCount = 3, int side = 4);

// `count` side × side pictures shaped like a droplet layer that all share one pixel buffer, for
// large templates that must not hold a copy per chamber.
std::vector<LibImageProcessing::Image> sharedChamberPictures(std::size_t count, int side);

// The AnalysisResults.json text of such results.
std::string analysisResultsJson(const std::vector<std::uint64_t>& channels, std::size_t dropletCount);

} // namespace Korvan::TestSupport
