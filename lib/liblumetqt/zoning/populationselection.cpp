/*
 * Holds one selection as a variant of either a zone list or a polygon, plus the two channel ids
 * and an optional colour. The accessors for each alternative check which one is held.
 */
#include "liblumetqt/zoning/populationselection.h"

#include <gsl/assert>

#include <utility>

namespace Korvan::LibLumetQt {

// Only this constructor sets a colour. The other two leave it empty and keep the given channels.
PopulationSelection::PopulationSelection(LibLumet::ZoneContainer_t zones, const QColor& color)
    : m_selection(std::move(zones))
    , m_color(color)
{
}

PopulationSelection::PopulationSelection(LibLumet::ZoneContainer_t zones, std::size_t xChannel, std::size_t yChannel)
    : m_selection(std::move(zones))
    , m_xChannel(xChannel)
    , m_yChannel(yChannel)
{
}

PopulationSelection::PopulationSelection(const QPolygonF& polygon, std::size_t xChannel, std::size_t yChannel)
    : m_selection(polygon)
    , m_xChannel(xChannel)
    , m_yChannel(yChannel)
{
}

const LibLumet::ZoneContainer_t& PopulationSelection::zones() const
{
    // std::get would throw std::bad_variant_access on the wrong alternative. The contract rejects
    // that case first.
    Expects(isZoneList());
    return std::get<LibLumet::ZoneContainer_t>(m_selection);
}

const QPolygonF& PopulationSelection::polygon() const
{
    Expects(!isZoneList());
    return std::get<QPolygonF>(m_selection);
}

} // namespace Korvan::LibLumetQt
