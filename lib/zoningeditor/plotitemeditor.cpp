/*
 * Drives the zoning items of one plot from its mouse events. The editor filters the plot's events,
 * and dispatch routes move, press, release and leave to one handler each. Each handler rebuilds
 * its item lists by state from the plot's current items, then moves items between Idle, Pressed,
 * Selected and Moving through processEvent. A move that starts a drag and a release that ends a
 * press or drag consume the event; presses, hover moves and leaves pass on to the plot.
 */
#include "zoningeditor/plotitemeditor.h"

#include "zoningeditor/plotitemabstract.h"
#include "zoningeditor/plotoverlay.h"

#include "libutils/log.h"

#include <QMouseEvent>
#include <qwt_plot.h>
#include <qwt_plot_canvas.h>

#include <gsl/assert>

#include <exception>
#include <map>

namespace Korvan::ZoningEditor {

namespace {

using Handler = bool (PlotItemEditor::*)(QEvent*);

} // namespace

PlotItemEditor::PlotItemEditor(QwtPlot* plot) : QObject(plot), m_plot(plot), m_overlay(nullptr)
{
    Expects(plot != nullptr);
    // Registered so that signals carrying item lists can be delivered through queued connections.
    qRegisterMetaType<QList<PlotItemAbstract*>>();
    // Tracking makes moves arrive with no button held, which the hover highlighting needs.
    plot->setAttribute(Qt::WA_MouseTracking, true);
    plot->canvas()->setAttribute(Qt::WA_MouseTracking, true);
    m_overlay = new PlotOverlay(plot->canvas(), this);
    // The filter sits on the plot widget, so canvasPosition maps event positions into canvas
    // coordinates.
    plot->installEventFilter(this);
}

PlotItemEditor::~PlotItemEditor() = default;

bool PlotItemEditor::eventFilter(QObject* watched, QEvent* event)
{
    // A mouse handler must never let an exception into the event loop.
    try {
        if (watched == m_plot)
            if (const auto handled = dispatch(event); handled)
                return true;
    } catch (const std::exception& error) {
        LibUtils::log(L"Zoning editor: a mouse event failed: " + QString::fromUtf8(error.what()).toStdWString(),
                      LibUtils::Severity::error);
        return false;
    } catch (...) {
        LibUtils::log(L"Zoning editor: a mouse event failed", LibUtils::Severity::error);
        return false;
    }
    return QObject::eventFilter(watched, event);
}

bool PlotItemEditor::dispatch(QEvent* event)
{
    // Built once; event types not listed here are not handled.
    static const std::map<QEvent::Type, Handler> eventHandlers{
        {QEvent::MouseMove, &PlotItemEditor::onMouseMove},
        {QEvent::MouseButtonPress, &PlotItemEditor::onMousePress},
        {QEvent::MouseButtonRelease, &PlotItemEditor::onMouseRelease},
        {QEvent::Leave, &PlotItemEditor::onLeave},
    };
    const auto found = eventHandlers.find(event->type());
    if (found == eventHandlers.end())
        return false;
    return (this->*(found->second))(event);
}

QPoint PlotItemEditor::canvasPosition(const QMouseEvent* event) const
{
    return m_plot->canvas()->mapFrom(m_plot, event->pos());
}

QList<PlotItemAbstract*> PlotItemEditor::allItems() const
{
    QList<PlotItemAbstract*> items;
    // Only items of the zoning run-time type are collected; the cast skips any other item that
    // shares it.
    for (QwtPlotItem* item : m_plot->itemList(PlotItemAbstract::ZoningItemRtti))
        if (auto* zoningItem = dynamic_cast<PlotItemAbstract*>(item))
            items.append(zoningItem);
    return items;
}

QList<PlotItemAbstract*> PlotItemEditor::itemsWhere(const std::function<bool(const PlotItemAbstract&)>& keep) const
{
    QList<PlotItemAbstract*> items;
    for (PlotItemAbstract* item : allItems())
        if (keep(*item))
            items.append(item);
    return items;
}

QList<PlotItemAbstract*> PlotItemEditor::visibleItems() const
{
    return itemsWhere([](const PlotItemAbstract& item) { return item.isVisible(); });
}

QList<PlotItemAbstract*> PlotItemEditor::hoveredItems() const
{
    return itemsWhere([](const PlotItemAbstract& item) { return item.isHovered(); });
}

QList<PlotItemAbstract*> PlotItemEditor::selectedItems() const
{
    return itemsInState(Selected);
}

QList<PlotItemAbstract*> PlotItemEditor::itemsInState(int state) const
{
    return itemsWhere([state](const PlotItemAbstract& item) { return item.state() == state; });
}

QList<PlotItemAbstract*> PlotItemEditor::itemsAt(QPoint canvasPosition) const
{
    QList<PlotItemAbstract*> items;
    for (PlotItemAbstract* item : visibleItems())
        if (item->hitTest(QPointF(canvasPosition)))
            items.append(item);
    return items;
}

void PlotItemEditor::clearSelection()
{
    for (PlotItemAbstract* item : itemsInState(Selected))
        item->processEvent(Idle, QPoint(0, 0), Qt::LeftButton);
    m_plot->replot();
}

void PlotItemEditor::clearHover()
{
    m_plot->canvas()->setCursor(Qt::CrossCursor);
    for (PlotItemAbstract* item : hoveredItems())
        PlotItemAbstract::applyHover(item, false, QPointF());
    m_plot->replot();
}

void PlotItemEditor::detachItem(PlotItemAbstract* item)
{
    item->detachFromPlot();
}

void PlotItemEditor::updateOverlay()
{
    m_overlay->updateOverlay();
}

bool PlotItemEditor::onMouseMove(QEvent* event)
{
    auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const QPoint p = canvasPosition(mouseEvent);
    // For a move event Qt reports Qt::NoButton here; the buttons held are in buttons().
    const Qt::MouseButton b = mouseEvent->button();
    const QList<PlotItemAbstract*> pressed = itemsInState(Pressed);
    const QList<PlotItemAbstract*> selected = itemsInState(Selected);
    const QList<PlotItemAbstract*> moving = itemsInState(Moving);
    // Without a press or a drag, the move only updates hover and is left to the plot.
    if (pressed.isEmpty() && moving.isEmpty()) {
        updateHover(p);
        m_plot->replot();
        return false;
    }
    bool result = false;
    // During an ongoing drag only the moving items follow and the result stays false, so
    // startItemMoving is not emitted again while the drag lasts.
    if (pressed.isEmpty()) {
        for (PlotItemAbstract* item : moving)
            item->processEvent(Moving, p, b);
    } else {
        for (PlotItemAbstract* item : pressed)
            result = item->processEvent(Moving, p, b) || result;
        for (PlotItemAbstract* item : selected)
            result = item->processEvent(Moving, p, b) || result;
    }
    // The lists were taken before the transitions, so the signal names the items as they were when
    // the drag began.
    if (result)
        emit startItemMoving(pressed + selected);
    updateOverlay();
    m_plot->replot();
    return result;
}

void PlotItemEditor::updateHover(QPoint canvasPosition)
{
    // Hit items are highlighted again on every move so that their decoration follows the pointer.
    // This branch leaves the redraw to onMouseMove, which replots right after.
    const QList<PlotItemAbstract*> hits = itemsAt(canvasPosition);
    if (!hits.isEmpty()) {
        m_plot->canvas()->setCursor(Qt::SizeAllCursor);
        for (PlotItemAbstract* item : hoveredItems())
            if (!hits.contains(item))
                PlotItemAbstract::applyHover(item, false, QPointF(canvasPosition));
        for (PlotItemAbstract* item : hits)
            PlotItemAbstract::applyHover(item, true, QPointF(canvasPosition));
        return;
    }
    m_plot->canvas()->setCursor(Qt::CrossCursor);
    for (PlotItemAbstract* item : hoveredItems())
        PlotItemAbstract::applyHover(item, false, QPointF(canvasPosition));
    m_plot->replot();
}

bool PlotItemEditor::onMousePress(QEvent* event)
{
    auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const QPoint p = canvasPosition(mouseEvent);
    const Qt::MouseButton b = mouseEvent->button();
    QList<PlotItemAbstract*> hits = itemsAt(p);
    if (hits.isEmpty())
        return false;
    const QList<PlotItemAbstract*> selected = itemsInState(Selected);
    // A right press presses every hit item, ignores priority and leaves other selected items
    // alone.
    if (b == Qt::RightButton) {
        for (PlotItemAbstract* item : hits)
            item->processEvent(Pressed, p, b);
        return false;
    }
    // The first hit item with priority becomes the only item this press reaches.
    for (PlotItemAbstract* item : hits) {
        if (item->hasPriority()) {
            hits = {item};
            break;
        }
    }
    // Idle items and non-checkable selected items become pressed; a checkable selected item is
    // unselected instead. Items already pressed or moving are left as they are.
    for (PlotItemAbstract* item : hits) {
        if (item->state() == Idle || (item->state() == Selected && !item->isCheckable()))
            item->processEvent(Pressed, p, b);
        else if (item->state() == Selected && item->isCheckable())
            item->processEvent(Idle, p, b);
    }
    // This uses the selection from before the loop. Items still selected were not hit, and
    // pressing them too makes them move with the group.
    for (PlotItemAbstract* item : selected)
        if (item->state() == Selected)
            item->processEvent(Pressed, p, b);
    return false;
}

bool PlotItemEditor::onMouseRelease(QEvent* event)
{
    auto* mouseEvent = static_cast<QMouseEvent*>(event);
    const QPoint p = canvasPosition(mouseEvent);
    const Qt::MouseButton b = mouseEvent->button();
    // A release over empty space unselects every selected item.
    if (itemsAt(p).isEmpty())
        for (PlotItemAbstract* item : itemsInState(Selected))
            item->processEvent(Idle, p, b);
    const QList<PlotItemAbstract*> pressed = itemsInState(Pressed);
    const QList<PlotItemAbstract*> moving = itemsInState(Moving);
    if (pressed.isEmpty() && moving.isEmpty())
        return false;
    // No drag happened, so the press resolves into a selection.
    if (moving.isEmpty()) {
        releasePressedItems(mouseEvent, p);
        return true;
    }
    // A finished drag leaves its items selected.
    for (PlotItemAbstract* item : moving)
        item->processEvent(Selected, p, b);
    emit endItemMoving(moving);
    return true;
}

void PlotItemEditor::releasePressedItems(QMouseEvent* event, QPoint canvasPosition)
{
    const bool control = event->modifiers().testFlag(Qt::ControlModifier);
    for (PlotItemAbstract* item : itemsInState(Pressed)) {
        // With Ctrl held, every pressed item becomes selected; without it, only those under the
        // pointer do and the rest go idle. Example: A is selected, then B is clicked and released
        // over B, so B ends selected and A idle.
        const int target = control || item->hitTest(QPointF(canvasPosition)) ? Selected : Idle;
        item->processEvent(target, canvasPosition, event->button());
    }
}

bool PlotItemEditor::onLeave(QEvent*)
{
    // Leaving the plot drops every hover highlight.
    for (PlotItemAbstract* item : hoveredItems())
        PlotItemAbstract::applyHover(item, false, QPointF());
    m_plot->replot();
    return false;
}

} // namespace Korvan::ZoningEditor
