/*
 * Drives the mouse gesture for subclasses: each press or move becomes calls of the geometry hooks.
 * After each hook a GSL check confirms whether a polygon is still in progress, so a subclass that
 * breaks the contract stops the program at once.
 */
#include "guitools/visualization/polygoncreator.h"

#include <gsl/gsl>

namespace Korvan::LumetGui::Tarnwell::Visualization {

bool PolygonCreator::onMousePress(QPointF point, bool extend, bool quick)
{
    if (isCreatingPolygon()) {
        if (extend) {
            placeFloatingVertex(point);
            Ensures(isCreatingPolygon());
            addFloatingVertex(point);
            Ensures(isCreatingPolygon());
            return true;
        }
        // A plain click places the floating vertex and commits only when there are enough
        // vertices; either way discardPolygon then ends the gesture, so a polygon that is too
        // short is simply dropped.
        placeFloatingVertex(point);
        Ensures(isCreatingPolygon());
        if (!hasTooFewVertices()) {
            commitPolygon();
            Ensures(isCreatingPolygon());
        }
        discardPolygon();
        Ensures(!isCreatingPolygon());
        return true;
    }
    if (extend) {
        addFloatingVertex(point);
        Ensures(isCreatingPolygon());
        return true;
    }
    // Shift without Ctrl builds a whole polygon in one step and must leave no polygon in progress.
    if (quick) {
        createQuickPolygon(point);
        Ensures(!isCreatingPolygon());
        return true;
    }
    onClickWithoutPolygon(point);
    return false;
}

void PolygonCreator::onMouseMove(QPointF point)
{
    if (isCreatingPolygon())
        moveFloatingVertex(point);
}

void PolygonCreator::cancelPolygonCreation()
{
    Expects(isCreatingPolygon());
    discardPolygon();
    Ensures(!isCreatingPolygon());
}

} // namespace Korvan::LumetGui::Tarnwell::Visualization
