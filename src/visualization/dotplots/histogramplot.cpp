/*
 * Draws the droplet histogram of one channel for the selected chambers, and lets the user drag the
 * temporary zoning's threshold for that channel as a vertical line. redraw runs on demand or, when
 * the plot is dirty, on show: it takes a read lock, bins the droplets through histogramOf and
 * draws them through HistogramWidget, then hands the autoscaled axes to the navigator and places
 * the threshold line. The navigator holds the pan and zoom bounds; draw, applyAxis and applyScale
 * keep it in step with the axes. m_linear selects a linear or logarithmic y axis and is read by
 * draw, onThresholdsMoved and the delayed log setup. A drag goes through onThresholdsMoved into
 * the temporary zoning, and zoning changes come back through refreshThreshold; most slots run
 * their work inside guardedCall.
 */
#include "visualization/dotplots/histogramplot.h"

#include "visualization/dotplots/abstractdotplot.h"
#include "visualization/dotplots/chambercolumns.h"
#include "visualization/dotplots/plotsettingswidget.h"
#include "visualization/dotplots/redrawlog.h"

#include "libutils/log.h"
#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/pointeractions/actionstatehoverlayfilter.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/zoneddropletcolumns.h"
#include "liblumetqt/zoning/zoning.h"

#include "zoningeditor/plotitemeditor.h"
#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <gsl/narrow>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// The number of bins of binWidth over the 16-bit range; histogramOf always reports these 80 bins,
// even empty ones.
constexpr int binCount = 80;
// The lowest y value on the log axis, and the lowest threshold a drag can store while the log
// scale is on, since a log axis cannot start at 0.
constexpr double logLowerBound = 0.5;

QwtText titleOf(const QString& text)
{
    return AbstractDotplot::makeAxisTitle(text);
}

// True when the data set grants the analyse-experiment permission; it decides both whether the
// line is read-only and whether a drag is written.
bool mayAnalyse(const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    return LibLumetQt::Data::isAllowed(dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

} // namespace

// The settings button is created in the initialiser list, so it exists before the body builds the
// editor, navigator and threshold line; m_threshold is null until near the end of the body.
HistogramPlot::HistogramPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent)
    : HistogramWidget(tr("Fluorescence"), false, parent)
    , AbstractPlot(dataSet)
    , SavableAsImage<HistogramPlot>(dataSet, canvas())
    , PlotWithSettingsPopup(dataSet)
    , m_channel(channel)
    , m_threshold(nullptr)
    , m_settingsButton(createSettingsButton(this))
{
    auto* editor = new ZoningEditor::PlotItemEditor(this);
    // The y floor starts at 0 to match the linear scale that m_linear starts with; default bounds
    // are recomputed on every chamber selection change.
    m_navigator = std::make_unique<ZoningEditor::PlotNavigator>(this, 1.0, 1.0);
    m_navigator->fixXMinimum();
    m_navigator->setYMinimum(0.0);
    m_navigator->computeDefaultBounds();

    // Panning is off during a drag so the drag does not also move the view; it is switched back on
    // before the moved items are handled, so it is restored whatever that handler does.
    connect(editor, &ZoningEditor::PlotItemEditor::startItemMoving, this,
            [this] { m_navigator->setPanningEnabled(false); });
    connect(editor, &ZoningEditor::PlotItemEditor::endItemMoving, this,
            [this](const QList<ZoningEditor::PlotItemAbstract*>& items) {
                m_navigator->setPanningEnabled(true);
                LibLumetGui::guardedCall(this, [&] { onThresholdsMoved(items); });
            });
    // A change of zoning only moves or hides the line; the bars are not redrawn.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this,
            [this] { LibLumetGui::guardedCall(this, [this] { refreshThreshold(); }); });
    connect(m_navigator.get(), &ZoningEditor::PlotNavigator::axisCliked, this,
            [this] { LibLumetGui::guardedCall(this, [this] { setupSettingsPopup(); }); });

    // White like the dot plots beside it, so that the faint grid lines show.
    setStyleSheet(QStringLiteral("background-color:white;"));
    setAxisTitle(QwtPlot::yLeft, AbstractDotplot::axisTitleText(tr("Number of Droplets")));
    axisWidget(QwtPlot::yLeft)->setSpacing(10);
    axisWidget(QwtPlot::xBottom)->setSpacing(10);
    installEventFilter(new ActionState::ActionStateHoverlayFilter(this));

    // Without the right to analyse, the line only shows the threshold.
    m_threshold = new ZoningEditor::PlotItemThreshold(this, 0.1, dataSet->channelColor(m_channel), Qt::Vertical,
                                                      !mayAnalyse(dataSet));

    // The button opens the same popup as a click on an axis.
    connect(m_settingsButton, &QPushButton::clicked, this,
            [this] { LibLumetGui::guardedCall(this, [this] { setupSettingsPopup(); }); });
}

// The navigator goes with the plot it works on.
HistogramPlot::~HistogramPlot() = default;

// Uses the same arithmetic as histogramOf: integer division truncates to hundreds before the bin
// is taken, e.g. 1234 becomes 1200, 1200 / 819.1875 ≈ 1.46, so the bin starts at 819.1875.
double HistogramPlot::binStartOf(std::uint64_t value)
{
    return std::floor(static_cast<double>(value / 100 * 100) / binWidth) * binWidth;
}

DataCollection HistogramPlot::histogramOf(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                          const std::vector<LibLumet::Index>& chambers, std::uint64_t channel)
{
    // Counting by bin number and keying the bins at the end keeps the map out of the droplet loop.
    std::vector<std::size_t> counts(binCount, 0);
    for (const auto chamber : chambers) {
        const auto& fields = chamberColumns(dataSet, chamber).fields();
        const std::uint64_t* values = channelValues(fields, channel);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            // 65535 truncates to 65500 and lands in bin 79 (65500 / 819.1875 ≈ 79.96); larger
            // values reach bins past 79, which grow the vector.
            const auto truncated = static_cast<double>(values[i] / 100 * 100);
            const auto bin = static_cast<std::size_t>(std::floor(truncated / binWidth));
            if (bin >= counts.size())
                counts.resize(bin + 1, 0);
            ++counts[bin];
        }
    }
    DataCollection result;
    // Bins 0 to 79 are always listed, zeros included; later bins only when counted, e.g. one
    // droplet at 70000 adds bin 85 (start ≈ 69631) but not bins 80 to 84. Keys rise, so every
    // insert is hinted at the end.
    for (std::size_t bin = 0; bin < counts.size(); ++bin)
        if (bin < binCount || counts[bin] != 0)
            result.emplace_hint(result.end(), static_cast<double>(bin) * binWidth, counts[bin]);
    return result;
}

// When the lock is held elsewhere the redraw is skipped and the dirty flag keeps its value.
void HistogramPlot::redraw()
{
    const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(dataSet()));
    if (!locked)
        return;
    try {
        QElapsedTimer timer;
        timer.start();
        clearHistograms();
        const auto chambers = chamberSelection();
        if (!chambers.empty()) {
            // A selected chamber beyond the pipeline's chamber count stops the redraw after the
            // bars are cleared, with no replot and the dirty flag unchanged.
            const auto count = LibLumetQt::Data::pipelineChamberCount(dataSet());
            if (std::any_of(chambers.begin(), chambers.end(),
                            [count](LibLumet::Index chamber) { return chamber.position >= count; }))
                return;
            draw(chambers);
        }
        replot();
        setDirty(false);
        logRedrawTime(*this, timer.elapsed());
    } catch (...) {
        logRedrawFailure(*this);
        setDirty(true);
        try {
            clearHistograms();
            replot();
        } catch (...) { // NOLINT(bugprone-empty-catch): the plot stays as it is, the error is logged
        }
    }
}

// Throws std::out_of_range for a channel without a colour code, before any bars are added.
void HistogramPlot::draw(const std::vector<LibLumet::Index>& chambers)
{
    const auto colorCode = LibLumetQt::channelColorCodes.find(m_channel);
    if (colorCode == LibLumetQt::channelColorCodes.end())
        throw std::out_of_range("channel " + std::to_string(m_channel) + " has no colour code");
    const auto values = histogramOf(dataSet(), chambers, m_channel);
    std::size_t largest = 0;
    for (const auto& [start, count] : values)
        largest = std::max(largest, count);
    // The line's extent reaches half again past the tallest bar, e.g. a tallest bin of 400
    // droplets gives 1.5 × 400 = 600.
    m_threshold->setExtent(0.1, 1.5 * static_cast<double>(largest));
    addValues(tr("Channel #%1").arg(m_channel), QColor(colorCode->second), values, binWidth);

    // updateAxes computes the autoscaled divisions at once so that the navigator gets the new
    // bounds; on the log scale the lower y bound is 1.0 instead.
    setAxisAutoScale(QwtPlot::xBottom, true);
    setAxisAutoScale(QwtPlot::yLeft, true);
    updateAxes();
    const auto& x = axisScaleDiv(QwtPlot::xBottom);
    const auto& y = axisScaleDiv(QwtPlot::yLeft);
    m_navigator->setBounds({x.lowerBound(), x.upperBound(), m_linear ? y.lowerBound() : 1.0, y.upperBound()});
    updateThresholdItem();
}

// Recolours the line for the current channel and rebuilds its reference line, then places or hides
// it; runs after each draw and each change of channel.
void HistogramPlot::updateThresholdItem()
{
    m_threshold->setColor(dataSet()->channelColor(m_channel));
    m_threshold->rebuildReferenceLine();
    refreshThreshold();
}

void HistogramPlot::refreshThreshold()
{
    const auto chambers = chamberSelection();
    const auto& experiment = dataSet()->experiment();
    const auto& temporary = experiment.temporaryZoning();
    const auto& applied = experiment.appliedZoning();
    // Shown only when the temporary zoning is a threshold zoning, both zonings answer a threshold
    // for the channel, the first selected chamber lies inside the applied zoning, and either
    // values are locked together or exactly one chamber is selected.
    const bool shown = dataSet()->chamberCount() > 0 && !chambers.empty() &&
                       LibLumetQt::Zoning::isThresholdZoning(temporary) &&
                       LibLumetQt::Zoning::answersThresholdOf(temporary, m_channel) &&
                       LibLumetQt::Zoning::answersThresholdOf(applied, m_channel) &&
                       (LibLumetQt::Zoning::areValuesLockedTogether(temporary) || chambers.size() == 1) &&
                       chambers.front().position < LibLumetQt::Zoning::chamberCount(applied);
    m_threshold->setVisible(shown);
    if (!shown)
        return;
    // The line takes the first chamber's temporary threshold and the reference its applied one;
    // gsl::narrow throws when a value does not convert to double exactly.
    m_threshold->setPosition(gsl::narrow<double>(
        LibLumetQt::Zoning::zoningThresholdOfChannel(temporary, m_channel, chambers.front())));
    m_threshold->setReferenceValue(gsl::narrow<double>(
        LibLumetQt::Zoning::zoningThresholdOfChannel(applied, m_channel, chambers.front())));
}

void HistogramPlot::onThresholdsMoved(const QList<ZoningEditor::PlotItemAbstract*>& items)
{
    const auto chambers = chamberSelection();
    for (auto* item : items) {
        // Only the threshold line is handled, and with no chamber selected a drag writes nothing.
        if (item != m_threshold || chambers.empty())
            continue;
        // The line is locked without the right; a drag that got through anyway writes nothing.
        if (!mayAnalyse(dataSet())) {
            LibUtils::log(L"Threshold not moved: permission denied", LibUtils::Severity::warning);
            refreshThreshold();
            continue;
        }
        // A negative drag is put back to 0 on the line itself; the stored value is then clamped to
        // the visible x range, with 0.5 as its floor while the y axis is logarithmic, and rounded,
        // e.g. 1234.6 gives 1235.
        if (m_threshold->value() < 0)
            m_threshold->setPosition(0);
        const auto& division = axisScaleDiv(QwtPlot::xBottom);
        const double low = m_linear ? division.lowerBound() : logLowerBound;
        const double value = std::clamp(m_threshold->value(), low, std::max(low, division.upperBound()));
        const auto rounded = gsl::narrow<std::size_t>(std::llround(value));
        // Only the first selected chamber gets the new value, written to the temporary zoning and
        // recorded in the audit trail.
        const auto chamber = chambers.front();
        auto& experiment = dataSet()->experiment();
        LibLumetQt::Zoning::setZoningThreshold(experiment.temporaryZoning(), m_channel, chamber, rounded);
        dataSet()->addAuditTrailEntry(L"Threshold of channel " + dataSet()->channelName(m_channel).toStdWString() +
                                      L" for chamber " + experiment.chamber(chamber).displayName() +
                                      L" has a new position: " + std::to_wstring(rounded));
    }
}

QString HistogramPlot::fileNamePrefix() const
{
    return QStringLiteral("histogram_") + dataSet()->channelName(m_channel);
}

// Taken from the navigator's current view rather than from the axis.
double HistogramPlot::yMin() const
{
    return m_navigator->currentBounds().yMin;
}

double HistogramPlot::yMax() const
{
    return m_navigator->currentBounds().yMax;
}

// The y axis title, which applyAxis sets to the channel label with a Linear or Log suffix.
QString HistogramPlot::yChannelName() const
{
    return axisTitle(QwtPlot::yLeft).text();
}

ZoningEditor::PlotBounds HistogramPlot::currentBounds() const
{
    return m_navigator->currentBounds();
}

void HistogramPlot::setBounds(const ZoningEditor::PlotBounds& bounds)
{
    m_navigator->setBounds(bounds);
}

// The base class takes the new selection first, so refreshThreshold and the default bounds see the
// new chambers.
void HistogramPlot::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                              const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        AbstractPlot::onChamberSelectionChanged(chamber_indexes, row_indexes);
        refreshThreshold();
        m_navigator->computeDefaultBounds();
    });
}

// Redraws at once, whether or not the plot is dirty.
void HistogramPlot::forceRedraw()
{
    LibLumetGui::guardedCall(this, [this] { redraw(); });
}

void HistogramPlot::onZoningSwitched()
{
}

// The same channel changes nothing; the line is updated at once while the bars wait for the
// requested redraw.
void HistogramPlot::setChannel(std::uint64_t channel)
{
    if (channel == m_channel)
        return;
    m_channel = channel;
    updateThresholdItem();
    requestRedraw();
}

void HistogramPlot::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        applyAxis(parameters);
        requestRedraw();
    });
}

// The parameter of the plot's own channel names both axes and sets the y range; every other
// parameter sets the x range, so with several of them the last in the list wins. updateAxes runs
// each time so the navigator gets the freshly computed division of the other axis.
void HistogramPlot::applyAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    for (const auto& parameter : parameters) {
        const auto lower = gsl::narrow<double>(parameter.min);
        const auto upper = gsl::narrow<double>(parameter.max);
        if (parameter.channelId == m_channel) {
            setAxisTitle(QwtPlot::xBottom, titleOf(parameter.label + tr(" (RFU)")));
            setAxisTitle(QwtPlot::yLeft, titleOf(parameter.label + (m_linear ? tr(" (Linear)") : tr(" (Log)"))));
            setAxisAutoScale(QwtPlot::yLeft, false);
            setAxisScale(QwtPlot::yLeft, lower, upper);
            updateAxes();
            const auto& x = axisScaleDiv(QwtPlot::xBottom);
            m_navigator->setVerticalBounds({x.lowerBound(), x.upperBound(), lower, upper});
        } else {
            setAxisAutoScale(QwtPlot::xBottom, false);
            setAxisScale(QwtPlot::xBottom, lower, upper);
            updateAxes();
            const auto& y = axisScaleDiv(QwtPlot::yLeft);
            m_navigator->setHorizontalBounds({lower, upper, y.lowerBound(), y.upperBound()});
        }
    }
}

void HistogramPlot::setYAxisScaleLinearOrLog(bool linear_mode)
{
    LibLumetGui::guardedCall(this, [&] { applyScale(linear_mode); });
}

// Linear: a new engine, navigator defaults recomputed with a y floor of 0, and the view reset.
// Log: the 0.5 floor is applied 100 ms later, and the m_linear check skips it when the scale went
// back to linear in between.
void HistogramPlot::applyScale(bool linear)
{
    m_linear = linear;
    if (linear) {
        auto* engine = new QwtLinearScaleEngine(10);
        setAxisScaleEngine(QwtPlot::yLeft, engine);
        m_navigator->computeDefaultBounds();
        m_navigator->setYMinimum(0.0);
        m_navigator->resetView();
        replot();
        return;
    }
    setAxisScaleEngine(QwtPlot::yLeft, new QwtLogScaleEngine(10));
    // The plot is the timer's context: a plot destroyed meanwhile never sees it fire.
    QTimer::singleShot(100, this, [this] {
        LibLumetGui::guardedCall(this, [this] {
            if (m_linear)
                return;
            m_navigator->setYMinimum(logLowerBound);
            const auto upper = axisScaleDiv(QwtPlot::yLeft).upperBound();
            setAxisScale(QwtPlot::yLeft, logLowerBound, upper);
            m_navigator->setDefaultVerticalInterval(QwtInterval(logLowerBound, upper));
            replot();
        });
    });
}

void HistogramPlot::setupSettingsPopup()
{
    // Without channel names no popup opens.
    auto content = settingsContent(*m_navigator);
    content.logScale = !m_linear;
    if (content.channelNames.isEmpty())
        return;
    auto [widget, popup] = createSettingsPopup(content, this);
    const auto guarded = [this](auto function) { return guardedHandler(this, function); };
    // Both bound handlers share one pair, so each edit is applied together with the other bound's
    // last value; an inverted pair is swapped in place, e.g. lower 500 and upper 100 give the
    // range 100 to 500.
    auto bounds = std::make_shared<std::pair<double, double>>(content.yLowerBound, content.yUpperBound);
    const auto applyBounds = [this, bounds] {
        if (bounds->first > bounds->second)
            std::swap(bounds->first, bounds->second);
        setAxisScale(QwtPlot::yLeft, bounds->first, bounds->second);
        replot();
    };
    connect(widget, &PlotSettingsWidget::newYLowerBound, this, guarded([bounds, applyBounds](double value) {
                bounds->first = value;
                applyBounds();
            }));
    connect(widget, &PlotSettingsWidget::newYUpperBound, this, guarded([bounds, applyBounds](double value) {
                bounds->second = value;
                applyBounds();
            }));
    // The index is a position in the data set's axis parameters; one outside them throws before
    // the channel changes. The bars are redrawn at once, not requested.
    connect(widget, &PlotSettingsWidget::newYChannel, this, guarded([this](std::size_t index) {
                const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet());
                const auto position = gsl::narrow<int>(index);
                if (position >= parameters.size())
                    throw std::out_of_range("channel index outside the axis parameters");
                m_channel = parameters.at(position).channelId;
                applyAxis(parameters);
                updateThresholdItem();
                redraw();
                emit plotSetShouldUpdate();
            }));
    // applyScale runs first so that applyAxis writes the new Linear or Log suffix into the title.
    connect(widget, &PlotSettingsWidget::scaleIsLinear, this, guarded([this](bool linear) {
                applyScale(linear);
                applyAxis(LibLumetQt::Data::axisParametersOf(dataSet()));
                redraw();
                emit plotSetShouldUpdate();
            }));
    // While the popup is open, the navigator's vertical bound changes are passed on to it.
    connect(m_navigator.get(), &ZoningEditor::PlotNavigator::verticalBoundsChanged, widget,
            &PlotSettingsWidget::verticalBoundsChanged);
    LibLumetGui::dialogs().runModal(*popup);
}

void HistogramPlot::displayHelpPopup()
{
    LibLumetGui::dialogs().showHelp(
        this, {tr("Help for HistogramPlot"),
               tr("Move in the graph using left mouse button,\nZoom in the graph or the axis with the mouse wheel,\n"
                  "Reset the default view with double-click,\nDouble-click on any axis to edit the bound values.")});
}

void HistogramPlot::copyToClipboard()
{
    LibLumetGui::guardedCall(this, [&] { QApplication::clipboard()->setImage(renderImage(), QClipboard::Clipboard); });
}

void HistogramPlot::saveAsImage()
{
    LibLumetGui::guardedCall(this, [&] {
        save(QStringLiteral(".png"), [](HistogramPlot& plot, const QString& path) {
            return ImageSaving::writeImage(plot.renderImage(), path);
        });
    });
}

// The base class handles the double-click first; only the left button reaches the navigator.
void HistogramPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    HistogramWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        LibLumetGui::guardedCall(this, [&] { m_navigator->onDoubleClick(event->pos()); });
}

// After the wheel is handled, a view reaching past the default bounds on either axis is reset;
// before any defaults exist nothing is checked.
void HistogramPlot::wheelEvent(QWheelEvent* event)
{
    HistogramWidget::wheelEvent(event);
    LibLumetGui::guardedCall(this, [&] {
        const auto defaults = m_navigator->defaultBounds();
        if (!defaults)
            return;
        const auto& x = axisScaleDiv(QwtPlot::xBottom);
        const auto& y = axisScaleDiv(QwtPlot::yLeft);
        const bool beyondX = x.lowerBound() < defaults->xMin || x.upperBound() > defaults->xMax;
        const bool beyondY = y.lowerBound() < defaults->yMin || y.upperBound() > defaults->yMax;
        if (beyondX || beyondY)
            m_navigator->resetView();
    });
}

void HistogramPlot::enterEvent(QEvent* event)
{
    emit enteredPlot(m_channel);
    HistogramWidget::enterEvent(event);
}

void HistogramPlot::leaveEvent(QEvent* event)
{
    emit leavedPlot();
    HistogramWidget::leaveEvent(event);
}

// The button is placed after the base resize, so it uses the new geometry.
void HistogramPlot::resizeEvent(QResizeEvent* event)
{
    HistogramWidget::resizeEvent(event);
    placeSettingsButton();
}

void HistogramPlot::placeSettingsButton()
{
    PlotWithSettingsPopup::placeSettingsButton(*m_settingsButton, *this);
}

// A plot marked dirty while hidden is redrawn before it shows.
void HistogramPlot::showEvent(QShowEvent* event)
{
    if (isDirty())
        LibLumetGui::guardedCall(this, [this] { redraw(); });
    HistogramWidget::showEvent(event);
}

} // namespace Korvan::Gui::Visualization::Dotplots
