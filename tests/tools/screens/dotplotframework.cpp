// Pictures of the plot framework: a two-channel dot plot on the 2D base with its droplets coloured
// by zone, one threshold per axis and the density heat map laid over them, and the settings pop-up
// content of such a plot.
#include "extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/dotplots/abstractdotplot2d.h"
#include "visualization/dotplots/dotplot1dextraction.h"
#include "visualization/dotplots/heatmap.h"
#include "visualization/dotplots/plotsettingswidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/categorycolor.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "zoningeditor/plotitemthreshold.h"
#include "zoningeditor/plotnavigator.h"

#include <qwt_plot_curve.h>

#include <QApplication>

#include <memory>

namespace {

using namespace Korvan;
using namespace Korvan::Gui::Visualization::Dotplots;

// Droplets of the first chambers against the first two channels, coloured by their zone.
class DemoPlot2d : public AbstractDotplot2d
{
public:
    // Attaches the heat map to this plot and then builds the plot's curves.
    DemoPlot2d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t x, std::uint64_t y)
        : AbstractDotplot2d(dataSet, x, y, nullptr)
    {
        m_heatmap.attach(this);
        createCurves();
    }
    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override
    {
        CurveSet points;
        // Every droplet of the selected chambers, whatever its zone, goes into this list for the
        // heat map.
        std::vector<QPointF> all;
        for (const auto chamber : chambers) {
            for (const auto& droplet : LibLumetQt::Data::droplets(dataSet(), chamber)) {
                const QPointF point(static_cast<double>(droplet.fluorescence(xChannel())),
                                    static_cast<double>(droplet.fluorescence(yChannel())));
                // A droplet with no zone counts as zone 0. Zone z goes to colour class z + 1,
                // capped at colorClassCount - 1, so zone 2 lands in class 3 and every zone past
                // the last class shares the last one.
                const std::size_t zone = droplet.zones.empty() ? 0 : droplet.zones.front();
                points[std::min<std::size_t>(zone + 1, colorClassCount - 1)].append(point);
                all.push_back(point);
            }
        }
        // Every class is given its samples, empty ones too, so a class with no droplet in this
        // selection loses the points it had before.
        for (std::size_t k = 0; k < colorClassCount; ++k)
            curve(k)->setSamples(points[k]);
        // The heat map is only given points while it is shown, so enabling it later leaves it
        // empty until the next extraction.
        if (m_heatmap.isShown())
            m_heatmap.setPoints(all);
    }
    std::size_t curveCount() const override { return colorClassCount; }
    // Class 0, and any class past the zone palette, is drawn orange. Class k otherwise takes
    // zoneColors[k - 1], so class 1 is the first zone colour.
    QColor curveColor(std::size_t colorClass) const override
    {
        return colorClass == 0 || colorClass > LibLumetQt::zoneColors.size() ? QColor(LibLumetQt::InterfaceColors::orange)
                                                                             : LibLumetQt::zoneColors[colorClass - 1];
    }
    QString fileNamePrefix() const override { return QStringLiteral("demo_2d"); }
    std::optional<HeatmapSettings> heatmapSettings() const override
    {
        return HeatmapSettings{m_heatmap.isShown(), m_heatmap.colorScale()};
    }
    // Sets visibility and colour scale together and then asks for a redraw so the plot shows the
    // change.
    void updateHeatmapSettings(HeatmapSettings settings) override
    {
        m_heatmap.setVisible(settings.enabled);
        m_heatmap.setColorScale(settings.scale);
        requestRedraw();
    }

private:
    Heatmap m_heatmap;
};

// resize(2) keeps the first two channel ids. With fewer channels it pads with value-initialised
// ids, so callers check for at least two channels first.
std::vector<std::uint64_t> firstTwoChannels(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    auto channels = dataSet.channelIds();
    channels.resize(2);
    return channels;
}

// Returns indices 0 to min(count, chamberCount) - 1. Asking for 4 on a three-chamber experiment
// gives 0, 1 and 2.
QList<LibLumet::Index> firstChambers(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::size_t count)
{
    QList<LibLumet::Index> chambers;
    for (std::size_t c = 0; c < std::min(count, dataSet.chamberCount()); ++c)
        chambers.append(LibLumet::Index(c));
    return chambers;
}

// Steps run in this order: size, axes, default bounds, one threshold per axis at 1000, heat map on
// with scale 2, then the selection of the first four chambers.
const Screens::RegisterShot plot2d("dotplot_2d_base_heatmap", [](Gui::MainWindow& window) {
    auto* dataSet = window.dataSet();
    if (dataSet->channelCount() < 2)
        return QPixmap();
    const auto channels = firstTwoChannels(*dataSet);
    DemoPlot2d plot(dataSet, channels[0], channels[1]);
    plot.resize(640, 480);
    plot.updateAxis(LibLumetQt::Data::axisParametersOf(dataSet));
    plot.navigator()->computeDefaultBounds();
    new ZoningEditor::PlotItemThreshold(&plot, 1000, QColor(LibLumetQt::InterfaceColors::blue), Qt::Vertical, false);
    new ZoningEditor::PlotItemThreshold(&plot, 1000, QColor(LibLumetQt::InterfaceColors::blue), Qt::Horizontal, false);
    // The heat map is enabled before the chambers are selected, because extractDataForCurves only
    // feeds it points while it is shown.
    plot.updateHeatmapSettings(HeatmapSettings{true, 2});
    plot.onChamberSelectionChanged(firstChambers(*dataSet, 4), {});
    plot.show();
    // Pending layout and paint events run before the grab.
    QApplication::processEvents();
    return plot.grab();
});

// The channel names are the axis labels. Fewer than two labels gives a null picture. Y takes the
// second label and X the first.
const Screens::RegisterShot settings("plot_settings_popup", [](Gui::MainWindow& window) {
    auto* dataSet = window.dataSet();
    PlotSettingsContent content;
    for (const auto& parameter : LibLumetQt::Data::axisParametersOf(dataSet))
        content.channelNames.append(parameter.label);
    if (content.channelNames.size() < 2)
        return QPixmap();
    content.yChannel = content.channelNames.at(1);
    content.yLowerBound = 0;
    content.yUpperBound = 12000;
    content.xChannel = content.channelNames.at(0);
    content.xBounds = std::pair{0.0, 15000.0};
    content.dotSize = 2;
    content.dotAlpha = 250;
    content.heatmap = HeatmapSettings{true, 4};
    // As in its pop-up: the content of a 600 by 420 container.
    QWidget container;
    container.setStyleSheet(QStringLiteral("background-color:white;"));
    container.setFixedSize(600, 420);
    // The widget is built without a parent and then placed in the white container at its full 600
    // by 420, so the grab shows it on a white ground.
    auto* widget = new PlotSettingsWidget(content);
    widget->setParent(&container);
    widget->setGeometry(0, 0, 600, 420);
    container.show();
    QApplication::processEvents();
    return container.grab();
});

} // namespace
