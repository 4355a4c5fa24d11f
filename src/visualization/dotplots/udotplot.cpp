/*
 * Draws the relative uncertainty of a concentration measurement for one population. A redraw
 * reaches extractDataForCurves, which calls computeCurve. computeCurve clears the decorations and
 * adds a grey curve for every chamber and pooling. It then draws either the single row's curve
 * with its measured point, minimum and dynamic-range limits, or one dot per row when several rows
 * are selected. Theoretical curves are cached by droplet volume and count. The decorations exist
 * only after changePopulationId has set a population.
 */
#include "visualization/dotplots/udotplot.h"

#include "visualization/dotplots/percentagedlabel.h"
#include "visualization/dotplots/uncertaintydecorations.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/statistics/pooledconcentration.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <qwt_plot_curve.h>
#include <qwt_scale_engine.h>

#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

using LibLumetQt::ExperimentMvc::RowId;

// Single precision with a relative tolerance: an absolute one fails for large values whose float
// spacing exceeds it, although nothing meaningful was lost.
float toSingle(double value, double relativeTolerance)
{
    // Example: 1e10 becomes a float up to 512 away, a relative error near 5e-8, so it passes a
    // tolerance of 1e-6; a tolerance of 0 accepts only values a float holds exactly.
    const auto narrowed = static_cast<float>(value);
    if (std::isnan(narrowed) || std::abs(static_cast<double>(narrowed) - value) > relativeTolerance * std::abs(value))
        throw gsl::narrowing_error();
    return narrowed;
}

constexpr double volumeTolerance = 1e-6;
constexpr double valueTolerance = 1e-3;
// Once the cache holds this many curves it is emptied as a whole before the next insertion, so it
// never holds more.
constexpr std::size_t maximumCachedCurves = 200;

} // namespace

UDotPlot::UDotPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : AbstractDotplot(dataSet, true, parent)
    , m_dataSet(dataSet)
{
    setFocusPolicy(Qt::ClickFocus);
    createCurves();
    // Z 30 puts the curve above the minimum point (z 10) and the grey background curves (z 1).
    setCurvesZ(30);
    setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Chamber Concentration (cp/uL - linear)")));
    setAxisTitle(QwtPlot::yLeft, makeAxisTitle(tr("Relative Uncertainty (CI 95%)")));
    setAxisScaleDraw(QwtPlot::yLeft, new PercentagedLabel());
}

UDotPlot::~UDotPlot() = default;

double UDotPlot::relativeUncertainty(double p, double n)
{
    // Worked example: p = 0.5 and n = 100 give c = 1.96·0.05 = 0.098; -ln(1 - p) at p ± c is 0.911
    // and 0.514, so (0.911 - 0.514)·100 / (2·0.693) ≈ 28.6 percent.
    const double c = 1.96 * std::sqrt(p * (1 - p) / n);
    return (std::log(1 - (p - c)) - std::log(1 - (p + c))) * 100 / (-2 * std::log(1 - p));
}

QColor UDotPlot::curveColor(std::size_t) const
{
    // With no population, or one beyond the data set's count, the colour is an invalid QColor.
    if (m_population && m_population->position < m_dataSet->populationCount())
        return m_dataSet->population(*m_population).color;
    return {};
}

QwtPlotCurve* UDotPlot::createCurve(std::size_t colorClass)
{
    auto* curve = new QwtPlotCurve(QString());
    if (m_population) {
        curve->setStyle(QwtPlotCurve::Lines);
        curve->setPen(curveColor(colorClass), 2, Qt::SolidLine);
        curve->setRenderHint(QwtPlotItem::RenderAntialiased, true);
    }
    return curve;
}

void UDotPlot::clearCurves()
{
    AbstractDotplot::clearCurves();
    if (m_decorations)
        m_decorations->clear();
}

QString UDotPlot::fileNamePrefix() const
{
    if (!m_population || m_population->position >= m_dataSet->populationCount())
        return QString();
    // Example: a population named "Target A" gives "uncertainty_curve_Target_A".
    return QStringLiteral("uncertainty_curve_") + QString(m_dataSet->population(*m_population).name).replace(' ', '_');
}

void UDotPlot::changeAxisScale(bool is_linear)
{
    LibLumetGui::guardedCall(this, [&] {
        m_isLinear = is_linear;
        if (is_linear) {
            setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Chamber Concentration (cp/uL - linear)")));
            setAxisScaleEngine(QwtPlot::xBottom, new QwtLinearScaleEngine(10));
        } else {
            setAxisTitle(QwtPlot::xBottom, makeAxisTitle(tr("Chamber Concentration (cp/uL - log)")));
            setAxisScaleEngine(QwtPlot::xBottom, new QwtLogScaleEngine(10));
        }
        replot();
    });
}

void UDotPlot::changePopulationId(boost::optional<LibLumetQt::Population::Index> population_id)
{
    LibLumetGui::guardedCall(this, [&] {
        m_population = population_id ? std::optional(*population_id) : std::nullopt;
        if (m_population)
            onPopulationChanged(*m_population);
        redraw();
    });
}

void UDotPlot::onPopulationChanged(LibLumetQt::Population::Index population)
{
    // Only the base curves are cleared, because the old decorations are destroyed just below;
    // recreating the curves lets createCurve apply the new population's colour and line style.
    AbstractDotplot::clearCurves();
    recreateCurves();
    setCurvesZ(30);
    const QColor color = curveColor(0);
    // Resetting first deletes the old items before the new decorations attach theirs.
    m_decorations.reset();
    m_decorations = std::make_unique<UncertaintyDecorations>(color, this);
    const QString name = population.position < m_dataSet->populationCount() ? m_dataSet->population(population).name : QString();
    setAxisTitle(QwtPlot::yLeft, makeAxisTitle(tr("Relative uncertainty (%1)").arg(name)));
}

UDotPlot::RowStatistics UDotPlot::rowStatistics(const RowId& row) const
{
    Expects(m_population.has_value());
    RowStatistics statistics;
    std::uint64_t negatives = 0;
    if (const auto* chamber = std::get_if<LibLumet::Index>(&row)) {
        const auto& values = m_dataSet->populationStatistics(*chamber, *m_population);
        statistics.positives = values.positives;
        negatives = values.negatives;
        statistics.concentration = values.concentration;
    } else {
        // A pooling row sums the positives and negatives of its chambers, and its concentration is
        // the pooled concentration divided by the pooling's dilution.
        const auto& chambers = m_dataSet->experiment().poolings().at(std::get<LibLumetQt::PoolingIndex>(row).position);
        const LibLumetQt::Data::PooledConcentration pooled(m_dataSet, *m_population, &chambers);
        statistics.concentration = pooled.concentration() / pooled.dilution();
        for (const auto chamber : chambers) {
            const auto& values = m_dataSet->populationStatistics(chamber, *m_population);
            statistics.positives += values.positives;
            negatives += values.negatives;
        }
    }
    statistics.total = statistics.positives + negatives;
    // With no droplets the fraction is NaN, which makes relativeUncertainty NaN as well.
    statistics.positiveFraction =
        statistics.total == 0 ? std::numeric_limits<double>::quiet_NaN()
                              : static_cast<double>(statistics.positives) / static_cast<double>(statistics.total);
    return statistics;
}

double UDotPlot::rowDropletVolume(const RowId& row) const
{
    // A chamber without its own droplet volume uses the data set's; only a pooling needs a
    // population, for its mean volume.
    if (const auto* chamber = std::get_if<LibLumet::Index>(&row))
        return m_dataSet->chamberDropletVolume(*chamber).value_or(m_dataSet->dropletVolume());
    Expects(m_population.has_value());
    const auto& chambers = m_dataSet->experiment().poolings().at(std::get<LibLumetQt::PoolingIndex>(row).position);
    return LibLumetQt::Data::PooledConcentration(m_dataSet, *m_population, &chambers).meanDropletVolume();
}

QVector<QPointF> UDotPlot::theoreticalCurve(const RowId& row) const
{
    Expects(m_population.has_value());
    // The key uses the single-precision volume, so volumes that round to the same float share one
    // cache entry.
    const float volume = toSingle(rowDropletVolume(row), volumeTolerance);
    const std::uint64_t count = rowStatistics(row).total;
    const auto key = std::make_pair(volume, count);
    if (const auto cached = m_curveCache.find(key); cached != m_curveCache.end())
        return cached->second;
    const auto total = static_cast<double>(count);
    QVector<QPointF> points;
    points.reserve(10001);
    // Steps p by 0.0001 from 0 to 1, about 10,001 samples; x is the concentration at which 1 -
    // exp(-x·volume) equals p. Points with a non-finite uncertainty, such as p = 0, are left out.
    for (float p = 0; p <= 1.0F; p += 0.0001F) {
        const float x = -std::log(1.0F - p) / volume;
        const double y = relativeUncertainty(p, total);
        if (std::isfinite(y))
            points.append(QPointF(x, toSingle(y, valueTolerance)));
    }
    // A bound on the memory (a curve holds 10,000 points) for experiments of many droplet counts.
    if (m_curveCache.size() >= maximumCachedCurves)
        m_curveCache.clear();
    m_curveCache.emplace(key, points);
    return points;
}

void UDotPlot::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    const auto count = LibLumetQt::Data::pipelineChamberCount(m_dataSet);
    for (const auto chamber : chambers)
        Expects(chamber.position < count);
    setAxisAutoScale(QwtPlot::xBottom);
    setAxisAutoScale(QwtPlot::yLeft);
    if (m_population)
        curve(0)->setSamples(computeCurve(rowSelection()));
    setCurvesZ(30);
}

QVector<QPointF> UDotPlot::computeCurve(const std::vector<RowId>& rows)
{
    if (m_decorations)
        m_decorations->clear();
    const auto hasDroplets = [this](const RowId& row) { return rowStatistics(row).total != 0; };
    // An empty selection, or a single row with no droplets, leaves the plot empty with the
    // decorations cleared.
    if (rows.empty() || (rows.size() == 1 && !hasDroplets(rows.front())))
        return {};
    Expects(m_decorations != nullptr);
    const auto& experiment = m_dataSet->experiment();
    for (std::size_t chamber = 0; chamber < experiment.chamberCount(); ++chamber)
        m_decorations->addBackgroundCurve(theoreticalCurve(LibLumet::Index(chamber)));
    for (std::size_t pooling = 0; pooling < experiment.poolings().size(); ++pooling)
        m_decorations->addBackgroundCurve(theoreticalCurve(LibLumetQt::PoolingIndex(pooling)));
    auto points = theoreticalCurve(rows.front());
    if (rows.size() == 1) {
        showMeasuredRow(points, rows.front());
        updateAxes();
        // The measured point was appended at the end; sorting by x moves it into place along the
        // line so the curve is drawn without jumping back.
        std::sort(points.begin(), points.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
        return points;
    }
    showMeasuredRows(rows);
    updateAxes();
    // With several rows only the dots are drawn, so the curve gets no samples.
    return {};
}

void UDotPlot::showMeasuredRow(QVector<QPointF>& points, const RowId& row)
{
    Expects(m_population.has_value());
    m_decorations->showMarkers();
    const auto statistics = rowStatistics(row);
    const float volume = toSingle(rowDropletVolume(row), volumeTolerance);
    const QPointF measured(statistics.concentration,
                           relativeUncertainty(statistics.positiveFraction, static_cast<double>(statistics.total)));
    if (std::isfinite(measured.y()))
        points.append(measured);
    // The minimum is taken after the measured point was added, so it may be that point.
    const auto minimum = std::min_element(points.cbegin(), points.cend(),
                                          [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    setAxisAutoScale(QwtPlot::yLeft);
    updateAxes();
    if (minimum != points.cend()) {
        // Example: a measured uncertainty of 35 % puts the top of the y axis at 35·1.2 = 42, and
        // anything below 20 gives 24. A non-finite concentration or uncertainty uses the curve's
        // minimum instead.
        const double top = std::isfinite(measured.x()) ? measured.y() : minimum->y();
        const double upper = std::max(std::isfinite(top) ? top : minimum->y(), 20.0) * 1.2;
        setAxisScale(QwtPlot::yLeft, axisScaleDiv(QwtPlot::yLeft).lowerBound(), upper);
    }
    // This must follow showMarkers, which made every marker visible; a non-finite point hides the
    // cross again.
    m_decorations->setMeasuredPoint(measured);
    if (minimum != points.cend()) {
        m_decorations->setMinimumPoint(*minimum);
        emit minUncertityFound(*minimum);
    } else {
        // No finite point at all: there is no optimum to mark or report.
        m_decorations->hideMinimum();
    }
    // A relative tolerance of 0 requires the droplet count to be exact as a float, so 16,777,217
    // throws gsl::narrowing_error.
    const float n = toSingle(static_cast<double>(statistics.total), 0.0);
    // The lower limit is where n droplets hold three positives on average. The upper limit is
    // where the chance that all n droplets are positive, (1 - exp(-x·volume))^n, equals 5 %. For n
    // = 10,000 they are 3/(10,000·volume) and about 8.11/volume.
    const float lower = 3.0F / (n * volume);
    const float upper = -std::log(1.0F - std::pow(0.05F, 1.0F / n)) / volume;
    if (std::isnan(lower) || std::isnan(upper))
        throw gsl::narrowing_error();
    m_decorations->setLimits(lower, upper);
}

void UDotPlot::showMeasuredRows(const std::vector<RowId>& rows)
{
    Expects(rows.size() >= 2 && m_population.has_value());
    const QColor color = curveColor(0);
    for (const auto& row : rows) {
        const auto statistics = rowStatistics(row);
        // Rows with an infinite concentration, no droplets or no positives get no dot; gsl::narrow
        // throws for counts beyond the int range.
        if (std::isinf(statistics.concentration))
            continue;
        (void)gsl::narrow<int>(statistics.total);
        (void)gsl::narrow<int>(statistics.positives);
        if (statistics.total == 0 || statistics.positives == 0)
            continue;
        m_decorations->addMeasuredPoint(
            QPointF(statistics.concentration,
                    relativeUncertainty(statistics.positiveFraction, static_cast<double>(statistics.total))),
            color);
    }
    setAxisAutoScale(QwtPlot::yLeft);
    updateAxes();
    // The y range runs from 0 to 1.2 times the largest dot, and at least to 24.
    setAxisScale(QwtPlot::yLeft, 0, m_decorations->maximumMarkerValue() * 1.2);
    updateAxes();
}

void UDotPlot::enterEvent(QEvent* event)
{
    QWidget::enterEvent(event);
    if (m_population)
        emit enteredPlot(m_population->position);
}

void UDotPlot::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    emit leavedPlot();
}

void UDotPlot::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    LibLumetGui::guardedCall(this, [this] {
        // A double click returns only the x axis to auto scale; the y range stays as it was set.
        setAxisAutoScale(QwtPlot::xBottom);
        updateAxes();
        replot();
    });
}

} // namespace Korvan::Gui::Visualization::Dotplots
