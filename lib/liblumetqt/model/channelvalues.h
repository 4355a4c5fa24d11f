#pragma once

#include "liblumetqt/compensation/compensationfile.h"

namespace Korvan::LibLumetQt::Data {

// The scan values of an experiment.
struct ChannelValues
{
    // The focus (Z) of the scan.
    double focus = 0.0;
    // Per channel id, in milliseconds; compensation files are normalised and read with these.
    LibLumet::ExposureTimes exposureTimes;

    friend bool operator==(const ChannelValues&, const ChannelValues&) = default;
};

} // namespace Korvan::LibLumetQt::Data
