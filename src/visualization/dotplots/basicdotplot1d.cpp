#include "visualization/dotplots/basicdotplot1d.h"

#include "visualization/dotplots/chambernameaxis2.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_curve.h>
#include <qwt_plot_layout.h>
#include <qwt_plot_marker.h>
#include <qwt_scale_widget.h>

#include <gsl/narrow>

#include <QPen>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Korvan::Gui::Visualization::Dotplots {

BasicDotplot1d::BasicDotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent)
    : ZoningDotPlot(dataSet, parent)
    , PlotWithSettingsPopup(dataSet)
    , m_channel(channel)
    , m_extraction(dataSet)
{
    setAxisTitle(QwtPlot::yLeft, QString());
    setFocusPolicy(Qt::ClickFocus);
    createCurves();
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

QColor BasicDotplot1d::curveColor(std::size_t colorClass) const
{
    auto extraction = m_extraction;
    extraction.setHighlightColor(m_highlightColor);
    return extraction.curveColor(colorClass);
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

void BasicDotplot1d::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    const auto pipelineChambers = LibLumetQt::Data::pipelineChamberCount(dataSet());
    if (chambers.empty() || std::any_of(chambers.begin(), chambers.end(),
                                        [&](LibLumet::Index chamber) { return chamber.position >= pipelineChambers; }))
        std::terminate();
    deleteSeparators();
    const auto offsets = m_extraction.chamberOffsets(chambers);
    if (m_chamberAxis && axisScaleDraw(QwtPlot::xBottom) != m_chamberAxis)
        delete m_chamberAxis;
    m_chamberAxis = new ChamberNameAxis2;
    QList<double> minorTicks;
    const auto majorTicks = chamberAxisTicks(chambers, minorTicks);

    m_extraction.setChannel(m_channel);
    m_extraction.setColorMode(colorMode());
    m_extraction.setDisplayMode(m_displayMode);
    m_extraction.setHighlightColor(m_highlightColor);
    // The curves of the last redraw are gone by now, so that the points are no longer shared.
    m_extraction.computeDataPoints(chambers, offsets, m_points);
    for (std::size_t k = 0; k < colorClassCount; ++k)
        curve(k)->setSamples(m_points[k]);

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
        setAxisScaleDraw(QwtPlot::xBottom, new QwtScaleDraw);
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
