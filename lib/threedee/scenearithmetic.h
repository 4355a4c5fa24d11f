#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/zoning/zoneshape.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QVector>
#include <QVector3D>

#include <array>
#include <cstdint>
#include <vector>

// The arithmetic of the 3D scene, kept apart from the scene graph so that it is checked without a
// graphics context: axis bounds and tick texts, the mapping of data into the cube, clipping, zone
// wireframes, the camera's frustum and views, and the byte layout of the uploaded buffers.
namespace Korvan::ThreeDee {

// The scene is a cube of this many units with its corner at the origin.
inline constexpr float sceneCubeSize = 100.0F;
// Tick marks (and value labels) along each axis, both ends included.
inline constexpr int ticksPerAxis = 6;

// An axis' data range rounded outward to whole hundreds.
struct AxisBounds
{
    std::uint64_t lower = 0;
    std::uint64_t upper = 0;
    friend bool operator==(const AxisBounds&, const AxisBounds&) = default;
};

// Lower rounded down and upper rounded up to hundreds. Bounds that meet or cross after rounding
// (single-valued data, a minimum above the maximum) give a range of 100 above the lower bound, so
// the mapping never divides by zero.
AxisBounds roundedAxisBounds(std::uint64_t min, std::uint64_t max);

// Data to scene coordinates, axis by axis: scene = data * scale + offset.
struct SceneMapping
{
    QVector3D scale{1.0F, 1.0F, 1.0F};
    QVector3D offset{0.0F, 0.0F, 0.0F};

    QVector3D toScene(const QVector3D& data) const { return data * scale + offset; }
};

// The mapping that puts each axis' rounded lower bound on 0 and its upper bound on 100. Contract:
// at least three axes (X, Y, Z are entries 0, 1 and 2).
SceneMapping sceneMappingOf(const QList<LibLumetQt::AxisParameter>& axes);

// The six value labels of one axis, from its lower to its upper bound: the absolute data value at
// each tick, printed with six significant digits.
QStringList tickLabels(float scale, float offset);

// Whether a scene point lies in the drawn cube: every coordinate in [0, 100).
bool insideCube(const QVector3D& scenePoint);

// The data points that land inside the cube, mapped to scene coordinates, in input order.
QVector<QVector3D> visibleScenePoints(const std::vector<QVector3D>& dataPoints, const SceneMapping& mapping);

// One straight edge of a zone's wireframe, in scene coordinates.
struct Segment
{
    QVector3D start;
    QVector3D end;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// The edges of a zone's prism: its base polygon at the lower and at the upper end of the remaining
// axis, and a vertical edge at every vertex, clamped into the cube. A polygon that repeats its first
// vertex at the end is closed once, not twice: a box gives 12 edges. Empty when the prism's two
// channels are not on two different axes.
std::vector<Segment> wireframeEdges(const LibLumetQt::Zoning::ZoneVolume& volume,
                                    const std::array<std::uint64_t, 3>& axisChannels, const SceneMapping& mapping);

// The orthographic camera's view volume.
struct Frustum
{
    float left = 0.0F;
    float right = 0.0F;
    float bottom = 0.0F;
    float top = 0.0F;
    float nearPlane = 0.0F;
    float farPlane = 0.0F;
    friend bool operator==(const Frustum&, const Frustum&) = default;
};

Frustum defaultFrustum();
// The tighter frustum of the views square onto one face of the cube.
Frustum faceFrustum();
// One wheel step: a forward step (positive delta) zooms in by 0.75, any other by 1.5.
Frustum wheelZoomed(const Frustum& frustum, int angleDeltaY);
// The frustum widened along the window's longer side so that the cube keeps its proportions. An
// empty window (minimised) keeps the frustum as it is.
Frustum fittedToWindow(const Frustum& frustum, const QSize& windowSize);

struct CameraView
{
    QVector3D position;
    QVector3D viewCenter;
    QVector3D upVector;
    friend bool operator==(const CameraView&, const CameraView&) = default;
};

CameraView defaultCameraView();
CameraView faceYXView();
CameraView faceYZView();
CameraView faceXZView();

// Buffer layouts of the custom geometries: three packed 32-bit floats a vertex, 32-bit indices.
QByteArray packedVertices(const QVector<QVector3D>& positions);
QByteArray packedIndices(const QVector<std::uint32_t>& indices);

} // namespace Korvan::ThreeDee
