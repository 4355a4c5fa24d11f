/*
 * std::equal walks both maps together in ascending id order, failing on differing lengths, and the
 * lambda checks every channel field except name.
 */
#include "liblumetqt/model/experimentchannel.h"

#include <algorithm>

namespace Korvan::LibLumetQt::Data {

bool channelMapsEqual(const ExperimentChannels& a, const ExperimentChannels& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.fluorophore == y.second.fluorophore
            && x.second.targetId == y.second.targetId && x.second.color == y.second.color;
    });
}

} // namespace Korvan::LibLumetQt::Data
