#pragma once

#include "liblumetqt/compensation/compensation.h"

#include <string>

#include <QMetaType>

namespace Korvan::LibLumet {

// A compensation with the name the user knows it by: the file name (extension kept) of a loaded
// or saved file, the experiment name for a computed one, empty when it has none.
struct CompensationWithName
{
    std::wstring name;
    Compensation compensation;

    friend bool operator==(const CompensationWithName&, const CompensationWithName&) = default;
};

} // namespace Korvan::LibLumet

Q_DECLARE_METATYPE(Korvan::LibLumet::CompensationWithName)
