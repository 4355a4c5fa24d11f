#pragma once

#include "visualization/dotplots/heatmapsettings.h"
#include "visualization/dotplots/plotsettingscontent.h"
#include "visualization/dotplots/plotwithsettingspopup.h"
#include "visualization/dotplots/zoningdotplot.h"

#include "liblumetqt/display/axisparameter.h"

#include <QList>

#include <cstdint>
#include <optional>

namespace Korvan::Gui::Visualization::Dotplots {

// The base of the channel-against-channel dot plots: a zoning dot plot that knows its horizontal
// and vertical channel, applies the axis parameters to both axes and opens the settings pop-up
// wired live to the plot.
class AbstractDotplot2d : public ZoningDotPlot, public PlotWithSettingsPopup
{
    Q_OBJECT

public:
    AbstractDotplot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel, std::uint64_t yChannel,
                      QWidget* parent);
    ~AbstractDotplot2d() override;

    std::uint64_t xChannel() const { return m_xChannel; }
    std::uint64_t yChannel() const { return m_yChannel; }
    // The plot pages choose the pair a plot shows; the axes follow with the next updateAxis.
    void setChannels(std::uint64_t x, std::uint64_t y);
    std::uint64_t settingsChannel() const override { return m_yChannel; }

    void setupSettingsPopup() override;
    // None here; the plots with a heat map answer theirs.
    virtual std::optional<HeatmapSettings> heatmapSettings() const;
    // Both axes from the smaller to the larger of each pair of bounds, then a replot.
    void applyBounds(const PlotSettingsContent& content);

signals:
    void channelHasChanged();
    void plotSetShouldUpdate();

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    virtual void updateHeatmapSettings(Korvan::Gui::Visualization::Dotplots::HeatmapSettings settings);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void setXChannel(std::uint64_t channel) { m_xChannel = channel; }
    void setYChannel(std::uint64_t channel) { m_yChannel = channel; }

private:
    void applyAxis(const QList<LibLumetQt::AxisParameter>& parameters);

    std::uint64_t m_xChannel;
    std::uint64_t m_yChannel;
};

} // namespace Korvan::Gui::Visualization::Dotplots
