#include "visualization/dotplots/basicdotplot1d.h"

#include "visualization/dotplots/chambernameaxis2.h"
#include "visualization/dotplots/dotcurve.h"
#include "visualization/dotplots/dotlayer.h"
#include "visualization/dotplots/plotsettingswidget.h"
#include "visualization/dotplots/redrawlog.h"
#include "visualization/dotplots/spacedscaledraw.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"

#include "libutils/future.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_series_data.h>
#include <qwt_scale_map.h>
#include <qwt_scale_widget.h>
#include <qwt_symbol.h>

#include <gsl/narrow>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QPen>
#include <QPointer>
#include <QScopeGuard>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Korvan::Gui::Visualization::Dotplots {

BasicDotplot1d::BasicDotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent)
    : ZoningDotPlot(dataSet, parent)
    , PlotWithSettingsPopup(dataSet)
    , m_channel(channel)
    , m_extraction(dataSet)
{
    // An open changes what the 1D page's plots show several times in one turn.
    setRedrawsQueued(true);
    setAxisTitle(QwtPlot::yLeft, QString());
    setFocusPolicy(Qt::ClickFocus);
    createCurves();
    const auto layers = attachDotLayers(*this, [this] { return m_paintingCanvas; });
    m_dots = layers.dots;
    m_highlightDots = layers.highlight;
    setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Cumulated droplet index")));
    connect(this, &ZoningDotPlot::newDisplayMode, this, &BasicDotplot1d::onNewDisplayMode);
    connect(navigator(), &ZoningEditor::PlotNavigator::xAxisDivHasChanged, this, &BasicDotplot1d::restoreChamberTicks);
}

BasicDotplot1d::~BasicDotplot1d()
{
    // The axis owns the labels it was given; only a set of labels it never received is ours.
    if (m_chamberAxis && axisScaleDraw(QwtPlot::xBottom) != m_chamberAxis)
        delete m_chamberAxis;
    deleteSeparators();
}

QStringList BasicDotplot1d::displayModeNames()
{
    return {tr("Shuffled"), tr("Spatial")};
}

void BasicDotplot1d::setHighlightColor(const QColor& color)
{
    m_highlightColor = color;
}

QwtPlotCurve* BasicDotplot1d::createCurve(std::size_t colorClass)
{
    // Hidden: the dot layers paint the curves.
    auto* created = ZoningDotPlot::createCurve(colorClass);
    created->setVisible(false);
    return created;
}

void BasicDotplot1d::drawCanvas(QPainter* painter)
{
    m_paintingCanvas = true;
    const auto painted = qScopeGuard([this] { m_paintingCanvas = false; });
    ZoningDotPlot::drawCanvas(painter);
}

QColor BasicDotplot1d::curveColor(std::size_t colorClass) const
{
    // The curves are made before the points are extracted: the colours follow the plot's channel
    // and mode as they are now, not as the last extraction left them.
    return configuredExtraction().curveColor(colorClass);
}

QString BasicDotplot1d::fileNamePrefix() const
{
    return QStringLiteral("dotplot1D_") + dataSet()->channelName(m_channel);
}

void BasicDotplot1d::setDisplayMode(int new_mode)
{
    m_displayMode = new_mode;
    requestRedraw();
}

void BasicDotplot1d::onNewDisplayMode(QString text)
{
    m_displayModeText = text;
    m_displayMode = gsl::narrow<int>(displayModeNames().indexOf(text));
    requestRedraw();
}

void BasicDotplot1d::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(
        this, {tr("Help for Dotplot1d"),
               tr("Move in the graph using left mouse button,\nZoom in the graph or the axis with the mouse wheel,\n"
                  "Reset the default view with double-click,\nSet a new threshold with right mouse button and "
                  "dragging the line. Click Apply to validate its value.")});
}

void BasicDotplot1d::deleteSeparators()
{
    for (auto* separator : m_chamberSeparators) {
        separator->detach();
        delete separator;
    }
    m_chamberSeparators.clear();
}

std::vector<int> BasicDotplot1d::chamberOffsets(const std::vector<LibLumet::Index>& chambers) const
{
    return m_extraction.chamberOffsets(chambers);
}

Dotplot1dExtraction BasicDotplot1d::configuredExtraction() const
{
    auto extraction = m_extraction;
    extraction.setChannel(m_channel);
    extraction.setColorMode(colorMode());
    extraction.setDisplayMode(m_displayMode);
    extraction.setHighlightColor(m_highlightColor);
    return extraction;
}

namespace {

// Points whose bounding rectangle was found beside them, off the window's thread: Qwt would
// otherwise walk every point for it on that thread when it first lays the plot out.
class KnownBoundsSeries : public QwtPointSeriesData
{
public:
    KnownBoundsSeries(const QVector<QPointF>& points, const QRectF& bounds)
        : QwtPointSeriesData(points)
    {
        d_boundingRect = bounds;
    }
};

} // namespace

void BasicDotplot1d::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    const auto pipelineChambers = LibLumetQt::Data::pipelineChamberCount(dataSet());
    if (chambers.empty() || std::any_of(chambers.begin(), chambers.end(),
                                        [&](LibLumet::Index chamber) { return chamber.position >= pipelineChambers; }))
        std::terminate();
    const auto offsets = m_extraction.chamberOffsets(chambers);
    m_extraction = configuredExtraction();
    // The curves of the last redraw are gone by now, so that the points are no longer shared.
    m_extraction.computeDataPoints(chambers, offsets, m_points);
    showPoints(chambers, offsets);
}

void BasicDotplot1d::showPoints(const std::vector<LibLumet::Index>& chambers, const std::vector<int>& offsets)
{
    deleteSeparators();
    if (m_chamberAxis && axisScaleDraw(QwtPlot::xBottom) != m_chamberAxis)
        delete m_chamberAxis;
    m_chamberAxis = new ChamberNameAxis2;
    QList<double> minorTicks;
    const auto majorTicks = chamberAxisTicks(chambers, minorTicks);
    for (std::size_t k = 0; k < colorClassCount; ++k) {
        // Points installed with their bounds by a stepped redraw stay as they are.
        const auto* held = dynamic_cast<const KnownBoundsSeries*>(curve(k)->data());
        if (held == nullptr || held->samples().constData() != m_points[k].constData())
            curve(k)->setSamples(m_points[k]);
    }

    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        auto* separator = new QwtPlotMarker;
        separator->setLineStyle(QwtPlotMarker::VLine);
        separator->setLinePen(QColor(QStringLiteral("#E4E4E4")), 1.0, Qt::DashLine);
        separator->setValue(offsets[i], 0);
        separator->setVisible(true);
        separator->attach(this);
        m_chamberSeparators.append(separator);
    }
    navigator()->refreshDefaultHorizontalBounds();
    navigator()->resetHorizontalView();
    setupXAxis(offsets, majorTicks, minorTicks);
}

// What a redraw spread over turns keeps between them: what it was asked to show, and the points
// of the chambers extracted so far.
struct BasicDotplot1d::SteppedRedraw
{
    explicit SteppedRedraw(const Dotplot1dExtraction& configured)
        : extraction(configured)
    {
    }

    std::uint64_t request = 0;
    std::vector<LibLumet::Index> chambers;
    std::vector<int> offsets;
    Dotplot1dExtraction extraction;
    std::uint64_t id = 0;
    // Per chamber extracted so far, in selection order; handed to the join.
    std::vector<CurveSet> points;
    bool extracted = false;
    // Filled by the join task before it announces its end on the GUI thread, and read after.
    struct Joined
    {
        CurveSet points;
        // Each curve's bounding rectangle, as Qwt finds it.
        std::array<QRectF, colorClassCount> bounds;
        std::exception_ptr failure;
        bool done = false;
    };
    std::shared_ptr<Joined> joined = std::make_shared<Joined>();
    // The images of the installed curves, painted by a task for the maps the canvas will paint with.
    struct Painted
    {
        QImage dots;
        QImage highlight;
        std::exception_ptr failure;
        bool done = false;
    };
    std::shared_ptr<Painted> painted;
    QwtScaleMap xMap;
    QwtScaleMap yMap;
    QRectF canvasRect;
    qreal ratio = 1.0;
    QElapsedTimer busy;
    long long busyMilliseconds = 0;
};

namespace {

// Fresh memory for millions of points costs a page fault every few thousand: the join runs on the
// task pool, where the window does not wait for it.
CurveSet joinChamberPoints(const std::vector<CurveSet>& chambers)
{
    CurveSet joined;
    for (std::size_t k = 0; k < colorClassCount; ++k) {
        qsizetype total = 0;
        for (const auto& chamber : chambers)
            total += chamber[k].size();
        joined[k].resize(total);
        auto* next = joined[k].data();
        for (const auto& chamber : chambers)
            next = std::copy(chamber[k].cbegin(), chamber[k].cend(), next);
    }
    return joined;
}

} // namespace

void BasicDotplot1d::redraw()
{
    dropSteppedRedraw();
    ZoningDotPlot::redraw();
}

void BasicDotplot1d::dropSteppedRedraw()
{
    // A join or a painting task still running ends on its own; its announcement then finds no
    // redraw of its number.
    m_stepped.reset();
    setWaitingForPool(false);
    awaitDots(false);
}

void BasicDotplot1d::awaitDots(bool awaited)
{
    m_dots->setAwaited(awaited);
    m_highlightDots->setAwaited(awaited);
}

bool BasicDotplot1d::redrawStep()
{
    try {
        if (m_stepped && m_stepped->request != redrawRequests())
            dropSteppedRedraw();
        if (!m_stepped) {
            if (!beginSteppedRedraw()) {
                redraw();
                return false;
            }
            // A writer holds the lock: skipped, the plot stays dirty like any redraw.
            if (!m_stepped)
                return false;
        }
        // The painting task announces its end; the canvas is then painted from its images.
        if (m_stepped->painted) {
            if (m_stepped->painted->done)
                showSteppedRedraw();
            return false;
        }
        // The join announces its end (continueRedraw).
        if (m_stepped->extracted && !m_stepped->joined->done)
            return false;
        const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
        if (!locked) {
            dropSteppedRedraw();
            return false;
        }
        m_stepped->busy.start();
        // Anything that changes the droplets asks a redraw, which starts this one over; the counts
        // are checked as well, so that no chamber is read beyond its droplets.
        const auto pipelineChambers = LibLumetQt::Data::pipelineChamberCount(dataSet());
        const auto& chambers = m_stepped->chambers;
        if (std::any_of(chambers.begin(), chambers.end(),
                        [&](LibLumet::Index chamber) { return chamber.position >= pipelineChambers; }) ||
            m_extraction.chamberOffsets(chambers) != m_stepped->offsets) {
            dropSteppedRedraw();
            return true;
        }
        if (!m_stepped->extracted) {
            extractNextChambers();
            m_stepped->busyMilliseconds += m_stepped->busy.elapsed();
            if (m_stepped->points.size() < chambers.size())
                return true;
            joinExtractedChambers();
            return false;
        }
        installSteppedRedraw();
        return false;
    } catch (...) {
        dropSteppedRedraw();
        showRedrawFailure();
        return false;
    }
}

bool BasicDotplot1d::beginSteppedRedraw()
{
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    if (!locked)
        return true;
    auto chambers = chamberSelection();
    const auto channels = dataSet()->channelIds();
    if (chambers.empty() || std::find(channels.begin(), channels.end(), m_channel) == channels.end())
        return false;
    const auto pipelineChambers = LibLumetQt::Data::pipelineChamberCount(dataSet());
    if (std::any_of(chambers.begin(), chambers.end(),
                    [&](LibLumet::Index chamber) { return chamber.position >= pipelineChambers; }))
        return false;
    auto offsets = m_extraction.chamberOffsets(chambers);
    // Few droplets are drawn at once.
    if (static_cast<std::size_t>(offsets.back()) <= dropletsPerStep)
        return false;
    m_stepped = std::make_unique<SteppedRedraw>(configuredExtraction());
    m_stepped->request = redrawRequests();
    m_stepped->id = ++m_steppedRedraws;
    m_stepped->chambers = std::move(chambers);
    m_stepped->offsets = std::move(offsets);
    m_stepped->points.reserve(m_stepped->chambers.size());
    return true;
}

void BasicDotplot1d::extractNextChambers()
{
    auto& stepped = *m_stepped;
    const std::size_t first = stepped.points.size();
    const auto start = [&](std::size_t position) { return position == 0 ? 0 : stepped.offsets[position - 1]; };
    std::size_t last = first + 1;
    while (last < stepped.chambers.size() && static_cast<std::size_t>(start(last) - start(first)) < dropletsPerStep)
        ++last;
    stepped.points.resize(last);
    // The tasks read the data set under the lock that this turn holds.
    LibUtils::Futures::forEach(last - first, [&](std::size_t i) {
        stepped.points[first + i] = stepped.extraction.chamberPoints(stepped.chambers[first + i], start(first + i));
    });
}

void BasicDotplot1d::joinExtractedChambers()
{
    auto& stepped = *m_stepped;
    stepped.extracted = true;
    setWaitingForPool(true);
    // The task owns what it reads and writes; a plot gone or a redraw started over meanwhile only
    // makes its announcement find nothing.
    LibUtils::Futures::async([chambers = std::move(stepped.points), joined = stepped.joined,
                              plot = QPointer<BasicDotplot1d>(this), id = stepped.id]() mutable {
        probeTask(BackgroundTask::Join, false);
        try {
            joined->points = joinChamberPoints(chambers);
            for (std::size_t k = 0; k < colorClassCount; ++k)
                joined->bounds[k] = qwtBoundingRect(QwtPointSeriesData(joined->points[k]));
        } catch (...) {
            joined->failure = std::current_exception();
        }
        chambers.clear();
        announceStepDone(plot, id, [joined] { joined->done = true; });
        probeTask(BackgroundTask::Join, true);
    });
}

void BasicDotplot1d::announceStepDone(const QPointer<BasicDotplot1d>& plot, std::uint64_t id, std::function<void()> markDone)
{
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [plot, id, markDone = std::move(markDone)] {
            if (plot && plot->m_stepped && plot->m_stepped->id == id) {
                markDone();
                plot->setWaitingForPool(false);
                plot->continueRedraw();
            }
        },
        Qt::QueuedConnection);
}

namespace {

std::mutex taskProbeMutex;
BasicDotplot1d::TaskProbe taskProbe;

} // namespace

void BasicDotplot1d::setTaskProbe(TaskProbe probe)
{
    const std::lock_guard lock(taskProbeMutex);
    taskProbe = std::move(probe);
}

void BasicDotplot1d::probeTask(BackgroundTask task, bool ended)
{
    TaskProbe probe;
    {
        const std::lock_guard lock(taskProbeMutex);
        probe = taskProbe;
    }
    if (probe)
        probe(task, ended);
}

void BasicDotplot1d::installSteppedRedraw()
{
    auto& stepped = *m_stepped;
    setWaitingForPool(false);
    stepped.busy.start();
    if (stepped.joined->failure)
        std::rethrow_exception(stepped.joined->failure);
    recreateCurves();
    // The old points go with the curves that shared them.
    m_points = std::move(stepped.joined->points);
    for (std::size_t k = 0; k < colorClassCount; ++k)
        curve(k)->setData(new KnownBoundsSeries(m_points[k], stepped.joined->bounds[k]));
    m_extraction = stepped.extraction;
    showPoints(stepped.chambers, stepped.offsets);
    stepped.busyMilliseconds += stepped.busy.elapsed();
    if (paintDotsAway())
        return;
    auto finished = std::move(m_stepped);
    finished->busy.start();
    replot();
    setDirty(false);
    logRedrawTime(*this, finished->busyMilliseconds + finished->busy.elapsed());
}

namespace {

// A curve of its own for a painting task, sharing the points and drawn as the plot's curve is.
std::unique_ptr<QwtPlotCurve> paintingCopy(const QwtPlotCurve& shown, const QVector<QPointF>& points)
{
    auto copy = std::make_unique<DotCurve>(QString());
    copy->setStyle(QwtPlotCurve::NoCurve);
    if (const auto* symbol = shown.symbol()) {
        auto* own = new QwtSymbol(symbol->style(), symbol->brush(), symbol->pen(), symbol->size());
        // Its cache would be a pixmap, which only the window's thread may make.
        own->setCachePolicy(QwtSymbol::NoCache);
        copy->setSymbol(own);
    }
    copy->setRenderHint(QwtPlotItem::RenderAntialiased, shown.testRenderHint(QwtPlotItem::RenderAntialiased));
    copy->setSamples(points);
    return copy;
}

std::vector<QwtPlotCurve*> raw(const std::vector<std::unique_ptr<QwtPlotCurve>>& curves)
{
    std::vector<QwtPlotCurve*> pointers;
    for (const auto& curve : curves)
        pointers.push_back(curve.get());
    return pointers;
}

} // namespace

bool BasicDotplot1d::paintDotsAway()
{
    auto& stepped = *m_stepped;
    // The maps the next replot paints with: the axes and the layout as the replot makes them. The
    // layout is made afresh: the new chamber labels may move the canvas's ends by a pixel, and
    // an image for the old ends would be painted again on the window's thread.
    updateAxes();
    QCoreApplication::sendPostedEvents(this, QEvent::LayoutRequest);
    updateLayout();
    const QRectF canvasRect = canvas()->contentsRect();
    if (canvasRect.isEmpty())
        return false;
    stepped.xMap = canvasMap(QwtPlot::xBottom);
    stepped.yMap = canvasMap(QwtPlot::yLeft);
    stepped.canvasRect = canvasRect;
    stepped.ratio = canvas()->devicePixelRatioF();
    // The task paints copies of the curves, whose points it keeps shared: a redraw meanwhile writes
    // the plot's points into memory of its own.
    std::vector<std::unique_ptr<QwtPlotCurve>> dots;
    for (std::size_t k = 1; k < colorClassCount; ++k)
        dots.push_back(paintingCopy(*curve(k), m_points[k]));
    std::vector<std::unique_ptr<QwtPlotCurve>> highlight;
    highlight.push_back(paintingCopy(*curve(0), m_points[0]));
    stepped.painted = std::make_shared<SteppedRedraw::Painted>();
    awaitDots(true);
    setWaitingForPool(true);
    LibUtils::Futures::async([dots = std::move(dots), highlight = std::move(highlight), painted = stepped.painted,
                              xMap = stepped.xMap, yMap = stepped.yMap, canvasRect, ratio = stepped.ratio,
                              plot = QPointer<BasicDotplot1d>(this), id = stepped.id]() mutable {
        probeTask(BackgroundTask::Paint, false);
        try {
            painted->dots = DotLayer::render(raw(dots), xMap, yMap, canvasRect, ratio);
            painted->highlight = DotLayer::render(raw(highlight), xMap, yMap, canvasRect, ratio);
        } catch (...) {
            painted->failure = std::current_exception();
        }
        dots.clear();
        highlight.clear();
        announceStepDone(plot, id, [painted] { painted->done = true; });
        probeTask(BackgroundTask::Paint, true);
    });
    return true;
}

void BasicDotplot1d::showSteppedRedraw()
{
    auto stepped = std::move(m_stepped);
    setWaitingForPool(false);
    awaitDots(false);
    stepped->busy.start();
    // Without the images the canvas paints the dots itself.
    if (!stepped->painted->failure) {
        m_dots->adopt(std::move(stepped->painted->dots), stepped->xMap, stepped->yMap, stepped->canvasRect, stepped->ratio);
        m_highlightDots->adopt(std::move(stepped->painted->highlight), stepped->xMap, stepped->yMap,
                               stepped->canvasRect, stepped->ratio);
    }
    replot();
    setDirty(false);
    logRedrawTime(*this, stepped->busyMilliseconds + stepped->busy.elapsed());
}

QList<double> BasicDotplot1d::chamberAxisTicks(const std::vector<LibLumet::Index>& chambers, QList<double>& minorTicks)
{
    QList<double> majorTicks;
    int start = 0;
    for (const auto chamber : chambers) {
        const auto count = gsl::narrow<int>(LibLumetQt::Data::bufferedDropletCount(dataSet(), chamber));
        const auto end = start + count;
        const double middle = start + count / 2;
        if (!majorTicks.contains(middle)) {
            majorTicks.append(middle);
            minorTicks.append(end);
        }
        m_chamberAxis->labels[middle] = dataSet()->sortedIndexOf(chamber).toString();
        start = end;
    }
    return majorTicks;
}

void BasicDotplot1d::setupXAxis(const std::vector<int>& offsets, const QList<double>& majorTicks,
                                const QList<double>& minorTicks)
{
    if (offsets.size() < 2) {
        m_multiChamber = false;
        delete m_chamberAxis;
        m_chamberAxis = nullptr;
        plotLayout()->setAlignCanvasToScale(QwtPlot::xBottom, false);
        setAxisScaleDraw(QwtPlot::xBottom, new SpacedScaleDraw);
        setAxisAutoScale(QwtPlot::xBottom, true);
        setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Cumulated droplet index")));
        replot();
        return;
    }
    m_multiChamber = true;
    QList<double> ticks[QwtScaleDiv::NTickTypes];
    ticks[QwtScaleDiv::MinorTick] = minorTicks;
    ticks[QwtScaleDiv::MajorTick] = majorTicks;
    const QwtScaleDiv division(0.0, minorTicks.last() + 100.0, ticks);
    setAxisScaleDraw(QwtPlot::xBottom, m_chamberAxis);
    setAxisScaleDiv(QwtPlot::xBottom, division);
    setAxisAutoScale(QwtPlot::xBottom, false);
    m_chamberAxis->setTickLength(QwtScaleDiv::MajorTick, 8);
    m_chamberAxis->setTickLength(QwtScaleDiv::MinorTick, 0);
    m_chamberAxis->setTickLength(QwtScaleDiv::MediumTick, 0);
    axisWidget(QwtPlot::xBottom)->setLabelAlignment(Qt::AlignCenter);
    plotLayout()->setAlignCanvasToScale(QwtPlot::xBottom, false);
    setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Chamber number")));
    m_fullXScaleDiv = axisScaleDiv(QwtPlot::xBottom);
}

void BasicDotplot1d::restoreChamberTicks()
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_multiChamber)
            return;
        auto division = axisScaleDiv(QwtPlot::xBottom);
        division.setTicks(QwtScaleDiv::MajorTick, m_fullXScaleDiv.ticks(QwtScaleDiv::MajorTick));
        setAxisScaleDiv(QwtPlot::xBottom, division);
        replot();
    });
}

void BasicDotplot1d::enterEvent(QEvent* event)
{
    ZoningDotPlot::enterEvent(event);
    emit enteredPlot(m_channel);
}

void BasicDotplot1d::leaveEvent(QEvent* event)
{
    ZoningDotPlot::leaveEvent(event);
    emit leavedPlot();
}

void BasicDotplot1d::wheelEvent(QWheelEvent* event)
{
    ZoningDotPlot::wheelEvent(event);
    if (m_multiChamber)
        restoreChamberTicks();
    emit plotSetShouldUpdate();
}

void BasicDotplot1d::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        applyAxis(parameters);
        requestRedraw();
    });
}

void BasicDotplot1d::applyAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    for (const auto& parameter : parameters) {
        if (parameter.channelId != m_channel)
            continue;
        const auto lower = gsl::narrow<double>(parameter.min);
        const auto upper = gsl::narrow<double>(parameter.max);
        setAxisAutoScale(QwtPlot::yLeft, false);
        setAxisScale(QwtPlot::yLeft, lower, upper);
        updateAxes();
        setAxisTitle(QwtPlot::yLeft, makeAxisTitle(parameter.label));
        const auto& x = axisScaleDiv(QwtPlot::xBottom);
        navigator()->setBounds({x.lowerBound(), x.upperBound(), lower, upper});
    }
}

void BasicDotplot1d::setChannel(std::uint64_t channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    requestRedraw();
}

void BasicDotplot1d::changeChannel(std::size_t index)
{
    const auto position = gsl::narrow<int>(index);
    const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet());
    if (position >= parameters.size())
        throw std::out_of_range("channel index outside the axis parameters");
    m_channel = parameters.at(position).channelId;
    applyAxis(parameters);
    redraw();
    navigator()->computeDefaultBounds();
    emit plotSetShouldUpdate();
}

void BasicDotplot1d::setupSettingsPopup()
{
    auto content = settingsContent(*navigator());
    if (content.channelNames.isEmpty())
        return;
    content.dotAlpha = gsl::narrow<std::size_t>(alpha());
    content.dotSize = dotSize();
    content.currentDisplayMode = m_displayModeText;
    content.displayModes = displayModeNames();

    auto [widget, popup] = createSettingsPopup(content, this);
    const auto guarded = [this](auto function) { return guardedHandler(this, function); };
    auto bounds = std::make_shared<std::pair<double, double>>(content.yLowerBound, content.yUpperBound);
    const auto applyBounds = [this, bounds] {
        setAxisScale(QwtPlot::yLeft, std::min(bounds->first, bounds->second), std::max(bounds->first, bounds->second));
        replot();
        emit plotSetShouldUpdate();
    };
    connect(widget, &PlotSettingsWidget::newYLowerBound, this, guarded([bounds, applyBounds](double value) {
                bounds->first = value;
                applyBounds();
            }));
    connect(widget, &PlotSettingsWidget::newYUpperBound, this, guarded([bounds, applyBounds](double value) {
                bounds->second = value;
                applyBounds();
            }));
    connect(widget, &PlotSettingsWidget::newYChannel, this,
            guarded([this](std::size_t index) { changeChannel(index); }));
    connect(widget, &PlotSettingsWidget::newDisplayMode, this,
            guarded([this](QString text) { m_displayModeText = text; }));
    connect(widget, &PlotSettingsWidget::newDotSize, this, guarded([this](std::size_t value) {
                setDotSize(value);
                redraw();
            }));
    connect(widget, &PlotSettingsWidget::newDotAlpha, this, guarded([this](int value) {
                setAlpha(gsl::narrow<int>(gsl::narrow<std::size_t>(value)));
                redraw();
            }));
    connect(navigator(), &ZoningEditor::PlotNavigator::verticalBoundsChanged, widget,
            &PlotSettingsWidget::verticalBoundsChanged);
    LibLumetGui::dialogs().runModal(*popup);
    if (!m_displayModeText.isEmpty())
        emit newDisplayMode(m_displayModeText);
}

} // namespace Korvan::Gui::Visualization::Dotplots
