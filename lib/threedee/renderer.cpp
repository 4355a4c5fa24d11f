/*
 * Builds and runs the scene of the 3D dot plot inside a Qt 3D window. The constructor makes the
 * root entity, an orthographic camera with an orbit controller, a light, three axes with ticks and
 * labels, and a two-sided floor, all under one root. Later slots replace the dot clusters and zone
 * wireframes, which are mapped through the scene mapping set by udpdateAxis. On resize, the
 * clusters and wireframes get the new size in pixels and the frustum is fitted again. Whenever the
 * camera moves, the label transforms are turned to face it.
 */
#include "threedee/renderer.h"

#include "libutils/log.h"
#include "threedee/line.h"
#include "threedee/pointbillboard.h"
#include "threedee/shaderresources.h"

#include <Qt3DCore/QEntity>
#include <Qt3DCore/QTransform>
#include <Qt3DExtras/QCylinderMesh>
#include <Qt3DExtras/QForwardRenderer>
#include <Qt3DExtras/QOrbitCameraController>
#include <Qt3DExtras/QPhongMaterial>
#include <Qt3DExtras/QPlaneMesh>
#include <Qt3DExtras/QText2DEntity>
#include <Qt3DRender/QCamera>
#include <Qt3DRender/QCameraLens>
#include <Qt3DRender/QPointLight>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gsl/assert>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <exception>
#include <optional>
#include <stdexcept>

namespace Korvan::ThreeDee {

namespace {

// Qt 3D's OpenGL renderer deadlocks when its window goes before the render thread has taken the
// lock of its initialisation: the shutdown holds that lock while it waits for the thread, and the
// thread waits for the lock. The thread runs straight from its start into that lock, so once it has
// been seen asleep it holds the lock or is past it, and the shutdown is safe. A busy machine can
// keep the fresh thread off a processor long enough for a window closed at once to meet it.
bool renderThreadsAsleep()
{
    // If the directory cannot be opened, the error leaves the loop empty and the function reports
    // true.
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        // A thread name in comm holds at most 15 characters, so a longer name shows up cut to this
        // prefix.
        if (!std::getline(comm, name) || !name.starts_with("Qt3DRender::Ren"))
            continue;
        std::ifstream statFile(task.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // The state letter follows the last ") ", because the name in parentheses may itself
        // contain ") ". For example, in "123 (name) S 1 ...", end + 2 points at S.
        const auto end = stat.rfind(") ");
        // Any state other than S (sleeping), such as R for running, counts as not asleep. A line
        // too short to hold the state is passed over.
        if (end != std::string::npos && end + 2 < stat.size() && stat[end + 2] != 'S')
            return false;
    }
    // Also true when no render thread exists yet or none could be read.
    return true;
}

void waitForRenderThreadsToSettle()
{
    // Polls every millisecond and gives up after five seconds, so a thread that never sleeps
    // cannot hang the caller.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!renderThreadsAsleep() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}


// These colours are used for the tick marks with their labels, and for the zone wireframes.
const QColor tickColor(165, 165, 165);
const QColor wireframeColor(250, 200, 0);
const QString labelFontFamily = QStringLiteral("arial");

// No exception leaves an event handler: Qt cannot unwind through its event loop.
template <typename Body>
void guarded(const char* what, Body&& body)
{
    // Only std::exception is caught. The name in what is widened one byte per wide character,
    // while the message is decoded as UTF-8.
    try {
        body();
    } catch (const std::exception& e) {
        LibUtils::log(L"3D view, " + std::wstring(what, what + std::strlen(what)) + L": " +
                          QString::fromUtf8(e.what()).toStdWString(),
                      LibUtils::Severity::error);
    }
}

Qt3DExtras::QText2DEntity* makeText(Qt3DCore::QNode* parent, const QString& text, const QColor& color, float height,
                                    float width)
{
    // Height and width give the text box in the entity's own units; buildAxis then scales it down
    // with a transform.
    auto* entity = new Qt3DExtras::QText2DEntity(parent);
    entity->setFont(QFont(labelFontFamily));
    entity->setHeight(height);
    entity->setWidth(width);
    entity->setText(text);
    entity->setColor(color);
    return entity;
}

} // namespace

// Holds everything that differs between the three axes built by buildAxis. The index field picks
// the slot in the three per-axis arrays, whatever the order in which the axes are built.
struct Renderer::AxisStyle
{
    int index; // 0 X, 1 Y, 2 Z
    QColor color;
    QVector3D rodTranslation;
    QVector3D rotationAxis; // null: no rotation
    QString title;
    QVector3D titlePosition;
    // tickDirection must be a single unit axis vector, which buildAxis checks. tickOffset is the
    // vector of the tick mark drawn from each tick position.
    QVector3D tickDirection;
    QVector3D tickOffset;
};

Renderer::Renderer(QScreen* screen)
    : Qt3DExtras::Qt3DWindow(screen)
    , m_root(nullptr)
{
    // This runs before buildAxis, which creates tick Lines that attach the lines shader effect.
    registerShaderResources();
    m_root = new Qt3DCore::QEntity();
    setRootEntity(m_root);
    // The shown background starts as the colour the renderer says it has.
    defaultFrameGraph()->setClearColor(m_backgroundColor);

    // Orthographic, so the visible box comes from the frustum that updateProjection sets, not from
    // a field of view.
    camera()->lens()->setProjectionType(Qt3DRender::QCameraLens::OrthographicProjection);
    resetCameraPosition();
    // Each camera move turns every label to face the camera again.
    connect(camera(), &Qt3DRender::QCamera::positionChanged, this, &Renderer::updateRotationsForHud);

    auto* controller = new Qt3DExtras::QOrbitCameraController(m_root);
    // The negative speeds invert the controller's drag directions.
    controller->setLinearSpeed(-100.0F);
    controller->setLookSpeed(-150.0F);
    controller->setZoomInLimit(0.0F);
    controller->setCamera(camera());

    auto* lightEntity = new Qt3DCore::QEntity(m_root);
    auto* light = new Qt3DRender::QPointLight(lightEntity);
    light->setColor(QColor(QStringLiteral("white")));
    light->setIntensity(0.5F);
    auto* lightTransform = new Qt3DCore::QTransform(lightEntity);
    lightTransform->setTranslation(QVector3D(100.0F, 100.0F, 100.0F));
    lightEntity->addComponent(light);
    lightEntity->addComponent(lightTransform);

    // The cylinder mesh lies along Y, so the Y rod needs no rotation. X turns 90 degrees about Z
    // and Z turns 90 degrees about X. Each rod is centred at 50 on its axis, so it spans the cube
    // from 0 to 100.
    buildAxis({1, QColor(250, 10, 10), {0, 50, 0}, {}, QStringLiteral("Y Axis"), {10, 80, -10}, {0, 1, 0}, {-6, -4, 6}});
    buildAxis({0, QColor(10, 10, 250), {50, 0, 0}, {0, 0, 1}, QStringLiteral("X Axis"), {100, 0, -10}, {1, 0, 0}, {0, 0, -4}});
    buildAxis({2, QColor(10, 250, 10), {0, 0, 50}, {1, 0, 0}, QStringLiteral("Z Axis"), {-10, 0, 100}, {0, 0, 1}, {-4, 0, 0}});
    buildFloor();
}

Renderer::~Renderer()
{
    // Any override cursor left by an unfinished drag is removed before the window goes.
    restoreCursor();
    waitForRenderThreadsToSettle();
    // Qt 3D's window keeps our scene under a root of its own, which it hands to its engine, and
    // with it to the engine's destruction, only when first shown: the scene of a window never shown
    // would outlive it.
    if (!m_shown) {
        // Climbs from m_root to its topmost ancestor and deletes that node, which takes m_root and
        // every entity under it as Qt children.
        Qt3DCore::QNode* top = m_root;
        while (top->parentNode() != nullptr)
            top = top->parentNode();
        delete top;
    }
}

void Renderer::showEvent(QShowEvent* event)
{
    // Tells the destructor that the scene has been handed to the engine, which will destroy it.
    m_shown = true;
    Qt3DExtras::Qt3DWindow::showEvent(event);
}

void Renderer::deliverRenderThreadStartUp()
{
    waitForRenderThreadsToSettle();
    // A null receiver delivers the posted meta-calls of every object, without running an event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

void Renderer::buildAxis(const AxisStyle& style)
{
    auto* material = new Qt3DExtras::QPhongMaterial(m_root);
    material->setAmbient(style.color);
    material->setShininess(0.0F);

    auto* rod = new Qt3DCore::QEntity(m_root);
    // The mesh and transform get no parent here; addComponent makes the rod entity their parent.
    auto* mesh = new Qt3DExtras::QCylinderMesh();
    mesh->setLength(sceneCubeSize);
    // The radius is a tenth of the line width, so 4 pixels give 0.4 scene units. setLineWidth
    // keeps this ratio through m_axisMeshes.
    mesh->setRadius(m_lineWidth / 10.0F);
    mesh->setSlices(6);
    mesh->setRings(2);
    m_axisMeshes.push_back(mesh);
    auto* rodTransform = new Qt3DCore::QTransform();
    rodTransform->setTranslation(style.rodTranslation);
    if (!style.rotationAxis.isNull())
        rodTransform->setRotation(QQuaternion::fromAxisAndAngle(style.rotationAxis, 90.0F));
    rod->addComponent(mesh);
    rod->addComponent(rodTransform);
    rod->addComponent(material);
    m_axisMaterials[static_cast<std::size_t>(style.index)] = material;

    // Builds a rotation whose Z axis points along the camera's position vector, so the text faces
    // the camera. updateRotationsForHud recomputes it on each camera move.
    const QQuaternion facingCamera = QQuaternion::fromDirection(camera()->position(), camera()->upVector());
    auto* title = makeText(m_root, style.title, style.color, 70.0F, 200.0F);
    auto* titleTransform = new Qt3DCore::QTransform();
    titleTransform->setTranslation(style.titlePosition);
    titleTransform->setRotation(facingCamera);
    titleTransform->setScale(0.21F);
    title->addComponent(titleTransform);
    m_labelTransforms.push_back(titleTransform);
    m_axisTitles[static_cast<std::size_t>(style.index)] = title;

    const QVector3D& d = style.tickDirection;
    // Only (1,0,0), (0,1,0) or (0,0,1) pass: each component must be 0 or 1, and they must sum to
    // exactly 1.
    const bool unitAxis = (d.x() == 0.0F || d.x() == 1.0F) && (d.y() == 0.0F || d.y() == 1.0F) &&
                          (d.z() == 0.0F || d.z() == 1.0F) && d.x() + d.y() + d.z() == 1.0F;
    Expects(unitAxis);
    auto& labels = m_tickLabels[static_cast<std::size_t>(style.index)];
    for (int i = 0; i < ticksPerAxis; ++i) {
        // Ticks are spaced evenly from 0 to sceneCubeSize. For example, 11 ticks on a 100-unit
        // cube put tick i at 10 times i.
        const QVector3D position = d * (static_cast<float>(i) * sceneCubeSize / (ticksPerAxis - 1));
        // Each tick mark is one pixel thick and runs from the tick position along tickOffset.
        m_tickMarks.push_back(new Line(position, position + style.tickOffset, tickColor, 1.0F, m_root, windowSizeF()));
        // The label starts as a placeholder; udpdateAxis sets its text by its position in this
        // list.
        auto* label = makeText(m_root, QStringLiteral("."), tickColor, 30.0F, 90.0F);
        auto* labelTransform = new Qt3DCore::QTransform();
        // Places the label at 1.4 times the tick offset, beyond the end of the tick mark.
        labelTransform->setTranslation(position + 1.4F * style.tickOffset);
        labelTransform->setRotation(facingCamera);
        labelTransform->setScale(0.2F);
        label->addComponent(labelTransform);
        m_labelTransforms.push_back(labelTransform);
        labels.push_back(label);
    }
}

void Renderer::buildFloor()
{
    auto* material = new Qt3DExtras::QPhongMaterial(m_root);
    material->setAmbient(QColor(220, 220, 220));
    material->setShininess(0.0F);
    // One 1 by 1 mesh and one material are shared by both faces, and each face's transform scales
    // them to the cube.
    auto* mesh = new Qt3DExtras::QPlaneMesh(m_root);
    mesh->setWidth(1.0F);
    mesh->setHeight(1.0F);
    mesh->setMirrored(true);

    // Two faces back to back, so that the floor shows from below as well.
    for (int side = 0; side < 2; ++side) {
        auto* floor = new Qt3DCore::QEntity(m_root);
        auto* transform = new Qt3DCore::QTransform();
        transform->setScale3D(QVector3D(sceneCubeSize, 1.0F, sceneCubeSize));
        // The second face sits one unit below the first and is turned 180 degrees about X, so its
        // visible side faces down. Both faces are centred at 50, 50 under the cube.
        transform->setTranslation(QVector3D(50.0F, side == 0 ? 0.0F : -1.0F, 50.0F));
        if (side == 1)
            transform->setRotation(QQuaternion::fromAxisAndAngle(QVector3D(1, 0, 0), 180.0F));
        floor->addComponent(mesh);
        floor->addComponent(material);
        floor->addComponent(transform);
    }
}

Qt3DExtras::QText2DEntity* Renderer::axisTitle(int axis) const
{
    Expects(axis >= 0 && axis < 3);
    return m_axisTitles[static_cast<std::size_t>(axis)];
}

const std::vector<Qt3DExtras::QText2DEntity*>& Renderer::tickLabels(int axis) const
{
    Expects(axis >= 0 && axis < 3);
    return m_tickLabels[static_cast<std::size_t>(axis)];
}

Qt3DExtras::QPhongMaterial* Renderer::axisMaterial(int axis) const
{
    Expects(axis >= 0 && axis < 3);
    return m_axisMaterials[static_cast<std::size_t>(axis)];
}

bool Renderer::isBackgroundWhite() const
{
    // Only pure white counts as white, so any other colour toggles to white.
    return m_backgroundColor == QColor(Qt::white);
}

void Renderer::toggleBackgroundColor()
{
    m_backgroundColor = isBackgroundWhite() ? QColor(Qt::black) : QColor(Qt::white);
    defaultFrameGraph()->setClearColor(m_backgroundColor);
    // A hidden view is not shown for a colour change: it would appear outside its page.
    if (isVisible())
        requestUpdate();
}

void Renderer::applyCameraView(const CameraView& view, const Frustum& frustum)
{
    // The frustum is stored first, so updateProjection fits the new one to the window.
    m_frustum = frustum;
    updateProjection();
    camera()->setPosition(view.position);
    camera()->setViewCenter(view.viewCenter);
    camera()->setUpVector(view.upVector);
    // The labels are turned directly here to face the new camera position.
    updateRotationsForHud(view.position);
}

void Renderer::resetCameraPosition()
{
    applyCameraView(defaultCameraView(), defaultFrustum());
}

void Renderer::setCameraFaceYX()
{
    applyCameraView(faceYXView(), faceFrustum());
}

void Renderer::setCameraFaceYZ()
{
    applyCameraView(faceYZView(), faceFrustum());
}

void Renderer::setCameraFaceXZ()
{
    applyCameraView(faceXZView(), faceFrustum());
}

void Renderer::setPointSize(float size)
{
    // The size is stored for clusters made later and applied at once to every existing one.
    m_pointSize = size;
    for (PointBillBoard* cluster : m_clusters)
        cluster->setBillboardSize(size);
}

void Renderer::setLineWidth(float thickness)
{
    // Only the axis rods change now. Wireframes already drawn keep their thickness, and addVolumes
    // uses m_lineWidth for the ones it builds later.
    m_lineWidth = thickness;
    for (Qt3DExtras::QCylinderMesh* mesh : m_axisMeshes)
        mesh->setRadius(thickness / 10.0F);
}

void Renderer::udpdateAxis(const QList<LibLumetQt::AxisParameter>& xyz_axis_param)
{
    Expects(xyz_axis_param.size() >= 3);
    m_axes = xyz_axis_param;
    // The data-to-scene mapping is recomputed first, because the tick texts below and any later
    // clusters and wireframes use it.
    m_mapping = sceneMappingOf(m_axes);
    static const std::array<QString, 3> suffixes{QStringLiteral(" (x)"), QStringLiteral(" (y)"), QStringLiteral(" (z)")};
    for (int axis = 0; axis < 3; ++axis) {
        const auto index = static_cast<std::size_t>(axis);
        m_axisTitles[index]->setText(m_axes[axis].label + suffixes[index]);
        // Yields one text per tick from the axis scale and offset; the loop reads ticksPerAxis
        // entries from it.
        const QStringList texts = ThreeDee::tickLabels(m_mapping.scale[axis], m_mapping.offset[axis]);
        for (int k = 0; k < ticksPerAxis; ++k)
            m_tickLabels[index][static_cast<std::size_t>(k)]->setText(texts[k]);
    }
}

void Renderer::udpdateAxisColors(const QList<QColor>& xyz_colors)
{
    Expects(xyz_colors.size() == 3);
    for (int axis = 0; axis < 3; ++axis) {
        const auto index = static_cast<std::size_t>(axis);
        m_axisTitles[index]->setColor(xyz_colors[axis]);
        m_axisMaterials[index]->setAmbient(xyz_colors[axis]);
    }
}

void Renderer::addCluster(const std::vector<QVector3D>& droplets, const QColor& color)
{
    // Points are mapped with the current axes and filtered to the cube before the billboard is
    // built. Clusters made before a later udpdateAxis keep their old mapping.
    m_clusters.push_back(
        new PointBillBoard(visibleScenePoints(droplets, m_mapping), color, m_pointSize, m_root, windowSizeF()));
}

void Renderer::clearClusters()
{
    // deleteLater destroys the entities from the event loop, after the current event; the list
    // itself is emptied at once.
    for (PointBillBoard* cluster : m_clusters)
        cluster->deleteLater();
    m_clusters.clear();
}

void Renderer::addVolumes(std::vector<LibLumetQt::Zoning::ZoneShapePtr> volumes)
{
    for (Line* line : m_volumeLines)
        line->deleteLater();
    m_volumeLines.clear();
    // Empty input only clears, so the axes are needed only when there are shapes.
    if (volumes.empty())
        return;
    Expects(m_axes.size() >= 3);

    // Holds the channel ids of the X, Y and Z axes, in that order, for shapeVolume.
    const std::array<std::uint64_t, 3> channels{m_axes[0].channelId, m_axes[1].channelId, m_axes[2].channelId};
    for (const auto& shape : volumes) {
        if (!shape)
            continue;
        std::optional<LibLumetQt::Zoning::ZoneVolume> outline;
        try {
            outline = LibLumetQt::Zoning::shapeVolume(*shape, channels[0], channels[1], channels[2]);
        } catch (const std::out_of_range&) {
            // A threshold box without one of the shown channels has no place in this view.
            continue;
        }
        // An empty result means the shape has no volume on these channels, so it is skipped.
        if (!outline)
            continue;
        // Each edge of the outline becomes one Line in scene coordinates, drawn at the current
        // line width.
        for (const Segment& edge : wireframeEdges(*outline, channels, m_mapping))
            m_volumeLines.push_back(new Line(edge.start, edge.end, wireframeColor, m_lineWidth, m_root, windowSizeF()));
    }
}

QImage Renderer::renderAsImage()
{
    return {};
}

void Renderer::updateRotationsForHud(const QVector3D& /*position*/)
{
    // The position argument is ignored; the camera's current position and up vector are read
    // instead.
    const QQuaternion facingCamera = QQuaternion::fromDirection(camera()->position(), camera()->upVector());
    for (Qt3DCore::QTransform* transform : m_labelTransforms)
        transform->setRotation(facingCamera);
}

QSizeF Renderer::windowSizeF() const
{
    // QWindow::size is in device-independent pixels.
    return QSizeF(size());
}

void Renderer::updateProjection()
{
    // The fit starts from the stored frustum each time, and m_frustum itself is left unchanged, so
    // repeated resizes do not compound.
    const Frustum fitted = fittedToWindow(m_frustum, size());
    camera()->lens()->setOrthographicProjection(fitted.left, fitted.right, fitted.bottom, fitted.top,
                                                fitted.nearPlane, fitted.farPlane);
}

void Renderer::restoreCursor()
{
    if (m_cursorOverridden) {
        QGuiApplication::restoreOverrideCursor();
        m_cursorOverridden = false;
    }
}

void Renderer::resizeEvent(QResizeEvent* event)
{
    // The base handler runs outside guarded; only this class's own updates are protected.
    Qt3DExtras::Qt3DWindow::resizeEvent(event);
    guarded("resize", [this] {
        const QSizeF windowSize = windowSizeF();
        for (PointBillBoard* cluster : m_clusters)
            cluster->setWindowSize(windowSize);
        for (Line* line : m_volumeLines)
            line->setWindowSize(windowSize);
        updateProjection();
    });
}

void Renderer::mousePressEvent(QMouseEvent* event)
{
    Qt3DExtras::Qt3DWindow::mousePressEvent(event);
    guarded("mouse press", [this, event] {
        // Emitted for every button. Buttons other than left and right then return without changing
        // the cursor.
        emit notifyClick(event);
        Qt::CursorShape shape;
        if (event->button() == Qt::LeftButton)
            shape = Qt::SizeAllCursor;
        else if (event->button() == Qt::RightButton)
            shape = Qt::ClosedHandCursor;
        else
            return;
        // One override cursor per drag, taken off by the release, so the application's cursor
        // stack stays as the press found it.
        if (m_cursorOverridden) {
            // A second button pressed during a drag changes the cursor already pushed instead of
            // pushing another one.
            QGuiApplication::changeOverrideCursor(QCursor(shape));
        } else {
            QGuiApplication::setOverrideCursor(QCursor(shape));
            m_cursorOverridden = true;
        }
    });
}

void Renderer::mouseReleaseEvent(QMouseEvent* event)
{
    Qt3DExtras::Qt3DWindow::mouseReleaseEvent(event);
    // buttons() lists the buttons still held after this release, so the cursor comes off only when
    // the last one is let go.
    if (event->buttons() == Qt::NoButton)
        restoreCursor();
}

void Renderer::mouseDoubleClickEvent(QMouseEvent* event)
{
    Qt3DExtras::Qt3DWindow::mouseDoubleClickEvent(event);
    // A double click returns to the default view and frustum.
    guarded("double click", [this] { resetCameraPosition(); });
}

void Renderer::wheelEvent(QWheelEvent* event)
{
    Qt3DExtras::Qt3DWindow::wheelEvent(event);
    guarded("wheel", [this, event] {
        // angleDelta().y() is in eighths of a degree, 120 for one standard notch. wheelZoomed
        // turns it into the new stored frustum.
        m_frustum = wheelZoomed(m_frustum, event->angleDelta().y());
        updateProjection();
    });
}

} // namespace Korvan::ThreeDee
