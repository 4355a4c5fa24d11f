#pragma once

#include "liblumetqt/model/droplet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Readers of a chamber's "AnalysisResults.json" (UTF-8 text): the reader's droplets, the pixel
// positions of the artifacts it found and the mean droplet volume, all below the member "data".
// Each reader reads the whole text by itself, as a stream: it holds the text and what it returns,
// never a parsed tree of the document. Text that is not JSON, a member of the wrong kind
// or a missing "data", "droplets", "x" or "y" throws the JSON library's exception. Numbers lose
// their fraction and must then fit: positions in 32 bits, fluorescence in 64 bits unsigned,
// "version" and artifact positions non-negative in 32 bits; any other throws std::out_of_range
// naming the field ("droplets[3].x must be a whole number from ..."). A channel name that is not a
// number throws std::invalid_argument (std::out_of_range beyond 32 bits), and a channel beyond
// the fluorescence map's range what the map throws.
namespace Korvan::LibLumetQt::IO {

// In array order. In a version-1 document (the default) a droplet with exactly three channels
// 0, 1 and 2 means channels 0, 2 and 4: the early readers numbered three channels densely.
std::vector<LibLumet::Droplet> readDroplets(const std::string& text);
std::vector<std::pair<std::uint64_t, std::uint64_t>> readArtifacts(const std::string& text);
std::optional<double> readMeanVolume(const std::string& text);

struct AnalysisResults
{
    std::vector<LibLumet::Droplet> droplets;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> artifacts;
    std::optional<double> meanVolume;
};
// The three readers over one parse of the text: a chamber's document is read once.
AnalysisResults readAnalysisResults(const std::string& text);
// readArtifacts and readDroplets, in this order, over one parse of the text; no mean volume is
// read, so a "mean_volume" of any kind is ignored.
AnalysisResults readDropletsAndArtifacts(const std::string& text);

} // namespace Korvan::LibLumetQt::IO
