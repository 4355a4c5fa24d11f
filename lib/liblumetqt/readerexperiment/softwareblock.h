#pragma once

#include "libutils/korvanversion.h"

#include <string>

namespace Korvan::LibLumetQt::ReaderExperiment {

// The reader software and device that acquired (or are to acquire) the run.
struct SoftwareBlock
{
    LibUtils::KorvanVersion softwareVersion{0, 0, 0, 3};
    std::wstring softwareCommercialName;
    std::wstring serialNumber;
    std::wstring scannerResolution;
    std::wstring userName;

    friend bool operator==(const SoftwareBlock&, const SoftwareBlock&) = default;
};

} // namespace Korvan::LibLumetQt::ReaderExperiment
