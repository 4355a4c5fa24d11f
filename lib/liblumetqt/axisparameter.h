#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>

namespace Korvan::LibLumetQt {

// The axis of one channel on the plots: its label, its fluorophore and the range of its buffered
// intensities with a margin.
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
