#pragma once

#include "liblumetqt/model/chamberchanneldata.h"
#include "liblumetqt/readerexperiment/chamberresults.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace Korvan::LibLumetQt::ReaderExperiment {

// The set-up of one chamber of a reader experiment.
struct Chamber
{
    Chamber();

    std::wstring sampleName;
    std::wstring context;
    std::wstring timeStamp;
    std::optional<ChamberResults> results;
    std::map<std::uint64_t, Data::ChamberChannelData> channelData;
    bool enabled = true;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
