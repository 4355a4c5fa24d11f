/*
 * Builds the dashed outline one z step below its owner and keeps the owner's slot pointing only at
 * a live item. destroy empties the slot before deleting, and the destructor empties it when the
 * plot deletes the item.
 */
#include "zoningeditor/referenceshapeitem.h"

#include <QPen>
#include <qwt_plot.h>

namespace Korvan::ZoningEditor {

ReferenceShapeItem::ReferenceShapeItem(QwtPlot* plot, const QPainterPath& shape, const QColor& color, double ownerZ,
                                       ReferenceShapeItem** ownerSlot)
    : m_ownerSlot(ownerSlot)
{
    setItemAttribute(QwtPlotItem::AutoScale, false);
    setRenderHint(QwtPlotItem::RenderAntialiased, true);
    setZ(ownerZ - 1.0);
    setShape(shape);
    setColor(color);
    attach(plot);
}

ReferenceShapeItem::~ReferenceShapeItem()
{
    // Only a slot still holding this item is cleared, so a slot already emptied or refilled is
    // left alone.
    if (m_ownerSlot != nullptr && *m_ownerSlot == this)
        *m_ownerSlot = nullptr;
}

void ReferenceShapeItem::setColor(const QColor& color)
{
    QPen pen(color, 1.0, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin);
    setPen(pen);
    setBrush(Qt::NoBrush);
}

void ReferenceShapeItem::destroy(ReferenceShapeItem*& slot)
{
    if (slot == nullptr)
        return;
    ReferenceShapeItem* item = slot;
    slot = nullptr;
    item->detach();
    delete item;
}

} // namespace Korvan::ZoningEditor
