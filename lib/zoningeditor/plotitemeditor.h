#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRegion>

#include <functional>

class QEvent;
class QMouseEvent;
class QwtPlot;

namespace Korvan::ZoningEditor {

class PlotItemAbstract;
class PlotOverlay;

// Turns the mouse events of one plot into transitions of the plot's zoning items: highlights the
// item under the pointer, presses, selects, drags and releases them, and tells the owning plot when
// a drag starts and ends. It keeps no state of its own: every event recomputes its lists from the
// plot's current items.
class PlotItemEditor : public QObject {
    Q_OBJECT
public:
    // Contract: the plot is not null. The editor is a child of the plot.
    explicit PlotItemEditor(QwtPlot* plot);
    ~PlotItemEditor() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

    QList<PlotItemAbstract*> allItems() const;
    QList<PlotItemAbstract*> visibleItems() const;
    QList<PlotItemAbstract*> hoveredItems() const;
    QList<PlotItemAbstract*> selectedItems() const;
    QList<PlotItemAbstract*> itemsInState(int state) const;
    QList<PlotItemAbstract*> itemsAt(QPoint canvasPosition) const;

    void clearSelection();
    void clearHover();
    void detachItem(PlotItemAbstract* item);
    void updateOverlay();
    QRegion overlayMaskHint() const { return {}; }

signals:
    void startItemMoving(QList<Korvan::ZoningEditor::PlotItemAbstract*> items);
    void endItemMoving(QList<Korvan::ZoningEditor::PlotItemAbstract*> items);
    // Forwarded by the owning plots; the editor itself never emits it.
    void itemSelectionModified();

private:
    bool onMouseMove(QEvent* event);
    bool onMousePress(QEvent* event);
    bool onMouseRelease(QEvent* event);
    bool onLeave(QEvent* event);
    bool dispatch(QEvent* event);
    QList<PlotItemAbstract*> itemsWhere(const std::function<bool(const PlotItemAbstract&)>& keep) const;
    void updateHover(QPoint canvasPosition);
    void releasePressedItems(QMouseEvent* event, QPoint canvasPosition);
    QPoint canvasPosition(const QMouseEvent* event) const;

    QwtPlot* m_plot;
    PlotOverlay* m_overlay;
};

} // namespace Korvan::ZoningEditor
