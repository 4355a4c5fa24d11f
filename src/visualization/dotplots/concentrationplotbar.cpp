/*
 * A Qwt plot widget showing the concentration series of one population across the selected rows,
 * with a settings button and pan and zoom through a PlotNavigator. In draw, the computer builds
 * the series and the label axis receives the row labels. The y scale engine then follows the
 * computer's log flag, and the y range is fitted to the whiskers and given to the navigator as its
 * default view. The computer's flags are shared state: changeAxisScale turns the automatic choice
 * off and updateAxis turns it back on. The chamber-name axis passes between this class and the
 * bottom axis, which owns the one installed.
 */
#include "visualization/dotplots/concentrationplotbar.h"

#include "visualization/dotplots/abstractdotplot.h"
#include "visualization/dotplots/chambernameaxis.h"
#include "visualization/dotplots/concentrationintervalcomputer.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "zoningeditor/plotnavigator.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <qwt_plot_curve.h>
#include <qwt_plot_intervalcurve.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_engine.h>

#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

// The settings button's distance from the left and bottom edges, and its side, in pixels;
// resizeEvent keeps it at this offset.
constexpr int buttonOffset = 40;
constexpr int buttonSide = 24;

// Room above the largest bound and below the smallest, so that no point or whisker lies on the
// edge of the plot (or of its exported picture): a twentieth of the range on a linear axis, of the
// decades on a log one. Concentrations are never negative: a linear axis does not go below zero.
std::pair<double, double> paddedRange(double lower, double upper, bool log)
{
    constexpr double share = 0.05;
    // On a log axis with positive bounds the padding is a factor: 10 to 10000 spans 3 decades,
    // giving a factor of 10^0.15 ≈ 1.41 and about 7.1 to 14100. A range under one decade is padded
    // as one decade.
    if (log && lower > 0.0 && upper > 0.0) {
        const double decades = std::max(std::log10(upper / lower), 1.0);
        const double factor = std::pow(10.0, share * decades);
        return {lower / factor, upper * factor};
    }
    // An empty or reversed span pads by the value's magnitude, at least 1: both bounds 5 give 4.75
    // to 5.25, and both 0 give 0 to 0.05. A log request with a non-positive bound also lands here.
    const double span = upper > lower ? upper - lower : std::max(std::abs(upper), 1.0);
    const double padded = lower - share * span;
    // 2 to 12 pads by 0.5 to give 1.5 to 12.5, while 0.2 to 12 would reach below zero and is
    // clamped to 0.
    return {lower >= 0.0 ? std::max(padded, 0.0) : padded, upper + share * span};
}

} // namespace

ConcentrationPlotBar::ConcentrationPlotBar(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : AbstractPlotBar(dataSet, parent)
    , m_dataSet(dataSet)
    , m_labelAxis(new ChamberNameAxis())
    , m_computer(std::make_unique<ConcentrationIntervalComputer>(dataSet))
    , m_navigator(std::make_unique<ZoningEditor::PlotNavigator>(this, 0.0, 0.0))
    , m_parametersButton(new QPushButton(this))
{
    setFocusPolicy(Qt::ClickFocus);
    // The bottom axis owns the scale draw it shows; this one waits for the next drawing.
    setAxisScaleDraw(QwtPlot::xBottom, m_labelAxis);
    // A renamed experiment changes the row labels: the waiting axis is emptied, and a visible plot
    // is drawn again to fill it.
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, this, [this] {
        LibLumetGui::guardedCall(this, [this] {
            freshLabelAxis();
            if (QWidget::isVisible())
                redraw();
        });
    });
    // After pan or zoom, the navigator's new x division lacks the row ticks, and restoreTicks puts
    // them back.
    connect(m_navigator.get(), &ZoningEditor::PlotNavigator::xAxisDivHasChanged, this,
            [this] { LibLumetGui::guardedCall(this, [this] { restoreTicks(); }); });
    connect(m_navigator.get(), &ZoningEditor::PlotNavigator::axisCliked, this, &ConcentrationPlotBar::openSettings);
    plotLayout()->setCanvasMargin(10);

    m_parametersButton->setObjectName(QStringLiteral("parameters_btn"));
    // Placed from the height at construction; resizeEvent moves it as the widget grows or shrinks.
    m_parametersButton->setGeometry(buttonOffset, height() - buttonOffset, buttonSide, buttonSide);
    m_parametersButton->setIcon(QIcon(QStringLiteral(":/images/parameters.png")));
    m_parametersButton->setIconSize(QSize(16, 16));
    m_parametersButton->setFlat(true);
    m_parametersButton->setStyleSheet(
        QStringLiteral("QPushButton{border-radius: 10px; background-color:white}QPushButton:hover{background-color:")
        + LibLumetQt::InterfaceColors::lightGrey + QStringLiteral("}"));
    connect(m_parametersButton, &QPushButton::clicked, this, &ConcentrationPlotBar::openSettings);
}

ConcentrationPlotBar::~ConcentrationPlotBar()
{
    // The bottom axis deletes the scale draw it holds, so only a label axis still waiting for a
    // drawing is deleted here.
    if (axisScaleDraw(QwtPlot::xBottom) != m_labelAxis)
        delete m_labelAxis;
}

void ConcentrationPlotBar::freshLabelAxis()
{
    // The installed one belongs to the axis; one still waiting for a drawing is reused.
    if (axisScaleDraw(QwtPlot::xBottom) == m_labelAxis)
        m_labelAxis = new ChamberNameAxis();
    // Labels are cleared in either case, so the waiting axis stays empty until draw fills it.
    m_labelAxis->labels.clear();
}

std::size_t ConcentrationPlotBar::barCount() const
{
    return rowSelection().size();
}

int ConcentrationPlotBar::currentNbChambers() const
{
    // gsl::narrow throws when the selection holds more rows than an int can.
    return gsl::narrow<int>(barCount());
}

bool ConcentrationPlotBar::isScaleLog() const
{
    return m_computer->isScaleLog;
}

QColor ConcentrationPlotBar::barColor() const
{
    Expects(populationId().has_value());
    // A population index beyond the data set's populations gives a default, invalid colour.
    if (populationId()->position < m_dataSet->populationCount())
        return m_dataSet->population(*populationId()).color;
    return {};
}

QString ConcentrationPlotBar::fileNamePrefix() const
{
    if (!populationId() || populationId()->position >= m_dataSet->populationCount())
        return QString();
    // Spaces become underscores: a population named "CD4 pos" gives "Concentration_graph_CD4_pos".
    return QStringLiteral("Concentration_graph_") + QString(m_dataSet->population(*populationId()).name).replace(' ', '_');
}

QString ConcentrationPlotBar::yAxisTitle() const
{
    return axisTitle(QwtPlot::yLeft).text();
}

void ConcentrationPlotBar::fillBars()
{
    // The redraw of the base holds the read lock.
    draw(std::nullopt);
}

void ConcentrationPlotBar::draw(std::optional<bool> explicitLog)
{
    // An explicit scale is stored first, so that the series (its title and its dropped zeros)
    // follows the scale the user asked for at once.
    if (explicitLog)
        m_computer->isScaleLog = *explicitLog;
    // The computer's series Expects a population, so draw needs one set on it.
    const auto series = m_computer->series(rowSelection());
    intervalItem1()->setSamples(series.lowerIntervals);
    intervalItem2()->setSamples(series.upperIntervals);
    markerItem()->setSamples(series.points);
    // The labels go to a fresh axis, because the installed one belongs to the bottom axis;
    // setUpXAxis installs this one.
    freshLabelAxis();
    m_labelAxis->labels = series.labels;
    // Only an automatic choice is reported, passing true for a linear axis.
    if (!explicitLog)
        emit axiscaleAutomaticallyChanged(!m_computer->isScaleLog);
    // Both engines use base 10 divisions and are created anew and handed to the plot on every
    // drawing.
    if (m_computer->isScaleLog)
        setAxisScaleEngine(QwtPlot::yLeft, new QwtLogScaleEngine(10));
    else
        setAxisScaleEngine(QwtPlot::yLeft, new QwtLinearScaleEngine(10));
    m_yAxisText = series.axisTitle;
    // With no rows, the x division and the installed labels stay as they were.
    if (barCount() > 0) {
        setUpXAxis();
        // Replotting here updates the y division, whose bounds stand in below for any side without
        // whiskers.
        replot();
    }
    const auto current = axisScaleDiv(QwtPlot::yLeft);
    double lower = current.lowerBound();
    double upper = current.upperBound();
    // The range spans the whiskers, not the points: lower whiskers reaching 2 and 6 with upper
    // ones reaching 40 and 9 give 2 to 40 before padding.
    if (!series.lowerIntervals.isEmpty()) {
        lower = std::min_element(series.lowerIntervals.cbegin(), series.lowerIntervals.cend(), [](const auto& a, const auto& b) {
                    return a.interval.minValue() < b.interval.minValue();
                })->interval.minValue();
    }
    if (!series.upperIntervals.isEmpty()) {
        upper = std::max_element(series.upperIntervals.cbegin(), series.upperIntervals.cend(), [](const auto& a, const auto& b) {
                    return a.interval.maxValue() < b.interval.maxValue();
                })->interval.maxValue();
    }
    // Padding applies only when some whisker exists; otherwise the current bounds are set back
    // unchanged.
    if (!series.lowerIntervals.isEmpty() || !series.upperIntervals.isEmpty())
        std::tie(lower, upper) = paddedRange(lower, upper, m_computer->isScaleLog);
    setAxisScale(QwtPlot::yLeft, lower, upper);
    replot();
    // The fitted range is read back after the replot and becomes the navigator's default view, the
    // one a double-click returns to.
    m_navigator->setDefaultVerticalInterval(axisScaleDiv(QwtPlot::yLeft).interval());
    updateYAxisTitle();
}

void ConcentrationPlotBar::setUpXAxis()
{
    const auto count = barCount();
    QList<double> ticks;
    for (std::size_t position = 1; position <= count; ++position)
        ticks.append(static_cast<double>(position));
    // The division reaches one step beyond both ends, with a major tick at each row: three rows
    // give 0 to 4 with ticks at 1, 2 and 3.
    QwtScaleDiv division(0.0, static_cast<double>(count + 1), QList<double>(), QList<double>(), ticks);
    // The navigator sets the axis to its default interval: the labelled division comes after.
    m_navigator->setDefaultHorizontalInterval(division.interval());
    setAxisScaleDiv(QwtPlot::xBottom, division);
    // Installing the waiting label axis hands it to the bottom axis.
    setAxisScaleDraw(QwtPlot::xBottom, m_labelAxis);
    // Only the major ticks at the rows are drawn, 8 pixels long.
    m_labelAxis->setTickLength(QwtScaleDiv::MinorTick, 0);
    m_labelAxis->setTickLength(QwtScaleDiv::MediumTick, 0);
    m_labelAxis->setTickLength(QwtScaleDiv::MajorTick, 8);
    // Kept so that restoreTicks can put the row ticks back after pan or zoom.
    m_defaultXScaleDiv = division;
}

void ConcentrationPlotBar::restoreTicks()
{
    const auto current = axisScaleDiv(QwtPlot::xBottom);
    // The panned or zoomed bounds stay, but the division gets only the row ticks, so labels sit on
    // whole positions.
    QwtScaleDiv division(current.lowerBound(), current.upperBound(), QList<double>(), QList<double>(),
                         m_defaultXScaleDiv.ticks(QwtScaleDiv::MajorTick));
    setAxisScaleDiv(QwtPlot::xBottom, division);
    replot();
}

void ConcentrationPlotBar::updateYAxisTitle()
{
    QString text;
    if (populationId() && populationId()->position < m_dataSet->populationCount())
        text = m_dataSet->population(*populationId()).name;
    // A space always separates the name from the scale text, so without a valid population the
    // title begins with that space.
    text += QLatin1Char(' ') + m_yAxisText;
    setAxisTitle(QwtPlot::yLeft, AbstractDotplot::makeAxisTitle(text));
}

void ConcentrationPlotBar::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        // Changing the axis parameters gives the choice between linear and log back to the data.
        m_computer->automaticScale = true;
        AbstractPlotBar::updateAxis(parameters);
        updateYAxisTitle();
    });
}

void ConcentrationPlotBar::changeAxisScale(bool is_linear)
{
    LibLumetGui::guardedCall(this, [&] {
        // Both axes return to autoscale before the chosen scale is drawn.
        setAxisAutoScale(QwtPlot::xBottom);
        setAxisAutoScale(QwtPlot::yLeft);
        m_computer->automaticScale = false;
        const LibLumetQt::TryReadLock locked(LibLumetQt::Data::lock(m_dataSet));
        // When the read lock is not free, the choice is only stored; with automatic scale off, the
        // next drawing follows it.
        if (!locked) {
            m_computer->isScaleLog = !is_linear;
            return;
        }
        if (populationId()) {
            // The drawing runs under the lock just taken and applies the chosen scale at once.
            draw(!is_linear);
            replot();
        } else {
            m_computer->isScaleLog = !is_linear;
        }
    });
}

void ConcentrationPlotBar::changePopulationId(boost::optional<LibLumetQt::Population::Index> population_id)
{
    LibLumetGui::guardedCall(this, [&] {
        // The boost optional from the signal becomes the std optional the base keeps.
        setPopulationId(population_id ? std::optional(*population_id) : std::nullopt);
        // Bar items are always removed, and they are created again only when a population is
        // given.
        deleteBarItems();
        if (population_id) {
            m_computer->population = *population_id;
            createBarItems();
        } else {
            m_computer->population.reset();
            // Without a population only chambers remain selected.
            const auto count = LibLumetQt::Data::pipelineChamberCount(m_dataSet);
            QList<LibLumet::Index> chambers;
            QList<LibLumetQt::ExperimentMvc::RowId> rows;
            for (const auto chamber : chamberSelection()) {
                // Chambers at or beyond the pipeline's chamber count are dropped as well.
                if (chamber.position < count) {
                    chambers.append(chamber);
                    rows.append(chamber);
                }
            }
            QwtDotplot::onChamberSelectionChanged(chambers, rows);
        }
        redraw();
    });
}

void ConcentrationPlotBar::displayHelpPopup()
{
    LibLumetGui::guardedCall(this, [this] {
        LibLumetGui::dialogs().showHelp(
            this, {tr("Help for ConcentrationPlotBar"),
                   tr("Move in the graph using left mouse button,\nZoom in the graph or the axis with the mouse wheel,\nReset "
                      "the default view with double-click within the plot.")});
    });
}

void ConcentrationPlotBar::openSettings()
{
    LibLumetGui::guardedCall(this, [this] {
        // The pop-up starts from the bounds in view, which are also stored so that changing one
        // bound keeps the other as seen.
        const auto bounds = m_navigator->currentBounds();
        m_yLower = bounds.yMin;
        m_yUpper = bounds.yMax;
        PlotSettingsContent content;
        content.yLowerBound = bounds.yMin;
        content.yUpperBound = bounds.yMax;
        auto* widget = new PlotSettingsWidget(content);
        // The pop-up lives on the stack and runModal returns once it closes; meanwhile each new
        // bound from the widget is applied at once.
        LibLumetGui::PopUpWidget popup(this, widget, QSize(350, 220), nullptr, false, LibLumetQt::backgroundRect());
        popup.moveable = true;
        popup.setTransparentBackdrop();
        connect(widget, &PlotSettingsWidget::newYLowerBound, this, &ConcentrationPlotBar::setYLowerBound);
        connect(widget, &PlotSettingsWidget::newYUpperBound, this, &ConcentrationPlotBar::setYUpperBound);
        LibLumetGui::dialogs().runModal(popup);
    });
}

void ConcentrationPlotBar::setYLowerBound(double value)
{
    m_yLower = value;
    LibLumetGui::guardedCall(this, [this] { applyYBounds(); });
}

void ConcentrationPlotBar::setYUpperBound(double value)
{
    m_yUpper = value;
    LibLumetGui::guardedCall(this, [this] { applyYBounds(); });
}

void ConcentrationPlotBar::applyYBounds()
{
    // Bounds given in the wrong order are swapped and stored that way: lower 50 and upper 5 become
    // 5 to 50.
    if (m_yLower > m_yUpper)
        std::swap(m_yLower, m_yUpper);
    setAxisScale(QwtPlot::yLeft, m_yLower, m_yUpper);
    replot();
}

void ConcentrationPlotBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    LibLumetGui::guardedCall(this, [&] {
        // The navigator resets the view to its default intervals, and the labelled x division is
        // then put back over that interval.
        m_navigator->onDoubleClick(event->pos());
        if (barCount() > 0) {
            setUpXAxis();
            replot();
        }
    });
}

void ConcentrationPlotBar::resizeEvent(QResizeEvent* event)
{
    AbstractPlotBar::resizeEvent(event);
    // Keeps the button at a fixed offset from the bottom-left corner.
    m_parametersButton->move(buttonOffset, height() - buttonOffset);
}

void ConcentrationPlotBar::wheelEvent(QWheelEvent* event)
{
    QWidget::wheelEvent(event);
    // After the base wheel handling, the row ticks are restored on whatever x bounds the zoom
    // left.
    LibLumetGui::guardedCall(this, [this] { restoreTicks(); });
}

} // namespace Korvan::Gui::Visualization::Dotplots
