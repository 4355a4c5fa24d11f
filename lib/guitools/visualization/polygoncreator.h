#pragma once

#include <QPointF>

namespace Korvan::LumetGui::Tarnwell::Visualization {

// The gesture behind every polygon drawn with the mouse: Ctrl + click places vertices, a plain
// click places the last one and closes the polygon (three vertices at least), cancelling drops
// it. Subclasses keep the geometry and answer through the hooks; after each step the driver
// checks that they kept the contract and stops the program when they did not (a programming
// error, never a user error).
class PolygonCreator
{
public:
    PolygonCreator() = default;
    PolygonCreator(const PolygonCreator&) = delete;
    PolygonCreator& operator=(const PolygonCreator&) = delete;
    virtual ~PolygonCreator() = default;

    // One click of the gesture: `extend` while Ctrl is held, `quick` while Shift is. True when the
    // click belonged to the polygon gesture.
    bool onMousePress(QPointF point, bool extend, bool quick);
    void onMouseMove(QPointF point);
    // Contract: a polygon is in progress (callers test isCreatingPolygon first).
    void cancelPolygonCreation();

    virtual bool isCreatingPolygon() const = 0;

protected:
    virtual void addFloatingVertex(QPointF point) = 0;
    virtual void commitPolygon() = 0;
    virtual void placeFloatingVertex(QPointF point) = 0;
    virtual void moveFloatingVertex(QPointF point) = 0;
    virtual void discardPolygon() = 0;
    virtual void onClickWithoutPolygon(QPointF point) = 0;
    virtual bool hasTooFewVertices() const = 0;
    virtual void createQuickPolygon(QPointF point) = 0;
};

} // namespace Korvan::LumetGui::Tarnwell::Visualization
