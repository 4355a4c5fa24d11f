#pragma once

#include "guitools/visualization/polygoncreator.h"

#include "libutils/polygon.h"

#include <QList>
#include <QPoint>
#include <QPointF>

#include <optional>

class QGraphicsItem;
class QGraphicsLineItem;
class QGraphicsPolygonItem;

namespace Korvan::LumetGui::Tarnwell::Visualization {

// The exclusion areas being drawn on a chamber image, as yellow items of the host's scene: the
// finished polygons filled, the one in progress as a chain of edges. It only holds them on screen;
// the host reads exclusionPolygons when the user applies them. Scene coordinates are image pixels.
class ExclusionHandler : public PolygonCreator
{
public:
    ExclusionHandler() = default;
    ~ExclusionHandler() override;

    bool isCreatingPolygon() const override;

    void addExclusionPolygon(const LibUtils::Polygon& polygon);
    // One polygon per item, in the order added, each vertex rounded to a pixel.
    LibUtils::PolygonContainer_t exclusionPolygons() const;
    void clearExclusionItems();
    // The octagon of radius 6 around the centre.
    void excludeAround(QPoint centre);
    // The first polygon added that contains the point; null when none does.
    QGraphicsPolygonItem* polygonItemAt(QPointF point) const;
    // Contract: an item of this handler.
    void removeExclusionItem(QGraphicsPolygonItem* item);
    int exclusionItemCount() const { return static_cast<int>(m_exclusionItems.size()); }

protected:
    void addFloatingVertex(QPointF point) override;
    void commitPolygon() override;
    void placeFloatingVertex(QPointF point) override;
    void moveFloatingVertex(QPointF point) override;
    void discardPolygon() override;
    void onClickWithoutPolygon(QPointF point) override;
    bool hasTooFewVertices() const override;
    void createQuickPolygon(QPointF point) override;

    // The centre of the drawn droplet under the point, if any.
    virtual std::optional<QPointF> dropletAt(QPointF point) const = 0;
    virtual void addItemToScene(QGraphicsItem* item) = 0;
    // Without deleting it.
    virtual void removeItemFromScene(QGraphicsItem* item) = 0;

private:
    QList<QGraphicsPolygonItem*> m_exclusionItems;
    QList<QGraphicsLineItem*> m_edgeItems;
};

} // namespace Korvan::LumetGui::Tarnwell::Visualization
