/*
 * A dot plot with editable zone items: a PlotItemEditor handles selecting, hovering and moving
 * items, and a PlotNavigator handles panning, double clicks and axis clicks. Panning is turned off
 * while the editor moves items, and the end of a move is passed on as itemDoneBeingMoved. The
 * settings popup opens from a settings button, which is repositioned on every resize, or from an
 * axis click. The accessors report bounds, channel names and items to callers outside the widget.
 */
#include "visualization/dotplots/zoningdotplot.h"

#include "visualization/dotplots/plotwithsettingspopup.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"

#include "zoningeditor/plotitemabstract.h"
#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotnavigator.h"

#include <gsl/assert>

#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace Korvan::Gui::Visualization::Dotplots {

ZoningDotPlot::ZoningDotPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : AbstractDotplot(dataSet, false, parent)
    , m_itemEditor(new ZoningEditor::PlotItemEditor(this))
    , m_navigator(std::make_unique<ZoningEditor::PlotNavigator>(this, 0.0, 0.0))
    , m_settingsButton(PlotWithSettingsPopup::createSettingsButton(this))
{
    connect(m_itemEditor, &ZoningEditor::PlotItemEditor::startItemMoving, this,
            [this] { m_navigator->setPanningEnabled(false); });
    connect(m_itemEditor, &ZoningEditor::PlotItemEditor::endItemMoving, this,
            [this](const QList<ZoningEditor::PlotItemAbstract*>& items) {
                m_navigator->setPanningEnabled(true);
                emit itemDoneBeingMoved(items);
            });
    connect(m_itemEditor, &ZoningEditor::PlotItemEditor::itemSelectionModified, this, &ZoningDotPlot::itemSelectionModified);
    connect(m_navigator.get(), &ZoningEditor::PlotNavigator::axisCliked, this, &ZoningDotPlot::openSettings);
    installEventFilter(new ActionState::ActionStateHoverlayFilter(this));

    connect(m_settingsButton, &QPushButton::clicked, this, &ZoningDotPlot::openSettings);
}

// The navigator goes with the plot it works on; the editor is a child of the plot.
ZoningDotPlot::~ZoningDotPlot() = default;

void ZoningDotPlot::openSettings()
{
    LibLumetGui::guardedCall(this, [this] { setupSettingsPopup(); });
}

void ZoningDotPlot::placeSettingsButton()
{
    PlotWithSettingsPopup::placeSettingsButton(*m_settingsButton, *this);
}

void ZoningDotPlot::resizeEvent(QResizeEvent* event)
{
    AbstractDotplot::resizeEvent(event);
    // The button is placed after the base resize so it follows the new size.
    placeSettingsButton();
}

void ZoningDotPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    // Only a left double click goes to the navigator, with the position in widget coordinates.
    if (event->button() == Qt::LeftButton)
        LibLumetGui::guardedCall(this, [&] { m_navigator->onDoubleClick(event->pos()); });
}

void ZoningDotPlot::leaveEvent(QEvent* event)
{
    // Leaving the widget drops any hover highlight the editor shows.
    LibLumetGui::guardedCall(this, [this] { m_itemEditor->clearHover(); });
    QWidget::leaveEvent(event);
}

void ZoningDotPlot::clearItemSelection()
{
    LibLumetGui::guardedCall(this, [this] {
        {
            // The blocker silences this plot's signals only while the selection is cleared,
            // including the itemSelectionModified forwarded from the editor; the replot runs after
            // the blocker is released.
            const QSignalBlocker blocker(this);
            m_itemEditor->clearSelection();
        }
        replot();
    });
}

double ZoningDotPlot::xMin() const
{
    // The bounds come from the navigator, not from the axis scale divisions.
    return m_navigator->currentBounds().xMin;
}

double ZoningDotPlot::xMax() const
{
    return m_navigator->currentBounds().xMax;
}

double ZoningDotPlot::yMin() const
{
    return m_navigator->currentBounds().yMin;
}

double ZoningDotPlot::yMax() const
{
    return m_navigator->currentBounds().yMax;
}

QString ZoningDotPlot::yChannelName() const
{
    return axisTitle(QwtPlot::yLeft).text();
}

QString ZoningDotPlot::xChannelName() const
{
    return axisTitle(QwtPlot::xBottom).text();
}

QRectF ZoningDotPlot::itemBoundingRect(int id) const
{
    QList<QRectF> valid;
    // id counts only items with a valid bounding rect, in allItems order: with A valid, B invalid
    // and C valid, id 1 is C.
    for (const auto* item : m_itemEditor->allItems()) {
        const auto rect = item->boundingRect();
        if (rect.isValid())
            valid.append(rect);
    }
    Expects(id >= 0 && id < valid.size());
    return valid.at(id);
}

int ZoningDotPlot::nbOfZoneItems() const
{
    return m_itemEditor->visibleItems().size();
}

QList<ZoningEditor::PlotItemAbstract*> ZoningDotPlot::selectedItems() const
{
    return m_itemEditor->selectedItems();
}

void ZoningDotPlot::removeItem(ZoningEditor::PlotItemAbstract* item)
{
    Expects(m_itemEditor != nullptr);
    m_itemEditor->detachItem(item);
    // The item is detached at once but deleted later from the event loop, so the pointer stays
    // usable until then.
    item->deleteLater();
}

} // namespace Korvan::Gui::Visualization::Dotplots
