#pragma once

#include "liblumetqt/chamber.h"
#include "liblumetqt/poolingmanager.h"

#include <cstddef>
#include <span>
#include <string>

namespace Korvan::LibLumetQt {

// The worst quality flag of the pooling's chambers: "Red" over "Yellow" over "Green", any other
// flag counting as "Green"; the empty text for a pooling without chambers. The chambers are the
// experiment's, in position order. Contracts: the pooling exists and every pooled position has a
// chamber.
std::wstring poolingQualityFlag(const PoolingManager<LibLumet::Index>& poolings, std::size_t pooling,
                                std::span<const Data::Chamber> chambers);

} // namespace Korvan::LibLumetQt
