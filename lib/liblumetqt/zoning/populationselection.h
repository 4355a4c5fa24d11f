#pragma once

#include "liblumetqt/model/dropletwithzones.h"

#include <QColor>
#include <QMetaType>
#include <QPolygonF>

#include <cstddef>
#include <optional>
#include <variant>

namespace Korvan::LibLumetQt {

// What a plot asks the chamber images to highlight: a list of zones (a selected population, or
// zones picked on a dot plot) or the polygon being drawn on a dot plot of (x, y).
class PopulationSelection
{
public:
    // No zone, no colour: what a queued signal's copy of a selection is built from.
    PopulationSelection() = default;
    // A selected population: its zones and colour; both channels 0.
    PopulationSelection(LibLumet::ZoneContainer_t zones, const QColor& color);
    PopulationSelection(LibLumet::ZoneContainer_t zones, std::size_t xChannel, std::size_t yChannel);
    PopulationSelection(const QPolygonF& polygon, std::size_t xChannel, std::size_t yChannel);

    bool isZoneList() const { return std::holds_alternative<LibLumet::ZoneContainer_t>(m_selection); }
    // Contract: a zone-list selection.
    const LibLumet::ZoneContainer_t& zones() const;
    // Contract: a polygon selection.
    const QPolygonF& polygon() const;
    std::size_t xChannel() const { return m_xChannel; }
    std::size_t yChannel() const { return m_yChannel; }
    const std::optional<QColor>& color() const { return m_color; }

private:
    std::variant<LibLumet::ZoneContainer_t, QPolygonF> m_selection;
    std::size_t m_xChannel = 0;
    std::size_t m_yChannel = 0;
    std::optional<QColor> m_color;
};

} // namespace Korvan::LibLumetQt

Q_DECLARE_METATYPE(Korvan::LibLumetQt::PopulationSelection)
