/*
 * Manages exclusion polygons drawn over a scene of droplets. While a polygon is being drawn, each
 * vertex is a line item from the previous point to a floating end that follows the pointer.
 * Committing turns the chain of line ends into a filled polygon item. m_edgeItems holds the chain
 * under construction and m_exclusionItems the committed polygons, and both go on and off the
 * host's scene through addItemToScene and removeItemFromScene. A click while no polygon is being
 * drawn removes the polygon under it, or else excludes an octagon round the droplet there.
 */
#include "guitools/visualization/exclusionhandler.h"

#include <gsl/gsl>

#include <QBrush>
#include <QGraphicsLineItem>
#include <QGraphicsPolygonItem>
#include <QPen>

#include <cmath>
#include <vector>

namespace Korvan::LumetGui::Tarnwell::Visualization {

namespace {

const QColor exclusionColor(Qt::yellow);

// Rounds to the nearest pixel, halves away from zero, so 2.5 becomes 3 and -2.5 becomes -3;
// gsl::narrow throws if the result does not fit in 32 bits.
LibUtils::Polygon::Point pixelOf(QPointF point)
{
    return {gsl::narrow<std::int32_t>(std::lround(point.x())), gsl::narrow<std::int32_t>(std::lround(point.y()))};
}

} // namespace

ExclusionHandler::~ExclusionHandler()
{
    // The items still on the host's scene belong to it once the handler goes: the scene deletes them.
}

bool ExclusionHandler::isCreatingPolygon() const
{
    return !m_edgeItems.isEmpty();
}

bool ExclusionHandler::hasTooFewVertices() const
{
    // A single edge holds only the first placed vertex and its floating end, too few for an area.
    return m_edgeItems.size() == 1;
}

void ExclusionHandler::addFloatingVertex(QPointF point)
{
    // Starts as a zero-length line at the point; placeFloatingVertex later moves its end.
    auto* edge = new QGraphicsLineItem(QLineF(point, point));
    edge->setPen(QPen(exclusionColor));
    m_edgeItems.append(edge);
    addItemToScene(edge);
}

void ExclusionHandler::commitPolygon()
{
    std::vector<LibUtils::Polygon::Point> points;
    // The first edge's start is the first vertex and each edge's end adds the next one, so n edges
    // give n + 1 points.
    if (!m_edgeItems.isEmpty())
        points.push_back(pixelOf(m_edgeItems.front()->line().p1()));
    for (const auto* edge : m_edgeItems)
        points.push_back(pixelOf(edge->line().p2()));
    addExclusionPolygon(LibUtils::Polygon(points));
}

void ExclusionHandler::placeFloatingVertex(QPointF point)
{
    Expects(!m_edgeItems.isEmpty());
    auto* edge = m_edgeItems.back();
    // Only the end moves; the start stays on the last placed vertex.
    edge->setLine(QLineF(edge->line().p1(), point));
}

void ExclusionHandler::moveFloatingVertex(QPointF point)
{
    placeFloatingVertex(point);
}

void ExclusionHandler::discardPolygon()
{
    for (auto* edge : m_edgeItems) {
        // Taken off the scene before deletion, so the scene keeps no pointer to the freed item.
        removeItemFromScene(edge);
        delete edge;
    }
    m_edgeItems.clear();
}

void ExclusionHandler::onClickWithoutPolygon(QPointF point)
{
    // A click inside a committed polygon removes that polygon and does nothing else.
    if (auto* item = polygonItemAt(point)) {
        removeExclusionItem(item);
        return;
    }
    if (const auto droplet = dropletAt(point))
        excludeAround(QPoint(static_cast<int>(std::lround(droplet->x())), static_cast<int>(std::lround(droplet->y()))));
}

void ExclusionHandler::createQuickPolygon(QPointF /*point*/) {}

void ExclusionHandler::addExclusionPolygon(const LibUtils::Polygon& polygon)
{
    QPolygonF shape;
    for (const auto& point : polygon.points())
        shape.append(QPointF(point.x, point.y));
    auto* item = new QGraphicsPolygonItem(shape);
    item->setPen(QPen(exclusionColor));
    QColor fill = exclusionColor;
    fill.setAlpha(100);
    // Filled at alpha 100 of 255, so the droplets underneath stay visible.
    item->setBrush(QBrush(fill, Qt::SolidPattern));
    addItemToScene(item);
    m_exclusionItems.append(item);
}

LibUtils::PolygonContainer_t ExclusionHandler::exclusionPolygons() const
{
    LibUtils::PolygonContainer_t polygons;
    for (const auto* item : m_exclusionItems) {
        std::vector<LibUtils::Polygon::Point> points;
        for (const auto& vertex : item->polygon())
            points.push_back(pixelOf(vertex + item->scenePos()));
        polygons.emplace_back(points);
    }
    return polygons;
}

void ExclusionHandler::clearExclusionItems()
{
    // Loops over a copy because removeExclusionItem removes from m_exclusionItems during the loop.
    const auto items = m_exclusionItems;
    for (auto* item : items)
        removeExclusionItem(item);
    m_exclusionItems.clear();
}

void ExclusionHandler::excludeAround(QPoint centre)
{
    // Eight offsets reaching 6 pixels along the axes and 4 on the diagonals: centre (100, 50)
    // gives (100, 56), (104, 54), (106, 50) and so on.
    static const std::vector<QPoint> octagon{{0, 6}, {4, 4}, {6, 0}, {4, -4}, {0, -6}, {-4, -4}, {-6, 0}, {-4, 4}};
    std::vector<LibUtils::Polygon::Point> points;
    for (const auto& offset : octagon)
        points.push_back({centre.x() + offset.x(), centre.y() + offset.y()});
    addExclusionPolygon(LibUtils::Polygon(points));
}

QGraphicsPolygonItem* ExclusionHandler::polygonItemAt(QPointF point) const
{
    for (auto* item : m_exclusionItems)
        if (item->polygon().containsPoint(point, Qt::WindingFill))
            return item;
    return nullptr;
}

void ExclusionHandler::removeExclusionItem(QGraphicsPolygonItem* item)
{
    // The item must be one of the committed exclusion polygons.
    Expects(m_exclusionItems.contains(item));
    removeItemFromScene(item);
    m_exclusionItems.removeOne(item);
    // Once off the scene and out of the list, the item belongs to the handler, which deletes it.
    delete item;
}

} // namespace Korvan::LumetGui::Tarnwell::Visualization
