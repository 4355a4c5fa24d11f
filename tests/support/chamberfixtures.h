#pragma once

#include "liblumetqt/model/chamber.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// A chamber with channel data for the given channels, no droplets and no images, reader details
// left at their defaults.
LibLumetQt::Data::Chamber chamberNamed(std::wstring chipId, std::wstring chamberId, std::wstring sampleName,
                                       std::wstring context = {}, std::wstring qualityFlag = L"Green",
                                       const std::vector<std::uint64_t>& channels = {0, 1, 2});

// Chambers "C1-A0", "C1-A1", ... with the given quality flags, in order.
std::vector<LibLumetQt::Data::Chamber> chambersFlagged(const std::vector<std::wstring>& flags);

} // namespace Korvan::TestSupport
