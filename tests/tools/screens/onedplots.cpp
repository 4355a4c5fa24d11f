// Pictures of the one-channel plots: the analysis 1D dot plot and the fluorescence histogram of the
// experiment's first channel, every chamber selected.
#include "extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/dotplots/dotplot1d.h"
#include "visualization/dotplots/histogramplot.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>

namespace {

using namespace Korvan;
using namespace Korvan::Gui::Visualization::Dotplots;

std::vector<LibLumet::Index> everyChamber(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    std::vector<LibLumet::Index> chambers;
    for (std::size_t c = 0; c < dataSet.chamberCount(); ++c)
        chambers.emplace_back(c);
    return chambers;
}

// The plot of the first channel, resized, given the axes and every chamber, then painted.
template <typename Plot>
QPixmap firstChannelPicture(Gui::MainWindow& window)
{
    auto* dataSet = window.dataSet();
    if (dataSet->channelCount() == 0 || dataSet->chamberCount() == 0)
        return QPixmap();
    Plot plot(dataSet, dataSet->channelIds().front(), nullptr);
    plot.resize(800, 480);
    plot.updateAxis(LibLumetQt::Data::axisParametersOf(dataSet));
    const auto chambers = everyChamber(*dataSet);
    plot.onChamberSelectionChanged(QList<LibLumet::Index>(chambers.begin(), chambers.end()), {});
    plot.show();
    QApplication::processEvents();
    return plot.grab();
}

const Screens::RegisterShot dotplot1d("dotplot_1d", firstChannelPicture<Dotplot1d>);
const Screens::RegisterShot histogram("histogram", firstChannelPicture<HistogramPlot>);

} // namespace
