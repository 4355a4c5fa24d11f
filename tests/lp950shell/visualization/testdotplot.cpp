/*
 * Provides a dot plot over the 1D extraction in spatial mode that counts its extractions and
 * replots, so tests can tell how often the base class calls them. Extraction either defers to
 * Dotplot1dExtraction or, when inTask is set, takes the per-chamber path and calls the hook in
 * each task. LogCapture sends std::cout into a string and attaches console logging for as long as
 * it lives.
 */
#include "lp950shell/visualization/testdotplot.h"

#include "libutils/log.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <qwt_plot_curve.h>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

TestDotplot::TestDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel)
    : AbstractDotplot(dataSet, false, nullptr)
    , extraction(dataSet)
{
    // Channel and display mode are set before createCurves, so the curves are made for the
    // configured extraction.
    extraction.setChannel(channel);
    extraction.setDisplayMode(Dotplot1dExtraction::Spatial);
    createCurves();
}

void TestDotplot::extractDataForCurves(const std::vector<LibLumet::Index>& chambers)
{
    ++extractions;
    lastExtracted = chambers;
    if (duringExtraction)
        duringExtraction();
    CurveSet points;
    // The per-chamber path puts every buffered droplet of a chamber in class 1, then writes each
    // droplet as (x, fluorescence in the extraction's channel) through class 1's cursor, so every
    // other class gets no points.
    if (inTask) {
        points = extractChamberCurves(
            chambers,
            [this](LibLumet::Index chamber, std::size_t) {
                inTask(chamber);
                ChamberClasses classes;
                for (std::size_t d = 0; d < LibLumetQt::Data::bufferedDropletCount(dataSet(), chamber); ++d)
                    classes.add(1);
                return classes;
            },
            [this](LibLumet::Index chamber, std::size_t, const ChamberClasses&, CurveCursors& cursors) {
                for (const auto& droplet : LibLumetQt::Data::droplets(dataSet(), chamber))
                    *cursors[1]++ = QPointF(droplet.x, static_cast<double>(droplet.fluorescence(extraction.channel())));
            });
    } else {
        points = extraction.computeDataPoints(chambers, extraction.chamberOffsets(chambers));
    }
    // Every curve gets new samples, so a class that is now empty shows no stale points.
    for (std::size_t k = 0; k < colorClassCount; ++k)
        curve(k)->setSamples(points[k]);
}

void TestDotplot::replot()
{
    ++replots;
    AbstractDotplot::replot();
}

// m_old is initialised from m_buffer, which works because m_buffer is declared first and so is
// built first.
LogCapture::LogCapture()
    : m_old(std::cout.rdbuf(m_buffer.rdbuf()))
{
    LibUtils::initConsoleLogging();
}

LogCapture::~LogCapture()
{
    // Sinks are removed first, then cout gets its earlier buffer back, before m_buffer is
    // destroyed along with the object.
    LibUtils::removeLogSinks();
    std::cout.rdbuf(m_old);
}

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
