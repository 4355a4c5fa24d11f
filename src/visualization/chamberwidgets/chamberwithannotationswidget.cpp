/*
 * Draws the quality-control marks on a chamber image. Each toggle slot sets one display flag and
 * redraws through refresh, which calls drawOverlay. drawOverlay reads the shown chamber's droplets
 * from the pipeline's buffer model and its artefacts from the experiment. Analysed droplets get
 * green crosses, droplets in any zone of the chosen population get blue circles, and artefacts get
 * red crosses. The chosen population is kept while positive droplets are hidden, so switching them
 * back on shows it without a new selection.
 */
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/gsl>

#include <QPen>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::Visualization::ChamberWidgets {

namespace {

QPen crossPen(Qt::GlobalColor color)
{
    // A thin, solid pen with square caps and bevel joins, shared by the green and red crosses.
    return QPen(QBrush(color), 0.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace

ChamberWithAnnotationsWidget::ChamberWithAnnotationsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                           int exclusionsDisabled, QWidget* parent)
    : AbstractChamberVisualizationWidgetWithPixmap(dataSet, exclusionsDisabled, parent)
{
}

void ChamberWithAnnotationsWidget::toggleArtefactDisplay(int state)
{
    // Any positive state counts as on, so a checked or a partly checked box both show the marks; 0
    // hides them.
    m_showArtefacts = state > 0;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithAnnotationsWidget::toggleAnalyzedDropletDisplay(int state)
{
    m_showAnalyzedDroplets = state > 0;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithAnnotationsWidget::togglePositiveDropletDisplay(int state)
{
    m_showPositiveDroplets = state > 0;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithAnnotationsWidget::toggleShowAllAnnotations(int state)
{
    // One legend switch sets all three flags to the same value and then redraws once.
    m_showArtefacts = m_showAnalyzedDroplets = m_showPositiveDroplets = state > 0;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithAnnotationsWidget::displayPopulation(LibLumetQt::OptionalPopulation population)
{
    // The population is stored in any case, but a redraw is only needed while positive droplets
    // are visible, since otherwise the overlay would not change.
    m_population = population;
    if (m_showPositiveDroplets)
        LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithAnnotationsWidget::displayHelpPopup()
{
    LibLumetGui::guardedCall(this, [&] {
        LibLumetGui::dialogs().showHelp(
            this, {tr("Help for ChamberWithAnnotationsWidget"),
            tr("Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.\nTo perform droplet "
               "exclusion : \n\tUse right click to select a single droplet.\n\tUse CTRL + right click to create a "
               "polygon vertex, and simple right click to close the polygon.")});
    });
}

void ChamberWithAnnotationsWidget::drawOverlay()
{
    const auto chamber = shownChamber();
    // refresh calls this only with a chamber shown; the position must also be below chamberCount
    // because it indexes the buffer model.
    Expects(chamber && chamber->position < dataSet()->chamberCount());
    const int radius = markerRadius();
    // The cross half-size is radius × 0.9 × √2 / 2, rounded up, so each diagonal arm ends at least
    // 0.9 × radius from the centre: radius 7 gives 4.45, so 5; radius 4 gives 2.55, so 3.
    const int half = static_cast<int>(std::lround(std::ceil(radius * 0.9 * std::sqrt(2.0) * 0.5)));
    const QPen analysedPen = crossPen(Qt::green);
    // Circles get a plain solid blue pen and, below, no fill.
    const QPen positivePen{QColor(Qt::blue)};

    // Positives are drawn only with a population chosen whose position is below populationCount;
    // an index at or past it draws no circles instead of reading past the list.
    const bool walkPositives = m_showPositiveDroplets && m_population
                               && m_population->position < dataSet()->populationCount();
    // A single pass over the droplets serves both the crosses and the circles.
    if (m_showAnalyzedDroplets || walkPositives) {
        std::vector<std::size_t> zones;
        if (walkPositives)
            zones = dataSet()->population(*m_population).zones;
        const auto& droplets = dataSet()->pipeline().bufferModel().buffer(chamber->position).droplets();
        for (const auto& droplet : droplets) {
            const QPointF centre(droplet.x, droplet.y);
            if (m_showAnalyzedDroplets)
                addCross(centre, half, analysedPen);
            // A droplet gets a circle if any zone of the population is in its zone list:
            // population zones {3, 5} and droplet zones {1, 5} give a circle. any_of stops at the
            // first match, so a droplet never gets two circles.
            if (walkPositives
                && std::any_of(zones.begin(), zones.end(), [&](std::size_t zone) {
                       return std::find(droplet.zones.begin(), droplet.zones.end(), zone) != droplet.zones.end();
                   }))
                addCircle(centre, radius, positivePen, QBrush(Qt::NoBrush));
        }
    }
    if (m_showArtefacts) {
        const QPen artefactPen = crossPen(Qt::red);
        // Artefacts come from the experiment's chamber rather than the buffer, so they are drawn
        // even with no analysed droplets; their coordinates are converted to double unchecked.
        for (const auto& [x, y] : dataSet()->experiment().chamber(*chamber).artifacts())
            addCross(QPointF(gsl::narrow_cast<double>(x), gsl::narrow_cast<double>(y)), half, artefactPen);
    }
}

} // namespace Korvan::Gui::Visualization::ChamberWidgets
