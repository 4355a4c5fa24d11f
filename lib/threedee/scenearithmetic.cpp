/*
 * Turns axis ranges and zone volumes into geometry in a 100-unit scene cube without any graphics
 * object. roundedAxisBounds widens each range to whole steps, and sceneMappingOf derives each
 * axis' scale and offset from those bounds. tickLabels inverts that mapping, while
 * visibleScenePoints and wireframeEdges apply it. The frustum, camera and buffer functions are
 * standalone presets and conversions.
 */
#include "threedee/scenearithmetic.h"

#include <gsl/assert>


#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

namespace Korvan::ThreeDee {

namespace {

// Step the bounds round to, and the width given to a range that collapses after rounding.
constexpr std::uint64_t boundStep = 100;

// The axis (0, 1 or 2) showing the channel, skipping one already taken.
std::optional<int> axisOfChannel(const std::array<std::uint64_t, 3>& axisChannels, std::uint64_t channel, int taken)
{
    // First match in order 0, 1, 2; a taken value of -1 excludes no axis.
    for (int axis = 0; axis < 3; ++axis) {
        if (axis != taken && axisChannels[static_cast<std::size_t>(axis)] == channel)
            return axis;
    }
    return std::nullopt;
}

float clampedToCube(float value)
{
    return std::clamp(value, 0.0F, sceneCubeSize);
}

} // namespace

AxisBounds roundedAxisBounds(std::uint64_t min, std::uint64_t max)
{
    // Example: min 1234 and max 5678 give lower 1200 and upper 5600, which is below max and so
    // becomes 5700. Min = max = 500 gives 500 and 600.
    const std::uint64_t lower = min / boundStep * boundStep;
    std::uint64_t upper = max / boundStep * boundStep;
    if (upper < max)
        upper += boundStep;
    if (upper <= lower)
        upper = lower + boundStep;
    return {lower, upper};
}

SceneMapping sceneMappingOf(const QList<LibLumetQt::AxisParameter>& axes)
{
    Expects(axes.size() >= 3);
    SceneMapping mapping;
    for (int i = 0; i < 3; ++i) {
        const AxisBounds bounds = roundedAxisBounds(axes[i].min, axes[i].max);
        // Lower lands on 0 and upper on 100. Example: bounds 1200..5700 give scale 100/4500 ≈
        // 0.0222 and offset 100 - 126.67 = -26.67, so data 1200 maps to 0.
        const double scale = static_cast<double>(sceneCubeSize) / static_cast<double>(bounds.upper - bounds.lower);
        const double offset = static_cast<double>(sceneCubeSize) - scale * static_cast<double>(bounds.upper);
        mapping.scale[i] = static_cast<float>(scale);
        mapping.offset[i] = static_cast<float>(offset);
    }
    return mapping;
}

QStringList tickLabels(float scale, float offset)
{
    QStringList labels;
    for (int k = 0; k < ticksPerAxis; ++k) {
        // Six ticks sit at scene positions 0, 20, …, 100. With the mapping above, position 0
        // inverts back to 1200. The absolute value drops any sign from the label.
        const double position = k * static_cast<double>(sceneCubeSize) / (ticksPerAxis - 1);
        const double value = (position - static_cast<double>(offset)) / static_cast<double>(scale);
        labels << QString::number(std::abs(value), 'g', 6);
    }
    return labels;
}

bool insideCube(const QVector3D& scenePoint)
{
    for (int i = 0; i < 3; ++i) {
        const float c = scenePoint[i];
        // Negated so that a NaN coordinate counts as outside; 100 itself is outside too.
        if (!(c >= 0.0F && c < sceneCubeSize))
            return false;
    }
    return true;
}

QVector<QVector3D> visibleScenePoints(const std::vector<QVector3D>& dataPoints, const SceneMapping& mapping)
{
    QVector<QVector3D> kept;
    kept.reserve(static_cast<int>(dataPoints.size()));
    for (const QVector3D& point : dataPoints) {
        const QVector3D scenePoint = mapping.toScene(point);
        if (insideCube(scenePoint))
            kept.push_back(scenePoint);
    }
    return kept;
}

std::vector<Segment> wireframeEdges(const LibLumetQt::Zoning::ZoneVolume& volume,
                                    const std::array<std::uint64_t, 3>& axisChannels, const SceneMapping& mapping)
{
    const auto firstAxis = axisOfChannel(axisChannels, volume.xChannel, -1);
    if (!firstAxis)
        return {};
    const auto secondAxis = axisOfChannel(axisChannels, volume.yChannel, *firstAxis);
    if (!secondAxis)
        return {};
    // The axis indices sum to 3, so this is the axis the base does not use; axes 2 and 0 leave 1.
    const int remainingAxis = 3 - *firstAxis - *secondAxis;

    QPolygonF base = volume.base;
    // Qt closes a rectangle's polygon by repeating its first corner; the closing edge is drawn anyway.
    if (base.size() > 1 && base.front() == base.back())
        base.removeLast();
    if (base.isEmpty())
        return {};

    const auto lift = [&](const QPointF& vertex, std::uint64_t third) {
        QVector3D data;
        data[*firstAxis] = static_cast<float>(vertex.x());
        data[*secondAxis] = static_cast<float>(vertex.y());
        data[remainingAxis] = static_cast<float>(third);
        const QVector3D scenePoint = mapping.toScene(data);
        // Clamped into [0, 100] so that parts of the prism beyond the cube lie flat on its faces.
        return QVector3D(clampedToCube(scenePoint.x()), clampedToCube(scenePoint.y()), clampedToCube(scenePoint.z()));
    };

    std::vector<Segment> edges;
    edges.reserve(static_cast<std::size_t>(base.size()) * 3);
    // For each base edge: its copy at the lower end, its copy at the upper end, and the vertical
    // at its end vertex. Each vertex ends exactly one edge, so each gets one vertical.
    const auto addVertexEdges = [&](const QPointF& from, const QPointF& to) {
        edges.push_back({lift(from, volume.lower), lift(to, volume.lower)});
        edges.push_back({lift(from, volume.upper), lift(to, volume.upper)});
        edges.push_back({lift(to, volume.lower), lift(to, volume.upper)});
    };
    // The closing edge comes first and the loop adds the rest, so four distinct rectangle corners
    // give 12 segments.
    addVertexEdges(base.back(), base.front());
    for (int i = 1; i < base.size(); ++i)
        addVertexEdges(base[i - 1], base[i]);
    return edges;
}

Frustum defaultFrustum()
{
    return {-100.0F, 100.0F, -100.0F, 100.0F, 0.1F, 10000.0F};
}

Frustum faceFrustum()
{
    return {-70.0F, 70.0F, -70.0F, 70.0F, 0.1F, 10000.0F};
}

Frustum wheelZoomed(const Frustum& frustum, int angleDeltaY)
{
    // A delta of zero counts as backward and zooms out.
    const float factor = angleDeltaY > 0 ? 0.75F : 1.5F;
    Frustum zoomed = frustum;
    zoomed.left *= factor;
    zoomed.right *= factor;
    zoomed.bottom *= factor;
    zoomed.top *= factor;
    return zoomed;
}

Frustum fittedToWindow(const Frustum& frustum, const QSize& windowSize)
{
    Frustum fitted = frustum;
    if (windowSize.width() <= 0 || windowSize.height() <= 0)
        return fitted;
    // Example: 800 × 400 gives aspect 2 and widens the sides from ±100 to ±200; 400 × 800 gives
    // 0.5 and widens bottom/top to ±200.
    const float aspect = static_cast<float>(windowSize.width()) / static_cast<float>(windowSize.height());
    if (aspect > 1.0F) {
        fitted.left *= aspect;
        fitted.right *= aspect;
    } else if (aspect < 1.0F) {
        fitted.bottom /= aspect;
        fitted.top /= aspect;
    }
    return fitted;
}

CameraView defaultCameraView()
{
    return {{150.0F, 150.0F, 150.0F}, {0.0F, 0.0F, 0.0F}, {0.0F, 1.0F, 0.0F}};
}

CameraView faceYXView()
{
    return {{50.0F, 50.0F, 100.0F}, {50.0F, 50.0F, 0.0F}, {0.0F, 1.0F, 0.0F}};
}

CameraView faceYZView()
{
    return {{-100.0F, 50.0F, 50.0F}, {0.0F, 50.0F, 50.0F}, {0.0F, 1.0F, 0.0F}};
}

CameraView faceXZView()
{
    return {{50.0F, 100.0F, 50.0F}, {50.0F, 0.0F, 50.0F}, {1.0F, 0.0F, 0.0F}};
}

QByteArray packedVertices(const QVector<QVector3D>& positions)
{
    // Three floats per position, so 2 positions give 24 bytes; the loop below overwrites every one
    // of them.
    QByteArray bytes(positions.size() * 3 * static_cast<int>(sizeof(float)), Qt::Uninitialized);
    auto* out = reinterpret_cast<float*>(bytes.data());
    for (const QVector3D& p : positions) {
        *out++ = p.x();
        *out++ = p.y();
        *out++ = p.z();
    }
    return bytes;
}

QByteArray packedIndices(const QVector<std::uint32_t>& indices)
{
    QByteArray bytes(indices.size() * static_cast<int>(sizeof(std::uint32_t)), Qt::Uninitialized);
    // An empty list yields an empty array and no copy.
    if (!indices.isEmpty())
        std::memcpy(bytes.data(), indices.constData(), static_cast<std::size_t>(bytes.size()));
    return bytes;
}

} // namespace Korvan::ThreeDee
