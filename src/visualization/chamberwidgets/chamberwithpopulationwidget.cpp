/*
 * Colours the droplets chosen on the dot plots on the chamber image and can turn them into
 * exclusion areas. The slots store the selection, colour mode or alpha and redraw through refresh,
 * which calls drawOverlay. A selection is either a polygon in a two-channel fluorescence plane or
 * a list of zones. drawOverlay fills a borderless circle over each matching droplet, using the
 * current alpha. excludeCurrentPopulation works from drawnCentres, the centres of the marks
 * currently drawn. The constructor passes 0 for exclusionsDisabled, so exclusion areas are always
 * shown and editable here.
 */
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/categorycolor.h"
#include "liblumetqt/display/dropletcategory2d.h"

#include <gsl/gsl>

#include <QGraphicsPolygonItem>

#include <algorithm>
#include <cmath>

namespace Korvan::Gui::Visualization::ChamberWidgets {

namespace {

// The fallback colour for droplets whose two-channel category is below 2; the 1D dot plots use the
// same colour when no population is chosen.
const QColor highlight(QStringLiteral("#f78c3e"));

} // namespace

ChamberWithPopulationWidget::ChamberWithPopulationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : AbstractChamberVisualizationWidgetWithPixmap(dataSet, 0, parent)
{
}

void ChamberWithPopulationWidget::onPopulationSelected(LibLumetQt::PopulationSelection populations)
{
    // A new selection replaces the old one as a whole.
    m_selection = std::move(populations);
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithPopulationWidget::onClearPopulationSelection()
{
    m_selection.reset();
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithPopulationWidget::updatePopulations()
{
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithPopulationWidget::updateColorMode(LibLumetQt::ColorMode mode)
{
    m_colorMode = mode;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
}

void ChamberWithPopulationWidget::setPopulationAlphaValue(int alpha)
{
    // The value becomes the alpha of each fill colour, which Qt keeps in 0–255; it is stored as
    // given, not clamped.
    Expects(alpha < 256);
    m_alpha = alpha;
    LibLumetGui::guardedCall(this, [&] { refresh(); });
    update();
}

void ChamberWithPopulationWidget::excludeCurrentPopulation()
{
    LibLumetGui::guardedCall(this, [&] {
        // With no selection or no chamber shown there is nothing coloured, so the call does
        // nothing and shows nothing.
        if (!m_selection || !shownChamber())
            return;
        // The permission check comes before any area is made, so a refusal leaves the exclusion
        // areas as they were.
        requireAnalysisAllowed();
        // drawnCentres is a set ordered by PointLess, so a centre drawn twice gets one area;
        // centres already inside an exclusion polygon are skipped. Each centre is rounded to whole
        // pixels, with halves away from zero: (12.5, 7.4) becomes (13, 7).
        for (const auto& centre : drawnCentres())
            if (polygonItemAt(centre) == nullptr)
                excludeAround(QPoint(static_cast<int>(std::lround(centre.x())), static_cast<int>(std::lround(centre.y()))));
        // The viewport is repainted so the new areas appear at once.
        viewport()->update();
    });
}

void ChamberWithPopulationWidget::displayHelpPopup()
{
    LibLumetGui::guardedCall(this, [&] {
        LibLumetGui::dialogs().showHelp(
            this, {tr("Help for ChamberWithPopulationWidget"),
                   tr("Use left button mouse + drag to move in the image, and wheel scroll to zoom in/out.\nYou can "
                      "perform droplet exclusion : \n\tUse right click to select a single droplet.\n")});
    });
}

void ChamberWithPopulationWidget::drawOverlay()
{
    const auto chamber = shownChamber();
    // Same contract as the base: refresh calls this only with a chamber shown, and the position
    // indexes the buffer model.
    Expects(chamber && chamber->position < dataSet()->chamberCount());
    // Without a selection no circles are added and the overlay stays empty.
    if (!m_selection)
        return;
    const int radius = markerRadius();
    const auto& droplets = dataSet()->pipeline().bufferModel().buffer(chamber->position).droplets();
    // Every fill takes the current alpha and a solid pattern; noPen leaves the circles without an
    // outline.
    const auto fill = [this](QColor color) {
        color.setAlpha(m_alpha);
        return QBrush(color, Qt::SolidPattern);
    };
    const QPen noPen(Qt::NoPen);

    // Polygon selection: each droplet's fluorescence in the two channels is tested against the
    // polygon drawn in the plot's value space, with odd-even filling, and all matches share one
    // fixed brush.
    if (!m_selection->isZoneList()) {
        const auto& polygon = m_selection->polygon();
        const auto x = m_selection->xChannel();
        const auto y = m_selection->yChannel();
        const QBrush brush = fill(QColor(200, 150, 0));
        for (const auto& droplet : droplets) {
            const QPointF value(static_cast<double>(droplet.fluorescence(x)), static_cast<double>(droplet.fluorescence(y)));
            if (polygon.containsPoint(value, Qt::OddEvenFill))
                addCircle(QPointF(droplet.x, droplet.y), radius, noPen, brush);
        }
        return;
    }

    // Zone selection: a circle is added for each selected zone the droplet belongs to, so a
    // droplet in two selected zones gets two stacked circles and a more opaque fill.
    const auto& zones = m_selection->zones();
    const auto& zoning = dataSet()->experiment().temporaryZoning();
    const auto x = m_selection->xChannel();
    const auto y = m_selection->yChannel();
    for (const auto& droplet : droplets) {
        for (const auto zone : zones) {
            if (std::find(droplet.zones.begin(), droplet.zones.end(), zone) == droplet.zones.end())
                continue;
            QColor color;
            // A colour set on the selection wins; otherwise the colour comes from the droplet's
            // two-channel category.
            if (m_selection->color()) {
                color = *m_selection->color();
            } else {
                // The two-channel classes as the dot plots draw them, always in four-colour mode.
                const std::vector<std::uint64_t> dropletZones(droplet.zones.begin(), droplet.zones.end());
                const auto category = LibLumetQt::DropletCategory2d(dataSet(), LibLumetQt::ColorModes::Duplex,
                                                                    dropletZones, x, y, {})(zoning);
                // Categories 0 and 1 take the highlight colour; the others take their category
                // colour for the x and y channels, with highlight passed as well.
                color = category < 2 ? highlight : LibLumetQt::categoryColor2d(*dataSet(), category, x, y, highlight);
            }
            addCircle(QPointF(droplet.x, droplet.y), radius, noPen, fill(color));
        }
    }
}

} // namespace Korvan::Gui::Visualization::ChamberWidgets
