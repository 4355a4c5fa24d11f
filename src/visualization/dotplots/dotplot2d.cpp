/*
 * Plots the droplets of the selected chambers in the plane of two channels and shows the
 * experiment's zoning over them as two threshold lines or as polygon items. The points are drawn
 * by dot layers, with an optional density heat map under them. A redraw extracts points per colour
 * class through Dotplot2dExtraction, feeds them to the hidden curves and the heat map, then
 * rebuilds the zoning items. Data-set signals rebuild the zoning items too, under a try-read lock.
 * When the user drags an item, updateItemMoved checks the chamber and the user's right, writes
 * thresholds or polygons into the temporary zoning with an audit entry, and then repaints from the
 * zoning.
 */
#include "visualization/dotplots/dotplot2d.h"

#include "visualization/dotplots/dotlayer.h"
#include "visualization/dotplots/dotplot2dextraction.h"
#include "visualization/dotplots/heatmap.h"
#include "visualization/dotplots/heatmapcolormap.h"
#include "visualization/dotplots/polygoncreationeventfilter.h"
#include "visualization/dotplots/polygoncreator2d.h"

#include "libutils/log.h"
#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/display/categorycolor.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitempolygon.h"
#include "zoningeditor/plotitemthreshold.h"

#include <qwt_plot_curve.h>
#include <qwt_scale_div.h>
#include <qwt_scale_draw.h>
#include <qwt_scale_widget.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPolygonF>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

namespace Zoning = LibLumetQt::Zoning;
using ZoningEditor::PlotItemAbstract;
using ZoningEditor::PlotItemPolygon;
using ZoningEditor::PlotItemThreshold;

// Used by zoneColor for a zone that no population uses, or that several populations use.
const QColor sharedZoneColor(246, 161, 25, 255);
// Room for one label of the bottom axis ("40,000" and a gap), so that the labels never run into
// each other on a narrow plot or beside the heat map's colour bar.
constexpr int pixelsPerBottomLabel = 100;

// Copies the vertices into the QList that the PlotItemPolygon setters take.
QList<QPointF> pointsOf(const QPolygonF& polygon)
{
    return QList<QPointF>(polygon.begin(), polygon.end());
}

// Linear search over the zoning's channel list; false when the list does not name the channel.
bool hasChannel(const Zoning::Zoning& zoning, std::uint64_t channel)
{
    const auto channels = Zoning::channels(zoning);
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

} // namespace

Dotplot2d::Dotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel, std::uint64_t yChannel,
                     QWidget* parent, bool editable)
    : AbstractDotplot2d(dataSet, xChannel, yChannel, parent)
    , m_editable(editable)
    , m_highlightColor(LibLumetQt::InterfaceColors::orange)
    , m_heatmap(std::make_unique<Heatmap>())
{
    // The right axis shows the heat map's colour bar, so it is enabled only while the heat map is
    // shown.
    m_heatmap->attach(this);
    setAxisTitle(QwtPlot::yRight, AbstractDotplot::axisTitleText(tr("Density")));
    axisWidget(QwtPlot::yRight)->setColorBarEnabled(true);
    enableAxis(QwtPlot::yRight, m_heatmap->isShown());

    setFocusPolicy(Qt::ClickFocus);
    // This runs in the constructor body, so createCurves dispatches to this class's createCurve
    // and every curve starts hidden.
    createCurves();
    setAttribute(Qt::WA_MouseTracking);
    // The layers read m_paintingCanvas through this lambda; it is true only while drawCanvas runs.
    const auto layers = attachDotLayers(*this, [this] { return m_paintingCanvas; });
    m_dots = layers.dots;
    m_highlightDots = layers.highlight;

    using LibLumetQt::Data::ExperimentDataSet;
    // Queued, so the zoning is rebuilt later from the event loop rather than inside the data set's
    // emitting call.
    connect(dataSet, &ExperimentDataSet::zoningModified, this, &Dotplot2d::updateZoning, Qt::QueuedConnection);
    connect(dataSet, &ExperimentDataSet::populationsChanged, this, &Dotplot2d::updateZoning, Qt::QueuedConnection);
    // Applying the zoning drops every polygon item before the full redraw.
    connect(dataSet, &ExperimentDataSet::zoningApplied, this, [this] {
        LibLumetGui::guardedCall(this, [this] {
            removePolygonItems();
            redraw();
        });
    });
    // The end of a drag is where the zoning gets written.
    connect(this, &ZoningDotPlot::itemDoneBeingMoved, this, &Dotplot2d::updateItemMoved);
    connect(this, &AbstractDotplot2d::channelHasChanged, this,
            [this] { LibLumetGui::guardedCall(this, [this] { onChannelChanged(); }); });

    // Both lines start at 1000.0 until paintZoning moves them to the zoning's values; the last
    // argument is true on a read-only plot.
    m_xThreshold = new PlotItemThreshold(this, 1000.0, dataSet->channelColor(xChannel), Qt::Vertical, !editable);
    m_yThreshold = new PlotItemThreshold(this, 1000.0, dataSet->channelColor(yChannel), Qt::Horizontal, !editable);

    m_polygonCreator = std::make_unique<PolygonCreator2d>(this);
    installEventFilter(new PolygonCreationEventFilter(this));
}

// The heat map goes before the plot its spectrogram is attached to.
Dotplot2d::~Dotplot2d() = default;

PolygonCreator2d* Dotplot2d::polygonCreator()
{
    // Callers get null outside polygon zoning, so no polygon can be started on a threshold zoning.
    if (Zoning::isPolygonZoning(dataSet()->experiment().temporaryZoning()))
        return m_polygonCreator.get();
    return nullptr;
}

bool Dotplot2d::mayAnalyse() const
{
    return LibLumetQt::Data::isAllowed(dataSet(), LibElectronicRecords::Permission::AnalyseExperiment);
}

void Dotplot2d::applyEditPermission()
{
    // Unlocked only when both conditions hold; for example, an editable plot whose user lacks the
    // right stays locked.
    const bool locked = !(m_editable && mayAnalyse());
    m_xThreshold->setLocked(locked);
    m_yThreshold->setLocked(locked);
    // Polygon items exist only on editable plots, because refreshZoning creates them only there.
    for (auto& [zone, item] : m_polygonItems)
        item->setLocked(locked);
}

std::optional<HeatmapSettings> Dotplot2d::heatmapSettings() const
{
    // Always holds a value, whether or not the heat map is shown.
    return HeatmapSettings{m_heatmap->isShown(), m_heatmap->colorScale()};
}

QColor Dotplot2d::curveColor(std::size_t colorClass) const
{
    // While the heat map is shown, every colour class is drawn light grey.
    if (m_heatmap->isShown())
        return QColor(Qt::lightGray);
    return LibLumetQt::categoryColor2d(*dataSet(), colorClass, xChannel(), yChannel(), m_highlightColor);
}

QString Dotplot2d::fileNamePrefix() const
{
    // Channels named A and B give "2Dplot_A_B".
    return QStringLiteral("2Dplot_") + dataSet()->channelName(xChannel()) + QStringLiteral("_") +
           dataSet()->channelName(yChannel());
}

QwtPlotCurve* Dotplot2d::createCurve(std::size_t colorClass)
{
    auto* created = AbstractDotplot2d::createCurve(colorClass);
    // The base class builds the curve; only its visibility is changed here.
    created->setVisible(false);
    return created;
}

void Dotplot2d::drawCanvas(QPainter* painter)
{
    m_paintingCanvas = true;
    // The guard clears the flag even when the base drawing throws, so the layers never see a stale
    // true.
    const auto painted = qScopeGuard([this] { m_paintingCanvas = false; });
    AbstractDotplot2d::drawCanvas(painter);
}

void Dotplot2d::clearCurves()
{
    AbstractDotplot2d::clearCurves();
    // An empty set clears the heat map's points; this does nothing while the heat map is hidden.
    updateHeatmap(CurveSet{});
}

void Dotplot2d::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    // An empty chamber list is a contract violation, not an empty plot.
    Expects(!chambers.empty());
    const Dotplot2dExtraction extraction(dataSet(), xChannel(), yChannel(), colorMode());
    // The curves of the last redraw are gone by now, so that the points are no longer shared.
    extraction.computeDataPoints(chambers, m_points);
    // m_points holds exactly classCount (9) lists, one for each curve index 0 to 8.
    for (std::size_t k = 0; k < classCount; ++k)
        curve(k)->setSamples(m_points[k]);
    // The heat map takes the same points as the curves, and the zoning items are rebuilt last so
    // that they follow the new data.
    updateHeatmap(m_points);
    refreshZoning();
}

void Dotplot2d::updateHeatmap(const CurveSet& curves)
{
    // A hidden heat map keeps its old points; updateHeatmapSettings redraws after showing it,
    // which feeds it again.
    if (!m_heatmap->isShown())
        return;
    // The sizes are summed first so that the merge below allocates only once; the colour classes
    // are flattened into one list.
    std::size_t total = 0;
    for (const auto& points : curves)
        total += gsl::narrow<std::size_t>(points.size());
    std::vector<QPointF> points;
    points.reserve(total);
    for (const auto& classPoints : curves)
        points.insert(points.end(), classPoints.begin(), classPoints.end());
    m_heatmap->setPoints(points);
    const auto interval = m_heatmap->densityInterval();
    // The colour bar is rebuilt on each update to span the new density interval; Qwt's scale
    // widget takes ownership of the colour map.
    axisWidget(QwtPlot::yRight)->setColorMap(interval, new HeatmapColorMap());
    // No labels: the bar shows only the density gradient.
    axisScaleDraw(QwtPlot::yRight)->enableComponent(QwtAbstractScaleDraw::Labels, false);
    setAxisScale(QwtPlot::yRight, interval.minValue(), interval.maxValue());
}

void Dotplot2d::forceRedraw()
{
    LibLumetGui::guardedCall(this, [this] { redraw(); });
}

// --- Zoning items -------------------------------------------------------------------------------

std::optional<LibLumet::Index> Dotplot2d::zoningChamber() const
{
    // Worked case: with chambers 3 and 5 selected and values not locked together, the result is
    // empty; with them locked and an applied zoning of four chambers, chamber 5 fails the range
    // check below.
    const auto& experiment = dataSet()->experiment();
    const auto& applied = experiment.appliedZoning();
    const auto& temporary = experiment.temporaryZoning();
    const auto chambers = chamberSelection();
    // Returns empty when the data set has no chamber or nothing is selected.
    if (dataSet()->chamberCount() == 0 || chambers.empty())
        return std::nullopt;
    // Values per chamber can only be shown, and written, for one chamber at a time.
    if (!Zoning::areValuesLockedTogether(temporary) && chambers.size() != 1)
        return std::nullopt;
    // Both zonings must agree on the chamber count, and every selected chamber must lie inside it,
    // so the per-chamber lookups in paintZoning stay in range.
    if (Zoning::chamberCount(applied) != Zoning::chamberCount(temporary))
        return std::nullopt;
    for (const auto chamber : chambers)
        if (chamber.position >= Zoning::chamberCount(applied))
            return std::nullopt;
    // Both zonings must also agree on the zone count before anything is drawn.
    if (Zoning::zoneCount(applied) != Zoning::zoneCount(temporary))
        return std::nullopt;
    // Only the first selected chamber's values are drawn.
    return chambers.front();
}

void Dotplot2d::updateZoning()
{
    LibLumetGui::guardedCall(this, [this] {
        const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
        // When the lock is held elsewhere, the items stay as drawn until the next signal; nothing
        // retries.
        if (!locked)
            return;
        refreshZoning();
    });
}

void Dotplot2d::onZoningSwitched()
{
    updateZoning();
}

void Dotplot2d::recolorThresholds()
{
    // Colours come from the current channels, so a channel change recolours the lines.
    m_xThreshold->setColor(dataSet()->channelColor(xChannel()));
    m_yThreshold->setColor(dataSet()->channelColor(yChannel()));
}

void Dotplot2d::removePolygonItems()
{
    for (auto& [zone, item] : m_polygonItems)
        removeItem(item);
    m_polygonItems.clear();
}

void Dotplot2d::refreshZoning()
{
    recolorThresholds();
    // All polygon items are dropped and recreated on every refresh.
    removePolygonItems();
    const auto& temporary = dataSet()->experiment().temporaryZoning();
    const bool polygons = Zoning::isPolygonZoning(temporary);
    if (m_editable && polygons) {
        // The keys are the current size, so they run 0, 1, 2… one per zone index; a temporary
        // zoning with three zones gives keys 0 to 2.
        while (m_polygonItems.size() < Zoning::zoneCount(temporary)) {
            const auto key = m_polygonItems.size();
            // This is a one-vertex placeholder at the origin; paintPolygonZone sets the real
            // vertices.
            auto* item = new PlotItemPolygon(this, {QPointF(0.0, 0.0)}, Qt::black, false, false);
            // A vertex removed or inserted with a right click is written like a drag; during a drag
            // the item is moving and the end of the drag writes it.
            connect(item, &PlotItemPolygon::polygonUpdatedVertices, this, [this, item] {
                if (item->state() == ZoningEditor::Selected)
                    updateItemMoved({item});
            });
            m_polygonItems[key] = item;
        }
    }
    // Everything is hidden first, and paintZoning shows only what applies; with no usable chamber,
    // nothing is visible.
    m_xThreshold->setVisible(false);
    m_yThreshold->setVisible(false);
    for (auto& [zone, item] : m_polygonItems)
        item->setVisible(false);
    applyEditPermission();
    if (const auto chamber = zoningChamber())
        paintZoning(*chamber, !polygons);
    replot();
}

void Dotplot2d::paintZoning(LibLumet::Index chamber, bool withThresholds)
{
    const auto& applied = dataSet()->experiment().appliedZoning();
    const auto& temporary = dataSet()->experiment().temporaryZoning();
    // Both zonings must be threshold zonings; when the two are of different kinds, nothing is
    // drawn.
    if (Zoning::isThresholdZoning(applied) && Zoning::isThresholdZoning(temporary)) {
        if (!withThresholds)
            return;
        const std::pair<PlotItemThreshold*, std::uint64_t> lines[] = {{m_xThreshold, xChannel()}, {m_yThreshold, yChannel()}};
        for (const auto& [item, channel] : lines) {
            // A plot made before the experiment's channels are known shows no line for them.
            if (!hasChannel(applied, channel) || !hasChannel(temporary, channel))
                continue;
            // gsl::narrow throws if a threshold has no exact double value.
            const auto appliedValue = gsl::narrow<double>(Zoning::zoningThresholdOfChannel(applied, channel, chamber));
            const auto temporaryValue = gsl::narrow<double>(Zoning::zoningThresholdOfChannel(temporary, channel, chamber));
            item->setVisible(true);
            // The draggable position comes from the temporary zoning, and the reference comes from
            // the applied one.
            item->setPosition(temporaryValue);
            item->setReferenceValue(appliedValue);
        }
        return;
    }
    if (Zoning::isPolygonZoning(applied) && Zoning::isPolygonZoning(temporary)) {
        const auto zones = Zoning::polygonZoning(temporary)->zoneCount();
        // Items whose key is at or beyond the temporary zoning's zone count are left hidden.
        for (auto& [zone, item] : m_polygonItems)
            if (zone < zones)
                paintPolygonZone(zone, item, chamber);
    }
}

void Dotplot2d::paintPolygonZone(std::size_t zone, PlotItemPolygon* item, LibLumet::Index chamber)
{
    const auto* temporary = Zoning::polygonZoning(dataSet()->experiment().temporaryZoning());
    const auto* applied = Zoning::polygonZoning(dataSet()->experiment().appliedZoning());
    const auto [first, second] = temporary->zoneChannels(zone);
    const Zoning::Polygons::ChannelPair pair{xChannel(), yChannel()};
    // A zone is drawn only on its own channel pair, in either order: a zone on channels (2, 1)
    // shows on a plot with x = 1 and y = 2, and its polygon is requested in this plot's order.
    if ((first == pair.first && second == pair.second) || (first == pair.second && second == pair.first)) {
        item->setVisible(true);
        // An undefined zone gets an empty vertex list.
        item->setVertices(temporary->isZoneDefined(zone) ? pointsOf(temporary->polygon(zone, chamber, pair)) : QList<QPointF>());
        // The reference outline is set only when the applied zoning defines the same zone.
        if (zone < applied->zoneCount() && applied->isZoneDefined(zone))
            item->setReferenceVertices(pointsOf(applied->polygon(zone, chamber, pair)));
    }
    // The colour is set even on items of other channel pairs, which stay hidden.
    item->setColor(zoneColor(zone), m_faintPolygonFill);
}

QColor Dotplot2d::zoneColor(std::size_t zone) const
{
    std::vector<QColor> users;
    for (std::size_t p = 0; p < dataSet()->populationCount(); ++p) {
        const auto& population = dataSet()->population(LibLumetQt::Population::Index(p));
        if (std::find(population.zones.begin(), population.zones.end(), zone) != population.zones.end())
            users.push_back(population.color);
    }
    // Example: a zone used by populations 0 and 3 gets the shared colour, and a zone used only by
    // population 2 gets that population's colour.
    return users.size() == 1 ? users.front() : sharedZoneColor;
}

void Dotplot2d::onChannelChanged()
{
    // The recolouring runs before the lock attempt, so the colours follow the new channels even
    // when the lock fails.
    recolorThresholds();
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    if (!locked)
        return;
    const auto chamber = zoningChamber();
    if (!chamber)
        return;
    // In polygon zoning this flag is not used, because that branch ignores it.
    paintZoning(*chamber, true);
    // The reference lines are rebuilt after paintZoning has set new reference values.
    m_xThreshold->rebuildReferenceLine();
    m_yThreshold->rebuildReferenceLine();
}

// --- Writes -------------------------------------------------------------------------------------

void Dotplot2d::updateItemMoved(QList<PlotItemAbstract*> items)
{
    LibLumetGui::guardedCall(this, [&] {
        std::optional<LibLumet::Index> chamber;
        {
            // The read lock covers only the chamber lookup; it is released before the writes.
            const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
            if (!locked)
                return;
            chamber = zoningChamber();
        }
        if (!chamber)
            return;
        // The items are locked without the right; a drag that got through anyway writes nothing and
        // the items go back to the zoning's values.
        if (!m_editable || !mayAnalyse()) {
            LibUtils::log(L"Zoning not changed on the 2D dot plot: permission denied", LibUtils::Severity::warning);
            updateZoning();
            return;
        }
        // Sorting and then unique by pointer mean that an item reported twice is written once and
        // gets one audit entry.
        std::vector<PlotItemAbstract*> moved(items.begin(), items.end());
        std::sort(moved.begin(), moved.end());
        moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
        // The kind of temporary zoning decides which write runs; the other kind's items in the
        // list are ignored by it.
        if (Zoning::isThresholdZoning(dataSet()->experiment().temporaryZoning()))
            writeThresholds(moved, *chamber);
        else
            writePolygons(moved, *chamber);
        // A value that did not change emits nothing: the lines go back to it all the same.
        updateZoning();
    });
}

void Dotplot2d::writeThresholds(const std::vector<PlotItemAbstract*>& items, LibLumet::Index chamber)
{
    std::vector<std::pair<std::uint64_t, std::size_t>> values;
    for (auto* item : items) {
        // Only the two threshold lines count here; polygon items are skipped.
        if (item != m_xThreshold && item != m_yThreshold)
            continue;
        auto* line = static_cast<PlotItemThreshold*>(item);
        // A line dragged below zero is moved back to 0 before clamping.
        if (line->value() < 0)
            line->setPosition(0.0);
        const int axis = line == m_xThreshold ? QwtPlot::xBottom : QwtPlot::yLeft;
        const auto clamped = clampToAxisInterval(line->value(), axis);
        // The value is clamped to the visible axis range and then rounded: 1234.6 becomes 1235.
        const auto value = gsl::narrow<std::size_t>(gsl::narrow<long long>(std::llround(clamped)));
        values.emplace_back(line == m_xThreshold ? xChannel() : yChannel(), value);
    }
    auto& experiment = dataSet()->experiment();
    const auto chamberName = experiment.chamber(chamber).displayName();
    // All values are collected before anything is written; each channel then gets its own write
    // and its own audit entry.
    for (const auto& [channel, value] : values) {
        Zoning::setZoningThreshold(experiment.temporaryZoning(), channel, chamber, value);
        dataSet()->addAuditTrailEntry(L"Threshold of channel " + dataSet()->channelName(channel).toStdWString() +
                                      L" for chamber " + chamberName + L" has a new position: " + std::to_wstring(value));
    }
}

void Dotplot2d::writePolygons(const std::vector<PlotItemAbstract*>& items, LibLumet::Index chamber)
{
    // Ordered by zone, so the writes and audit entries go in increasing zone order; items not
    // found among the polygon items are ignored.
    std::map<std::size_t, QList<QPointF>> moved;
    for (auto* item : items) {
        for (const auto& [zone, polygon] : m_polygonItems) {
            if (polygon == item) {
                moved[zone] = polygon->vertices();
                break;
            }
        }
    }
    auto& experiment = dataSet()->experiment();
    auto* polygons = Zoning::polygonZoning(experiment.temporaryZoning());
    Expects(polygons != nullptr);
    const auto chamberName = experiment.chamber(chamber).displayName();
    const auto channels = dataSet()->channelName(xChannel()).toStdWString() + L"/" +
                          dataSet()->channelName(yChannel()).toStdWString();
    for (const auto& [zone, vertices] : moved) {
        // The polygon is stored under this plot's channel pair, in x, y order.
        polygons->setPolygon(zone, chamber, QPolygonF(QVector<QPointF>(vertices.begin(), vertices.end())),
                             {xChannel(), yChannel()});
        dataSet()->addAuditTrailEntry(L"Polygon #" + std::to_wstring(zone) + L" defined in channels " + channels +
                                      L" for chamber " + chamberName + L" has a new position:\n" + vertexListText(vertices));
    }
}

std::wstring Dotplot2d::vertexListText(const QList<QPointF>& vertices)
{
    std::wstring text;
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        if (i > 0)
            text += L"; ";
        const auto x = gsl::narrow<int>(gsl::narrow<long long>(std::llround(vertices[i].x())));
        const auto y = gsl::narrow<int>(gsl::narrow<long long>(std::llround(vertices[i].y())));
        // Vertices (1.4, 2.6) and (10, 20) give "(1;3); (10;20)".
        text += L"(" + std::to_wstring(x) + L";" + std::to_wstring(y) + L")";
    }
    return text;
}

void Dotplot2d::onPolygonDrawn(const QVector<QPointF>& vertices)
{
    // Outside polygon zoning, a drawn polygon is dropped without a message.
    if (!Zoning::isPolygonZoning(dataSet()->experiment().temporaryZoning()))
        return;
    // Only the right to analyse is checked here.
    if (!mayAnalyse()) {
        showDenial(QCoreApplication::translate("PolygonCreationEventFilter", "Permission denied to create a new Polygon."));
        return;
    }
    // The audit text is built from the vertices as drawn, before the data set receives the
    // polygon.
    const auto text = vertexListText(QList<QPointF>(vertices.begin(), vertices.end()));
    {
        emit heavyProcessingStarted();
        // The page unfreezes whatever happens.
        const auto finished = qScopeGuard([this] { emit heavyProcessingFinished(); });
        dataSet()->addPolygonZone(xChannel(), yChannel(), QPolygonF(vertices));
    }
    // Recorded before the page hears of the polygon, so that whatever it does with it (a new
    // population) follows the polygon in the trail.
    dataSet()->addAuditTrailEntry(L"New polygon defined in channels " + dataSet()->channelName(xChannel()).toStdWString() +
                                  L"/" + dataSet()->channelName(yChannel()).toStdWString() + L" with position:\n" + text);
    emit newPolygonCreated();
}

void Dotplot2d::removeCurrentPolygons()
{
    LibLumetGui::guardedCall(this, [this] {
        auto* polygons = Zoning::polygonZoning(dataSet()->experiment().temporaryZoning());
        // This contract is checked before the permission, so a zoning that is not a polygon zoning
        // fails here even for a user without the right.
        Expects(polygons != nullptr);
        if (!mayAnalyse()) {
            showDenial(tr("Permission denied to delete a Polygon."));
            return;
        }
        // Selected items that are not polygon zones are skipped; each matching zone gets its audit
        // entry before it is removed.
        for (auto* item : selectedItems()) {
            for (const auto& [zone, polygon] : m_polygonItems) {
                if (polygon != item)
                    continue;
                dataSet()->addAuditTrailEntry(L"Delete polygon #" + std::to_wstring(zone));
                polygons->removeZone(zone);
                break;
            }
        }
    });
}

void Dotplot2d::showDenial(const QString& text)
{
    // The title uses PolygonCreationEventFilter's translation context, so it shares that class's
    // translation.
    LibLumetGui::dialogs().showHelp(this, {QCoreApplication::translate("PolygonCreationEventFilter", "Action denied"), text});
}

// --- Settings, help, saving ---------------------------------------------------------------------

void Dotplot2d::updateHeatmapSettings(HeatmapSettings settings)
{
    LibLumetGui::guardedCall(this, [&] {
        // The faint polygon fill follows the heat map, and the redraw then refills the heat map
        // and repaints the zones.
        m_heatmap->setVisible(settings.enabled);
        m_heatmap->setColorScale(settings.scale);
        enableAxis(QwtPlot::yRight, settings.enabled);
        m_faintPolygonFill = settings.enabled;
        redraw();
    });
}

void Dotplot2d::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(
        this, {tr("Help for Dotplot2d"),
               tr("Move in the graph using left mouse button, \nZoom in the graph or the axis with the mouse wheel,\n"
                  "Reset the default view with double-click,\nSet a new threshold with right mouse button and dragging "
                  "the line. Click Apply to validate its value.")});
}

void Dotplot2d::saveAsVectorImage()
{
    LibLumetGui::guardedCall(this, [this] {
        // Each line is cut to the visible range of the other axis for the export; the guard
        // restores the full extent and repaints even if saving throws.
        m_xThreshold->setExtent(yMin(), yMax());
        m_yThreshold->setExtent(xMin(), xMax());
        const auto restored = qScopeGuard([this] {
            m_xThreshold->resetExtent();
            m_yThreshold->resetExtent();
            updateZoning();
        });
        // The repaint runs first so that the exported lines have the shortened extent.
        updateZoning();
        AbstractDotplot2d::saveAsVectorImage();
    });
}

// --- Pointer ------------------------------------------------------------------------------------

void Dotplot2d::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    // The enter signal carries the two channels of this plot.
    emit enteredPlot(xChannel(), yChannel());
}

void Dotplot2d::leaveEvent(QEvent* event)
{
    AbstractDotplot2d::leaveEvent(event);
    emit leavedPlot();
}

void Dotplot2d::resizeEvent(QResizeEvent* event)
{
    AbstractDotplot2d::resizeEvent(event);
    // Example: a width of 450 pixels allows 4 major ticks; 150 pixels gives 1, which is raised to
    // 2; 1500 pixels gives 15, which is capped at 10.
    setAxisMaxMajor(QwtPlot::xBottom, std::clamp(width() / pixelsPerBottomLabel, 2, 10));
}

void Dotplot2d::mouseMoveEvent(QMouseEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        if (auto* creator = polygonCreator())
            creator->onMouseMove(mapFromScreen(event->pos()));
    });
    // The base handler runs outside the guarded call, so it runs even when the creator throws.
    QWidget::mouseMoveEvent(event);
}

} // namespace Korvan::Gui::Visualization::Dotplots
