/*
 * Implements the base of the 2D channel plots: the x and y channel ids choose which axis
 * parameters set the bottom and the left axis, and each axis change is passed on to the plot's
 * navigator. updateAxis applies the parameters and requests a redraw; setChannels only changes the
 * channels and requests a redraw. setupSettingsPopup fills a PlotSettingsContent from the
 * navigator's view, the dot settings and any heat map, then opens the pop-up modally. Each pop-up
 * control is wired back to the plot, so every edit applies at once inside guardedCall.
 */
#include "visualization/dotplots/abstractdotplot2d.h"

#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include "zoningeditor/plotnavigator.h"

#include <qwt_scale_div.h>

#include <gsl/narrow>

#include <QScopeGuard>

#include <algorithm>
#include <stdexcept>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

QwtText titleOf(const LibLumetQt::AxisParameter& parameter)
{
    return AbstractDotplot::makeAxisTitle(parameter.label);
}

// Contract of the pop-up: an index of the list it was filled from.
const LibLumetQt::AxisParameter& parameterAt(const QList<LibLumetQt::AxisParameter>& parameters, std::size_t index)
{
    // gsl::narrow throws if the index does not fit an int, and an index past the list throws
    // out_of_range; either is reported by the guarded connection that calls this.
    const auto position = gsl::narrow<int>(index);
    if (position >= parameters.size())
        throw std::out_of_range("channel index outside the axis parameters");
    return parameters.at(position);
}

} // namespace

AbstractDotplot2d::AbstractDotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                                     std::uint64_t yChannel, QWidget* parent)
    : ZoningDotPlot(dataSet, parent)
    , PlotWithSettingsPopup(dataSet)
    , m_xChannel(xChannel)
    , m_yChannel(yChannel)
{
    // Both axes stay untitled until updateAxis finds their channels.
    setAxisTitle(QwtPlot::xBottom, QString());
    setAxisTitle(QwtPlot::yLeft, QString());
}

AbstractDotplot2d::~AbstractDotplot2d() = default;

std::optional<HeatmapSettings> AbstractDotplot2d::heatmapSettings() const
{
    return std::nullopt;
}

void AbstractDotplot2d::updateHeatmapSettings(HeatmapSettings)
{
}

void AbstractDotplot2d::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    // applyAxis can throw while it converts bounds; guardedCall keeps the exception inside the
    // slot, and then the redraw is not requested.
    LibLumetGui::guardedCall(this, [&] {
        applyAxis(parameters);
        requestRedraw();
    });
}

void AbstractDotplot2d::applyAxis(const QList<LibLumetQt::AxisParameter>& parameters)
{
    // The scale divisions follow at once, also on a hidden plot, so that the navigator reads the
    // new intervals when it computes its default view.
    const auto updated = qScopeGuard([this] { updateAxes(); });
    // A parameter whose channel is both x and y sets both axes, and parameters for other channels
    // are ignored. Each navigator bound pairs the new range with the other axis's current range,
    // which an earlier parameter in the same list may already have changed.
    for (const auto& parameter : parameters) {
        const auto lower = gsl::narrow<double>(parameter.min);
        const auto upper = gsl::narrow<double>(parameter.max);
        if (parameter.channelId == m_xChannel) {
            setAxisScale(QwtPlot::xBottom, lower, upper);
            setAxisTitle(QwtPlot::xBottom, titleOf(parameter));
            const auto& y = axisScaleDiv(QwtPlot::yLeft);
            navigator()->setHorizontalBounds({lower, upper, y.lowerBound(), y.upperBound()});
        }
        if (parameter.channelId == m_yChannel) {
            setAxisScale(QwtPlot::yLeft, lower, upper);
            setAxisTitle(QwtPlot::yLeft, titleOf(parameter));
            const auto& x = axisScaleDiv(QwtPlot::xBottom);
            navigator()->setVerticalBounds({x.lowerBound(), x.upperBound(), lower, upper});
        }
    }
}

void AbstractDotplot2d::applyBounds(const PlotSettingsContent& content)
{
    // Bounds entered in reverse are put in order: a lower bound of 100 and an upper bound of 10
    // give the axis 10 to 100.
    setAxisScale(QwtPlot::yLeft, std::min(content.yLowerBound, content.yUpperBound),
                 std::max(content.yLowerBound, content.yUpperBound));
    // Without xBounds, the horizontal axis keeps its current scale.
    if (content.xBounds) {
        const auto [lower, upper] = *content.xBounds;
        setAxisScale(QwtPlot::xBottom, std::min(lower, upper), std::max(lower, upper));
    }
    updateAxes();
    replot();
}

void AbstractDotplot2d::wheelEvent(QWheelEvent* event)
{
    ZoningDotPlot::wheelEvent(event);
    // The signal is emitted after the base has handled the wheel, so its receivers see the result.
    emit plotSetShouldUpdate();
}

void AbstractDotplot2d::setChannels(std::uint64_t x, std::uint64_t y)
{
    // Setting the same pair again emits nothing and requests no redraw.
    if (x == m_xChannel && y == m_yChannel)
        return;
    m_xChannel = x;
    m_yChannel = y;
    emit channelHasChanged();
    requestRedraw();
}

void AbstractDotplot2d::setupSettingsPopup()
{
    auto content = settingsContent(*navigator());
    // Without any channel names the pop-up is not opened.
    if (content.channelNames.isEmpty())
        return;
    // gsl::narrow throws if alpha is negative.
    content.dotAlpha = gsl::narrow<std::size_t>(alpha());
    content.dotSize = dotSize();
    if (const auto heatmap = heatmapSettings())
        content.heatmap = *heatmap;
    const auto parameters = LibLumetQt::Data::axisParametersOf(dataSet());
    const auto x = std::find_if(parameters.begin(), parameters.end(),
                                [this](const auto& parameter) { return parameter.channelId == m_xChannel; });
    // The pop-up is not opened if the x channel is missing from the data set's axis parameters.
    if (x == parameters.end())
        return;
    content.xChannel = x->label;
    const auto bounds = navigator()->currentBounds();
    // The x bounds shown come from the navigator's current view, not from the axis parameters;
    // xBounds is filled before the shared copy below, so the x handlers can dereference it.
    content.xBounds = std::pair{bounds.xMin, bounds.xMax};

    auto [widget, popup] = createSettingsPopup(content, this);
    // Every change applies at once; a failure is reported and the pop-up stays open.
    const auto guarded = [this](auto function) {
        // Each handler is wrapped so that the signal's values reach it inside guardedCall.
        return [this, function](auto... values) { LibLumetGui::guardedCall(this, [&] { function(values...); }); };
    };
    // The content is shared by the four bound connections, so that each applies all four values.
    auto shared = std::make_shared<PlotSettingsContent>(content);
    // Example: with y set to 0 to 100, setting the y lower bound to 120 applies y from 100 to 120,
    // because applyBounds orders each pair, and the x bounds are applied again unchanged.
    connect(widget, &PlotSettingsWidget::newYLowerBound, this, guarded([this, shared](double value) {
                shared->yLowerBound = value;
                applyBounds(*shared);
                emit plotSetShouldUpdate();
            }));
    connect(widget, &PlotSettingsWidget::newYUpperBound, this, guarded([this, shared](double value) {
                shared->yUpperBound = value;
                applyBounds(*shared);
                emit plotSetShouldUpdate();
            }));
    connect(widget, &PlotSettingsWidget::newXLowerBound, this, guarded([this, shared](double value) {
                shared->xBounds->first = value;
                applyBounds(*shared);
                emit plotSetShouldUpdate();
            }));
    connect(widget, &PlotSettingsWidget::newXUpperBound, this, guarded([this, shared](double value) {
                shared->xBounds->second = value;
                applyBounds(*shared);
                emit plotSetShouldUpdate();
            }));
    // The handlers keep the parameter list read when the pop-up opened, and a channel index refers
    // to a position in that list.
    const auto changeChannel = [this, parameters](bool horizontal) {
        return [this, parameters, horizontal](std::size_t index) {
            const auto channel = parameterAt(parameters, index).channelId;
            if (horizontal)
                m_xChannel = channel;
            else
                m_yChannel = channel;
            // The order matters: the axes follow the new channel, then the signal and an immediate
            // redraw run, and only then does the navigator compute its default view from the scale
            // divisions that applyAxis has just updated.
            applyAxis(parameters);
            emit channelHasChanged();
            redraw();
            navigator()->computeDefaultBounds();
            emit plotSetShouldUpdate();
        };
    };
    connect(widget, &PlotSettingsWidget::newYChannel, this, guarded(changeChannel(false)));
    connect(widget, &PlotSettingsWidget::newXChannel, this, guarded(changeChannel(true)));
    connect(widget, &PlotSettingsWidget::newDotSize, this, guarded([this](std::size_t value) {
                setDotSize(value);
                redraw();
            }));
    connect(widget, &PlotSettingsWidget::newDotAlpha, this, guarded([this](int value) {
                // The value passes through size_t, so a negative alpha throws before it is stored.
                setAlpha(gsl::narrow<int>(gsl::narrow<std::size_t>(value)));
                redraw();
            }));
    connect(widget, &PlotSettingsWidget::heatmapModeChanged, this,
            guarded([this](HeatmapSettings settings) { updateHeatmapSettings(settings); }));
    // Bound changes in the navigator are passed to the open pop-up so that its fields follow the
    // view.
    connect(navigator(), &ZoningEditor::PlotNavigator::verticalBoundsChanged, widget,
            &PlotSettingsWidget::verticalBoundsChanged);
    connect(navigator(), &ZoningEditor::PlotNavigator::horizontalBoundsChanged, widget,
            &PlotSettingsWidget::horizontalBoundsChanged);
    LibLumetGui::dialogs().runModal(*popup);
}

} // namespace Korvan::Gui::Visualization::Dotplots
