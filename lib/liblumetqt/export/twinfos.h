#pragma once

#include "libutils/korvanversion.h"

#include <string>

// What the application tells about itself: the software names and the version that exports and
// reports show. The shell fills one; the export page builds a fresh one per export.
struct TWInfos
{
    std::wstring analysisSoftwareName = L"Analysis";
    std::wstring controlSoftwareName = L"Reader";
    Korvan::LibUtils::KorvanVersion version;
    // Whether this is the regulated edition.
    bool regulated = false;
};
