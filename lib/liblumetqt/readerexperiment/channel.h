#pragma once

#include <string>

namespace Korvan::LibLumetQt::ReaderExperiment {

// A channel the reader may scan.
struct Channel
{
    std::wstring name;
    std::wstring targetId;
    bool enabled = false;

    friend bool operator==(const Channel&, const Channel&) = default;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
