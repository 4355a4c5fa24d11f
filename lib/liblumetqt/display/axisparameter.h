#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>

namespace Korvan::LibLumetQt {

// One channel's plot axis: its label and fluorescence range.
struct AxisParameter
{
    std::uint64_t channelId = 0;
    // The fluorophore, followed by " *" while no compensation is applied.
    QString label;
    QString fluorophore;
    std::uint64_t min = 0;
    std::uint64_t max = 0;

    friend bool operator==(const AxisParameter&, const AxisParameter&) = default;
};

} // namespace Korvan::LibLumetQt

Q_DECLARE_METATYPE(Korvan::LibLumetQt::AxisParameter)
