/*
 * Shows the selected chambers' droplets as coloured point clusters in a 3D renderer window
 * embedded in the widget, together with the selected zones' shapes as volumes. Each of the three
 * axes holds a channel and a value range. redraw goes ahead only if it gets the data set's read
 * lock at once and every selected chamber lies in the pipeline; extractDataToDisplay then
 * refreshes the axes and adds one cluster per colour class from Dotplot3dExtraction. A hidden plot
 * only marks itself dirty, and showEvent draws it. Channel and bound slots rewrite m_axes and pass
 * through axisChanged, which refreshes the axes and volumes and requests a redraw.
 */
#include "visualization/dotplots/dotplot3d.h"

#include "visualization/dotplots/dotplot3dextraction.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetgui/pointeractions/actionstatemanager.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "libutils/log.h"
#include "threedee/renderer.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <gsl/assert>
#include <gsl/narrow>

#include <exception>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// Indices into m_axes, in the renderer's x, y, z order.
constexpr std::size_t xAxis = 0;
constexpr std::size_t yAxis = 1;
constexpr std::size_t zAxis = 2;

void logLine(const QString& text, LibUtils::Severity severity)
{
    LibUtils::log(text.toStdWString(), severity);
}

// Only usable inside a catch block: the bare throw rethrows the exception being handled, and
// outside a handler it would call std::terminate.
QString currentExceptionText()
{
    try {
        throw;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// Every axis starts on channel 0 with the range 0 to 70000 until newChannel or newBound changes
// it.
LibLumetQt::AxisParameter defaultAxis()
{
    LibLumetQt::AxisParameter axis;
    axis.channelId = 0;
    axis.min = 0;
    axis.max = 70000;
    return axis;
}

} // namespace

Dotplot3d::Dotplot3d(QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet)
    : QWidget(parent)
    , AbstractPlot(dataSet)
    , SavableAsImage<Dotplot3d>(dataSet, this)
    , m_axes{defaultAxis(), defaultAxis(), defaultAxis()}
    , m_renderer(nullptr)
    , m_container(nullptr)
    , m_hoverFilter(nullptr)
{
    // The renderer's window container is parented to this widget, so a parent is required.
    Expects(parent != nullptr);
    m_hoverFilter = new ActionState::ActionStateHoverlayFilter(this);
    installEventFilter(m_hoverFilter);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_MouseTracking);

    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(20, 20, 20, 20);
    // Created without a parent; createWindowContainer takes ownership of the window.
    m_renderer = new ThreeDee::Renderer(nullptr);
    m_container = QWidget::createWindowContainer(m_renderer, this);
    layout->addWidget(m_container);
    setLayout(layout);

    // The action may open a dialog: it runs once the press that armed it has been handled, so
    // that the 3D window still sees its release.
    connect(m_renderer, &ThreeDee::Renderer::notifyClick, this, [this] {
        QTimer::singleShot(0, this, [this] { onRendererClick(); });
    });
    // Direct: the redraw request runs in the emitting thread, during the signal.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, [this] { requestRedraw(); },
            Qt::DirectConnection);
    // Applying a zoning clears the zone selection and its volumes, unless selectZones refuses:
    // with no chambers, or several unlocked ones, the old selection stays.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningApplied, this, [this] { selectZones({}); },
            Qt::DirectConnection);
}

Dotplot3d::~Dotplot3d() = default;

bool Dotplot3d::isVisible() const
{
    // Visibility is the renderer window's, not this widget's.
    return m_renderer->isVisible();
}

void Dotplot3d::onRendererClick()
{
    // Nothing happens unless an action state is armed.
    if (!ActionState::ActionStateManager::instance().currentState())
        return;
    LibLumetGui::guardedCall(this, [this] {
        if (m_hoverFilter->accepts(this))
            m_hoverFilter->performAction(this);
    });
    // finish runs in its own guardedCall, separately from the action.
    LibLumetGui::guardedCall(this, [this] { m_hoverFilter->finish(); });
}

void Dotplot3d::showEvent(QShowEvent* event)
{
    if (isDirty())
        redraw();
    QWidget::showEvent(event);
}

void Dotplot3d::redraw()
{
    // A hidden plot only remembers that it must draw; showing it draws.
    if (!isVisible()) {
        setDirty(true);
        return;
    }
    auto* set = dataSet();
    QReadWriteLock& lock = LibLumetQt::Data::lock(set);
    // A busy lock ends the redraw without setting the dirty flag, so nothing retries it until the
    // next request or show.
    if (!lock.tryLockForRead())
        return;
    const auto chambers = chamberSelection();
    const std::size_t pipelineChambers = LibLumetQt::Data::pipelineChamberCount(set);
    for (const auto chamber : chambers) {
        // A single chamber past the pipeline cancels the whole redraw; the dirty flag is left as
        // it was.
        if (chamber.position >= pipelineChambers) {
            lock.unlock();
            return;
        }
    }
    QElapsedTimer timer;
    timer.start();
    try {
        extractDataToDisplay(chambers);
        setDirty(false);
        logLine(QString::fromLatin1(metaObject()->className()) + QStringLiteral(" drawn in ") +
                    QString::number(timer.elapsed()) + QStringLiteral("ms"),
                LibUtils::Severity::trace);
    } catch (...) {
        // The plot stays empty and dirty; the next change or show tries again.
        m_renderer->clearClusters();
        setDirty(true);
        logLine(QString::fromLatin1(metaObject()->className()) + QStringLiteral(" not drawn: ") + currentExceptionText(),
                LibUtils::Severity::error);
    }
    // Reached on both the success and failure paths.
    lock.unlock();
}

void Dotplot3d::extractDataToDisplay(const std::vector<LibLumet::Index>& chambers)
{
    // Cleared first, so the old points vanish even when no chamber is selected.
    m_renderer->clearClusters();
    // The axes first, so that the clusters are mapped into the cube the labels describe.
    refreshAxis();
    if (chambers.empty())
        return;
    // Channels are given in x, y, z order, matching the cube refreshAxis just set up.
    const auto classes = Dotplot3dExtraction::selectionClasses(
        *dataSet(), chambers, {m_axes[xAxis].channelId, m_axes[yAxis].channelId, m_axes[zAxis].channelId});
    for (const auto& colorClass : classes)
        m_renderer->addCluster(std::vector<QVector3D>(colorClass.points.begin(), colorClass.points.end()), colorClass.color);
}

QList<LibLumetQt::AxisParameter> Dotplot3d::axisList() const
{
    return {m_axes[xAxis], m_axes[yAxis], m_axes[zAxis]};
}

void Dotplot3d::refreshAxis()
{
    auto* set = dataSet();
    // With two or fewer axis parameters, labels, bounds and colours are left as they were.
    if (LibLumetQt::Data::axisParametersOf(set).size() <= 2)
        return;
    // Feeding the plot's own axes back refreshes the renderer and emits the bounds without
    // changing any channel.
    updateAxis(axisList());
    QList<QColor> colors;
    for (const auto& axis : m_axes)
        colors << set->channelColor(axis.channelId);
    m_renderer->udpdateAxisColors(colors);
}

void Dotplot3d::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    for (auto& axis : m_axes) {
        for (const auto& parameter : parameters) {
            // The first parameter with the same channel wins; only its label and fluorophore are
            // copied, so the axis keeps its own channel and range.
            if (parameter.channelId == axis.channelId) {
                axis.label = parameter.label;
                axis.fluorophore = parameter.fluorophore;
                break;
            }
        }
    }
    emit boundsChanged(m_axes[xAxis].min, m_axes[xAxis].max, m_axes[yAxis].min, m_axes[yAxis].max, m_axes[zAxis].min,
                       m_axes[zAxis].max);
    // The renderer always shows the plot's own three channels, whatever list came in.
    m_renderer->udpdateAxis(axisList());
}

void Dotplot3d::axisChanged()
{
    // Axes first, then the volumes, then the redraw that uses them.
    refreshAxis();
    updateVolumes();
    requestRedraw();
}

void Dotplot3d::newChannel(std::size_t axis, std::size_t channel)
{
    LibLumetGui::guardedCall(this, [&] {
        for (const auto& parameter : LibLumetQt::Data::axisParametersOf(dataSet())) {
            if (parameter.channelId == channel) {
                // The whole parameter is taken, range included: after newXMin(100), a later
                // newXChannel(c) resets x.min to c's own minimum.
                m_axes[axis] = parameter;
                axisChanged();
                return;
            }
        }
        // An unknown channel leaves every axis as it was.
        logLine(QStringLiteral("3D dot plot: no channel ") + QString::number(channel) + QStringLiteral(" to show"),
                LibUtils::Severity::warning);
    });
}

void Dotplot3d::newBound(std::size_t axis, bool upper, int bound)
{
    // Negative bounds are refused first, so the narrowing below cannot fail; min is never checked
    // against max.
    if (bound < 0) {
        logLine(QStringLiteral("3D dot plot: negative axis bound ") + QString::number(bound) + QStringLiteral(" refused"),
                LibUtils::Severity::warning);
        return;
    }
    LibLumetGui::guardedCall(this, [&] {
        (upper ? m_axes[axis].max : m_axes[axis].min) = gsl::narrow<std::uint64_t>(bound);
        axisChanged();
    });
}

void Dotplot3d::newXChannel(size_t channel_id) { newChannel(xAxis, channel_id); }
void Dotplot3d::newYChannel(size_t channel_id) { newChannel(yAxis, channel_id); }
void Dotplot3d::newZChannel(size_t channel_id) { newChannel(zAxis, channel_id); }
void Dotplot3d::newXMin(int bound) { newBound(xAxis, false, bound); }
void Dotplot3d::newYMin(int bound) { newBound(yAxis, false, bound); }
void Dotplot3d::newZMin(int bound) { newBound(zAxis, false, bound); }
void Dotplot3d::newXMax(int bound) { newBound(xAxis, true, bound); }
void Dotplot3d::newYMax(int bound) { newBound(yAxis, true, bound); }
void Dotplot3d::newZMax(int bound) { newBound(zAxis, true, bound); }

void Dotplot3d::onChamberSelectionChanged(QList<LibLumet::Index> chamber_indexes,
                                          QList<LibLumetQt::ExperimentMvc::RowId> row_indexes)
{
    // Only forwards to the base class, which holds the selection.
    AbstractPlot::onChamberSelectionChanged(chamber_indexes, row_indexes);
}

void Dotplot3d::selectZones(LibLumet::ZoneContainer_t zones)
{
    LibLumetGui::guardedCall(this, [&] {
        const auto chambers = chamberSelection();
        if (chambers.empty())
            return;
        if (chambers.size() > 1 &&
            !LibLumetQt::Zoning::areValuesLockedTogether(dataSet()->experiment().appliedZoning()))
            return;
        // Replaced only for one chamber, or for several whose zone values are locked together.
        m_selectedZones = std::move(zones);
        updateVolumes();
    });
}

void Dotplot3d::updateVolumes()
{
    const auto chambers = chamberSelection();
    if (chambers.empty())
        return;
    const auto& zoning = dataSet()->experiment().appliedZoning();
    // Volumes are always taken from the first selected chamber.
    const LibLumet::Index chamber = chambers.front();
    std::vector<LibLumetQt::Zoning::ZoneShapePtr> shapes;
    for (const std::size_t zone : m_selectedZones) {
        // A zone or chamber that the zoning no longer has draws nothing.
        if (zone >= LibLumetQt::Zoning::zoneCount(zoning) || !LibLumetQt::Zoning::isZoneDefined(zoning, zone) ||
            chamber.position >= LibLumetQt::Zoning::chamberCount(zoning))
            continue;
        shapes.push_back(LibLumetQt::Zoning::cloneZoneShape(LibLumetQt::Zoning::zoneShape(zoning, zone, chamber)));
    }
    // Passed on even when empty.
    m_renderer->addVolumes(std::move(shapes));
    if (isVisible())
        update();
}

QString Dotplot3d::getAxisLabel(int index) const
{
    // Outside 0 to 2 the label is an empty string.
    if (index < 0 || index > 2)
        return {};
    return m_axes[static_cast<std::size_t>(index)].label;
}

float Dotplot3d::getPointSize() const { return m_renderer->getPointSize(); }
float Dotplot3d::getLineWidth() const { return m_renderer->getLineWidth(); }
void Dotplot3d::setPointSize(float size) { m_renderer->setPointSize(size); }
void Dotplot3d::setLineWidth(float thickness) { m_renderer->setLineWidth(thickness); }
bool Dotplot3d::isBackgroundWhite() const { return m_renderer->isBackgroundWhite(); }
void Dotplot3d::toggleBackgroundColor() { m_renderer->toggleBackgroundColor(); }
void Dotplot3d::resetCamera() { m_renderer->resetCameraPosition(); }
void Dotplot3d::setCameraFaceYX() { m_renderer->setCameraFaceYX(); }
void Dotplot3d::setCameraFaceYZ() { m_renderer->setCameraFaceYZ(); }
void Dotplot3d::setCameraFaceXZ() { m_renderer->setCameraFaceXZ(); }

QImage Dotplot3d::renderAsImage()
{
    QScreen* screen = m_renderer->screen();
    // Grabs the renderer window's pixels from the screen; a window with no screen or not exposed
    // gives a null image.
    if (screen == nullptr || !m_renderer->isExposed())
        return {};
    return screen->grabWindow(m_renderer->winId(), 0, 0, -1, -1).toImage();
}

void Dotplot3d::copyToClipboard()
{
    LibLumetGui::guardedCall(this, [this] {
        const QImage image = renderAsImage();
        if (image.isNull()) {
            logLine(QStringLiteral("3D dot plot: the view could not be grabbed for the clipboard"),
                    LibUtils::Severity::warning);
            return;
        }
        QGuiApplication::clipboard()->setImage(image, QClipboard::Clipboard);
    });
}

void Dotplot3d::saveAsImage()
{
    LibLumetGui::guardedCall(this, [this] {
        // The writer reports failure for an image that could not be grabbed as well as for a
        // failed write.
        save(QStringLiteral(".png"), [](Dotplot3d& plot, const QString& path) {
            const QImage image = plot.renderAsImage();
            return !image.isNull() && ImageSaving::writeImage(image, path);
        });
    });
}

void Dotplot3d::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(this, {tr("Help for Dotplot3d"), tr("Help Popup for Dotplot3d")});
}

} // namespace Korvan::Gui::Visualization::Dotplots
