/*
 * Starts a chamber with an entry for every channel in channelColorIds, set to type 0, no reference
 * concentration and dilution 1.
 */
#include "liblumetqt/readerexperiment/chamber.h"

#include "liblumetqt/model/datamodelconstants.h"

namespace Korvan::LibLumetQt::ReaderExperiment {

Chamber::Chamber()
{
    for (const auto& [channel, colorId] : channelColorIds)
        channelData.emplace(channel, Data::ChamberChannelData{0, std::nullopt, 1.0});
}

} // namespace Korvan::LibLumetQt::ReaderExperiment
