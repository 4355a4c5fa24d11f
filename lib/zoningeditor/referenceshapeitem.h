#pragma once

#include <QColor>
#include <QPainterPath>
#include <qwt_plot_shapeitem.h>

class QwtPlot;

namespace Korvan::ZoningEditor {

// The dashed outline of where an item stood before the user moved it. Its owner keeps a pointer
// to it; the plot may delete it first when the plot itself goes away (its z lies just below the
// owner's, so the plot reaches it before the owner), and then the owner's pointer is cleared.
class ReferenceShapeItem : public QwtPlotShapeItem {
public:
    // Attached to the plot, not autoscaled, with the dashed pen of the colour.
    ReferenceShapeItem(QwtPlot* plot, const QPainterPath& shape, const QColor& color, double ownerZ,
                       ReferenceShapeItem** ownerSlot);
    ~ReferenceShapeItem() override;

    ReferenceShapeItem(const ReferenceShapeItem&) = delete;
    ReferenceShapeItem& operator=(const ReferenceShapeItem&) = delete;

    void setColor(const QColor& color);

    // Detaches and deletes the item in the slot, if any, and empties the slot.
    static void destroy(ReferenceShapeItem*& slot);

private:
    ReferenceShapeItem** m_ownerSlot;
};

} // namespace Korvan::ZoningEditor
