/*
 * Implements the base chamber widget: an ImageLabel showing one chamber's picture for the current
 * channel, with an overlay item for circles and crosses and scene items for exclusion polygons.
 * onChamberSelectionChanged loads every channel's image of the first selected chamber, and
 * onChannelChanged switches between them. refresh clears and redraws the overlay and stored
 * exclusions, but only while visible and only when the data set's read lock is free. Exclusion
 * edits go through apply, clear and reset, each emitting exclusionChanged; a right-button release
 * picks droplets and Escape drops an unfinished polygon.
 */
#include "visualization/chamberwidgets/abstractchambervisualizationwidgetwithpixmap.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/runtimeerror.h"

#include <gsl/gsl>

#include <QApplication>
#include <QClipboard>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace Korvan::Gui::Visualization::ChamberWidgets {

namespace {

// Tries the data set's read lock without waiting: a writer at work means the picture waits for
// the next refresh.
class TryReadLock
{
public:
    // m_lock is declared before m_locked, so the lock reference exists before tryLockForRead runs
    // in the next initializer.
    explicit TryReadLock(const LibLumetQt::Data::ExperimentDataSet* dataSet)
        : m_lock(LibLumetQt::Data::lock(dataSet))
        , m_locked(m_lock.tryLockForRead())
    {
    }
    TryReadLock(const TryReadLock&) = delete;
    TryReadLock& operator=(const TryReadLock&) = delete;
    // Unlocks only a lock this object took, so a failed try leaves the writer's lock alone.
    ~TryReadLock()
    {
        if (m_locked)
            m_lock.unlock();
    }
    explicit operator bool() const { return m_locked; }

private:
    QReadWriteLock& m_lock;
    bool m_locked;
};

} // namespace

AbstractChamberVisualizationWidgetWithPixmap::AbstractChamberVisualizationWidgetWithPixmap(
    LibLumetQt::Data::ExperimentDataSet* dataSet, int exclusionsDisabled, QWidget* parent)
    : ImageLabel(parent)
    , SavableAsImage(dataSet, this)
    , m_dataSet(dataSet)
    , m_exclusionsDisabled(exclusionsDisabled)
{
    Expects(dataSet != nullptr);
    // With NoIndex the scene keeps no spatial index, so item lookups scan all items and adding or
    // removing items costs little.
    scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Mouse tracking on both widget and viewport makes moves without a pressed button reach
    // mouseMoveEvent, for hover feedback.
    setAttribute(Qt::WA_MouseTracking);
    viewport()->setMouseTracking(true);
    // One filter watches both the widget's and the scene's events; it is parented to this widget.
    auto* filter = new ActionState::ActionStateHoverlayFilter(this);
    installEventFilter(filter);
    scene()->installEventFilter(filter);
    // The scene takes ownership of the overlay once it is added.
    m_overlay = new DrawableGraphicsItem();
    scene()->addItem(m_overlay);
}

AbstractChamberVisualizationWidgetWithPixmap::~AbstractChamberVisualizationWidgetWithPixmap()
{
    // The exclusion items go with the scene; the handler must not touch them after it.
}

int AbstractChamberVisualizationWidgetWithPixmap::numberOfAnnotations() const
{
    // gsl::narrow throws if the count does not fit in an int.
    return gsl::narrow<int>(m_overlay->shapeCount());
}

int AbstractChamberVisualizationWidgetWithPixmap::currentChannelIndex() const
{
    return gsl::narrow<int>(m_currentChannel);
}

void AbstractChamberVisualizationWidgetWithPixmap::addCircle(QPointF centre, int radius, const QPen& pen,
                                                             const QBrush& brush)
{
    m_overlay->addCircle(centre, radius, pen, brush);
}

void AbstractChamberVisualizationWidgetWithPixmap::addCross(QPointF centre, int halfSize, const QPen& pen)
{
    m_overlay->addCross(centre, halfSize, pen);
}

std::set<QPointF, PointLess> AbstractChamberVisualizationWidgetWithPixmap::drawnCentres() const
{
    return m_overlay->centres();
}

int AbstractChamberVisualizationWidgetWithPixmap::markerRadius() const
{
    // Radius 7 for chip type 0, and 4 for any other.
    return m_dataSet->imageAnalysisConfig().m_chip_type == 0 ? 7 : 4;
}

std::optional<LibLumet::Index> AbstractChamberVisualizationWidgetWithPixmap::shownChamber() const
{
    if (!m_chamberShown)
        return std::nullopt;
    return m_chamber;
}

void AbstractChamberVisualizationWidgetWithPixmap::enableFittingAndShow()
{
    enableResetZoomToFit();
    // Shows the current channel when a chamber is chosen but nothing is on screen yet.
    if (m_chamberShown && shownPixmap().isNull())
        displayChannelPixmap(m_currentChannel);
}

void AbstractChamberVisualizationWidgetWithPixmap::refresh()
{
    if (!isVisible())
        return;
    // Updates are off while items are cleared and redrawn, so the viewport repaints once at the
    // end.
    viewport()->setUpdatesEnabled(false);
    m_overlay->clear();
    clearExclusionItems();
    if (m_chamberShown) {
        // If a writer holds the lock, or the chamber is beyond the data set's or the pipeline's
        // chamber count, the overlay stays empty until the next refresh.
        const TryReadLock locked(m_dataSet);
        if (locked && m_chamber.position < m_dataSet->chamberCount()
            && m_chamber.position < LibLumetQt::Data::pipelineChamberCount(m_dataSet)) {
            drawOverlay();
            if (exclusionsEnabled())
                loadExclusions(m_chamber);
        }
    }
    viewport()->setUpdatesEnabled(true);
    viewport()->update();
}

void AbstractChamberVisualizationWidgetWithPixmap::loadExclusions(LibLumet::Index chamber)
{
    // Cleared first so that loading twice never doubles the polygons.
    clearExclusionItems();
    for (const auto& polygon : m_dataSet->exclusionPolygons(chamber))
        addExclusionPolygon(polygon);
}

void AbstractChamberVisualizationWidgetWithPixmap::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        if (isCreatingPolygon())
            cancelPolygonCreation();
        // Only the first index counts; an empty list, or an index past the chamber count, leaves
        // no chamber shown and an empty pixmap. Channels without an image for that chamber get no
        // entry.
        ChannelPixmaps pixmaps;
        m_chamberShown = false;
        if (!indexes.isEmpty() && indexes.front().position < m_dataSet->chamberCount()) {
            m_chamber = indexes.front();
            m_chamberShown = true;
            const auto& chamber = m_dataSet->experiment().chamber(m_chamber);
            for (const auto channel : m_dataSet->channelIds())
                if (chamber.hasImage(channel))
                    pixmaps[channel] = QPixmap::fromImage(chamber.image(channel));
        }
        setChannelImages(pixmaps);
        if (!pixmaps.empty()) {
            // The overlay takes the size of the first pixmap in the map.
            m_overlay->setSize(pixmaps.begin()->second.size());
            // A channel the new experiment lacks: the label fell back to its lowest channel.
            if (pixmaps.find(m_currentChannel) == pixmaps.end())
                m_currentChannel = currentChannel();
        }
        if (m_chamberShown)
            displayChannelPixmap(m_currentChannel);
        else
            setPixmap(QPixmap());
        refresh();
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::onChannelChanged(int channel)
{
    LibLumetGui::guardedCall(this, [&] {
        // gsl::narrow throws on a negative channel, so the member never holds a wrapped value.
        m_currentChannel = gsl::narrow<std::size_t>(channel);
        displayChannelPixmap(m_currentChannel);
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::clear()
{
    m_overlay->clear();
    clearExclusionItems();
}

void AbstractChamberVisualizationWidgetWithPixmap::requireAnalysisAllowed() const
{
    // Throws with a translated message when the user may not analyse this experiment; apply and
    // clear call it, but reset does not, since it writes nothing.
    if (!LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment))
        throw LibUtils::RuntimeError(
            tr("Action denied: you are not allowed to change the exclusions of this experiment.").toStdWString());
}

void AbstractChamberVisualizationWidgetWithPixmap::onApplyExclusions()
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_chamberShown)
            return;
        requireAnalysisAllowed();
        if (isCreatingPolygon())
            cancelPolygonCreation();
        // The polygons now drawn replace the chamber's stored ones, and refresh then redraws from
        // what was stored.
        m_dataSet->setExlusionPolygons(m_chamber, exclusionPolygons());
        refresh();
        emit exclusionChanged();
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::onClearExclusions()
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_chamberShown)
            return;
        requireAnalysisAllowed();
        // An empty list removes every exclusion of the chamber.
        m_dataSet->setExlusionPolygons(m_chamber, {});
        refresh();
        emit exclusionChanged();
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::onResetExclusions()
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_chamberShown)
            return;
        if (isCreatingPolygon())
            cancelPolygonCreation();
        // Reloads the stored polygons, dropping unapplied edits, without writing to the data set.
        if (exclusionsEnabled())
            loadExclusions(m_chamber);
        emit exclusionChanged();
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::onExclusionChanged()
{
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

std::vector<LibLumet::Index> AbstractChamberVisualizationWidgetWithPixmap::chamberSelection() const
{
    if (!m_chamberShown)
        return {};
    // Holds at most one chamber, the one shown.
    return {m_chamber};
}

QString AbstractChamberVisualizationWidgetWithPixmap::fileNamePrefix() const
{
    // For a current channel named X the prefix is Chamber_image_X.
    return QStringLiteral("Chamber_image_") + m_dataSet->channelName(currentChannel());
}

void AbstractChamberVisualizationWidgetWithPixmap::saveAsImage()
{
    LibLumetGui::guardedCall(this, [&] {
        // The lambda renders the widget to an image and writes it to the path it is given.
        save(QStringLiteral(".png"), [](AbstractChamberVisualizationWidgetWithPixmap& widget, const QString& path) {
            return ImageSaving::writeImage(widget.renderImage(), path);
        });
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::copyToClipboard()
{
    LibLumetGui::guardedCall(this, [&] { QGuiApplication::clipboard()->setImage(renderImage()); });
}

void AbstractChamberVisualizationWidgetWithPixmap::mousePressEvent(QMouseEvent* event)
{
    // The click is signalled before the base class handles the press.
    emit clicked();
    ImageLabel::mousePressEvent(event);
}

void AbstractChamberVisualizationWidgetWithPixmap::mouseMoveEvent(QMouseEvent* event)
{
    LibLumetGui::guardedCall(this, [&] { onMouseMove(mapToScene(event->pos())); });
    ImageLabel::mouseMoveEvent(event);
}

void AbstractChamberVisualizationWidgetWithPixmap::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons go to the base class; a right release is handled here and never reaches it.
    if (event->button() != Qt::RightButton) {
        ImageLabel::mouseReleaseEvent(event);
        return;
    }
    // With no chamber shown, or with exclusions disabled, the right release is dropped.
    if (!m_chamberShown || !exclusionsEnabled())
        return;
    LibLumetGui::guardedCall(this, [&] {
        // Holding Ctrl passes extend as true to onMousePress.
        const bool extend = QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
        onMousePress(mapToScene(event->pos()), extend, false);
        viewport()->update();
    });
}

void AbstractChamberVisualizationWidgetWithPixmap::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && isCreatingPolygon()) {
        cancelPolygonCreation();
        viewport()->update();
    }
    // The key is passed on in every case.
    ImageLabel::keyPressEvent(event);
}

void AbstractChamberVisualizationWidgetWithPixmap::showEvent(QShowEvent* event)
{
    ImageLabel::showEvent(event);
    // refresh skips hidden widgets, so it runs again once the widget is shown.
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

std::optional<QPointF> AbstractChamberVisualizationWidgetWithPixmap::dropletAt(QPointF point) const
{
    return m_overlay->dropletAt(point);
}

void AbstractChamberVisualizationWidgetWithPixmap::addItemToScene(QGraphicsItem* item)
{
    scene()->addItem(item);
}

void AbstractChamberVisualizationWidgetWithPixmap::removeItemFromScene(QGraphicsItem* item)
{
    scene()->removeItem(item);
}

} // namespace Korvan::Gui::Visualization::ChamberWidgets
