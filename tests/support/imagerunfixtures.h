#pragma once

#include "liblumetqt/io/loadedexperiment.h"

#include <QPoint>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::TestSupport {

// A run for the chamber-image widgets: chambers C1-A1, C1-A2, ... whose images are 64 × 48 grey
// pictures, one per channel (background grey 10 in the first channel, 20 in the second, ...), with
// a 3 × 3 square of grey 200 on each of the twelve droplets of imageRunDropletCentres. The four
// droplets of the top row are bright (5000) in the first channel, the others dark (100)
// everywhere; thresholds of 1000 are applied and population "P0" holds the droplets positive in
// the first channel. Every chamber has artefacts at (3, 3) and (60, 44) and the quality
// indicators "Droplet Count" (Green, "12"), "Image Sharpness" (Yellow, "0.5") and "Artifacts"
// (Red, "2").
struct ImageRunOptions
{
    std::size_t chambers = 2;
    std::vector<std::uint64_t> channels{0, 2, 4};
    // 0 lumbra (marks of radius 7), else another chip type (radius 4).
    std::int32_t chipType = 0;
    // With electronic records: in a regulated session the permissions then depend on the user.
    bool withRecords = false;
    // Every chamber's quality indicators (name to flag colour and score) in place of the three above.
    std::optional<std::map<std::wstring, std::pair<std::wstring, std::wstring>>> indicators;
};

LibLumetQt::IO::LoadedExperiment imageRun(const ImageRunOptions& options = {});

// (10 + 15 i, 10 + 14 j) for rows j = 0..2 and columns i = 0..3, row by row.
std::vector<QPoint> imageRunDropletCentres();

inline constexpr int imageRunWidth = 64;
inline constexpr int imageRunHeight = 48;

} // namespace Korvan::TestSupport
