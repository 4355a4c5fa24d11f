// The three 2D dot plots of the demo experiment side by side, on the channel pairs (c0, c1),
// (c2, c1) and (c0, c2) of its channel ids, with every chamber selected: once as they are and once under the density heat map; and the
// three-circle population selector with a few zones selected.
#include "extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/dotplots/dotplot2d.h"
#include "visualization/rosace.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QWidget>

#include <cstdint>
#include <utility>
#include <vector>

namespace {

using namespace Korvan;
using Gui::Visualization::Dotplots::Dotplot2d;

QPixmap threePlots(Gui::MainWindow& window, bool heatmap)
{
    auto* dataSet = window.dataSet();
    const auto channels = dataSet->channelIds();
    if (channels.size() < 3) {
        qWarning("2D plots: the experiment has fewer than three channels");
        return {};
    }
    QWidget row;
    row.setStyleSheet(QStringLiteral("background-color:white;"));
    auto* layout = new QHBoxLayout(&row);
    std::vector<LibLumet::Index> chambers;
    for (std::size_t c = 0; c < dataSet->chamberCount(); ++c)
        chambers.emplace_back(c);
    std::vector<Dotplot2d*> plots;
    const std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs{
        {channels[0], channels[1]}, {channels[2], channels[1]}, {channels[0], channels[2]}};
    for (const auto& [x, y] : pairs) {
        auto* plot = new Dotplot2d(dataSet, x, y, &row);
        plot->updateAxis(LibLumetQt::Data::axisParametersOf(dataSet));
        plot->setSelection(chambers, {});
        layout->addWidget(plot);
        plots.push_back(plot);
    }
    row.resize(1500, 480);
    row.show();
    QApplication::processEvents();
    for (auto* plot : plots) {
        if (heatmap)
            plot->updateHeatmapSettings({true, 1});
        plot->forceRedraw();
    }
    QApplication::processEvents();
    return row.grab();
}

Screens::RegisterShot plots("dotplot2d_pairs", [](Gui::MainWindow& window) { return threePlots(window, false); });
Screens::RegisterShot heatmaps("dotplot2d_pairs_heatmap", [](Gui::MainWindow& window) { return threePlots(window, true); });

Screens::RegisterShot selector("rosace_selector", [](Gui::MainWindow&) {
    Gui::Visualization::Rosace rosace;
    rosace.resize(500, 420);
    rosace.display({0, 3, 5, 7});
    rosace.show();
    QApplication::processEvents();
    return rosace.grab();
});

} // namespace
