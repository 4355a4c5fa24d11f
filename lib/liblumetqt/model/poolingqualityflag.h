#pragma once

#include "liblumetqt/model/chamber.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/poolingmanager.h"
#include "libutils/textconversion.h"

#include <gsl/assert>

#include <concepts>
#include <cstddef>
#include <span>
#include <string>

namespace Korvan::LibLumetQt {

// The worst quality flag of the pooling's chambers: "Red" over "Yellow" over "Green", any other
// flag counting as "Green"; the empty text for a pooling without chambers. flagOf(position) gives
// the flag of the chamber at that position. Contract: the pooling exists.
template <typename FlagOf>
    requires std::invocable<FlagOf, std::size_t>
std::wstring poolingQualityFlag(const PoolingManager<LibLumet::Index>& poolings, std::size_t pooling, FlagOf&& flagOf)
{
    Expects(pooling < poolings.poolings().size());
    std::string worst;
    for (const LibLumet::Index chamber : poolings.poolings()[pooling])
        worst = worstQcFlag(worst, LibUtils::toUtf8Lossy(flagOf(chamber.position)));
    return LibUtils::fromUtf8(worst);
}

// The same over chambers held in position order. Contract: every pooled position has a chamber.
inline std::wstring poolingQualityFlag(const PoolingManager<LibLumet::Index>& poolings, std::size_t pooling,
                                       std::span<const Data::Chamber> chambers)
{
    return poolingQualityFlag(poolings, pooling, [&](std::size_t position) -> const std::wstring& {
        Expects(position < chambers.size());
        return chambers[position].qualityFlag();
    });
}

} // namespace Korvan::LibLumetQt
