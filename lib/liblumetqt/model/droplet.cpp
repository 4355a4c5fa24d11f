/*
 * Reads a droplet's fluorescence by channel and raises the shared out_of_range error, naming the
 * channel, when it is missing.
 */
#include "liblumetqt/model/droplet.h"

#include <stdexcept>
#include <string>

namespace Korvan::LibLumet {

std::size_t Droplet::fluorescence(std::size_t channel) const
{
    const auto found = fluo.find(channel);
    if (found == fluo.end())
        throwMissingFluorescence(channel);
    return found->second;
}

void throwMissingFluorescence(std::size_t channel)
{
    throw std::out_of_range("droplet has no fluorescence value for channel " + std::to_string(channel));
}

} // namespace Korvan::LibLumet
