#pragma once

#include <map>
#include <string>
#include <utility>

namespace Korvan::LibLumetQt::Data {

// The reader's verdict on a chamber: the general flag ("Green", "Yellow" or "Red") and every
// individual indicator by name, each with its flag colour and its score as texts.
struct ChamberQuality
{
    std::wstring flag;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> indicators;

    friend bool operator==(const ChamberQuality&, const ChamberQuality&) = default;
};

} // namespace Korvan::LibLumetQt::Data
