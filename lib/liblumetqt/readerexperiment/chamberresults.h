#pragma once

#include "liblumetqt/model/chamberquality.h"
#include "libzavcore/image.h"

#include <string>
#include <vector>

namespace Korvan::LibLumetQt::ReaderExperiment {

// What the reader made of a chamber it has read; only the archive writer reads it.
struct ChamberResults
{
    Data::ChamberQuality qualityFlags;
    // One per enabled channel, in ascending channel order.
    std::vector<LibImageProcessing::Image> images;
    // UTF-8 texts of the reader's result documents.
    std::string analysisResultsJson;
    std::string analysisResultsXml;
    // The raw image files as the reader wrote them, normally one per image.
    std::vector<std::string> rawImageFiles;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
