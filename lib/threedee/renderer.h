#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/zoning/zoneshape.h"
#include "threedee/scenearithmetic.h"

#include <Qt3DExtras/Qt3DWindow>

#include <QColor>
#include <QImage>
#include <QList>
#include <QMouseEvent>
#include <QVector3D>

#include <array>
#include <vector>

namespace Qt3DCore {
class QEntity;
class QTransform;
} // namespace Qt3DCore
namespace Qt3DExtras {
class QCylinderMesh;
class QPhongMaterial;
class QText2DEntity;
} // namespace Qt3DExtras

namespace Korvan::ThreeDee {

class Line;
class PointBillBoard;

// The window of the 3D dot plot: droplets as coloured dots in a cube of 100 scene units spanned by
// three fluorescence channels, with axis rods, ticks and labels, a floor, and the wireframes of the
// selected zones, seen through an orthographic camera that the user turns with the mouse and zooms
// with the wheel. A native window: widgets embed it with QWidget::createWindowContainer.
class Renderer : public Qt3DExtras::Qt3DWindow
{
    Q_OBJECT

public:
    explicit Renderer(QScreen* screen = nullptr);
    ~Renderer() override;

    // Qt 3D's render thread, once started, posts a call to the GUI thread that uses the internal
    // renderer of its window; Qt 3D frees that renderer with the window but leaves the call queued,
    // so a window that goes before the event loop has delivered it leaves a call into freed memory.
    // The application's event loop runs long before a window goes; code that makes and drops windows
    // without running one (tests) calls this first: it waits for the render threads to start and
    // delivers the queued calls.
    static void deliverRenderThreadStartUp();

    // Replaces the zone wireframes; the shapes are freed once drawn. A shape whose zone does not
    // lie on two of the three axis channels draws nothing. Contract: with shapes, the axes are set.
    void addVolumes(std::vector<LibLumetQt::Zoning::ZoneShapePtr> volumes);

    // What the scene shows, for the plot and for tests.
    const SceneMapping& sceneMapping() const { return m_mapping; }
    const Frustum& frustum() const { return m_frustum; }
    const std::vector<PointBillBoard*>& clusters() const { return m_clusters; }
    const std::vector<Line*>& volumeLines() const { return m_volumeLines; }
    const std::vector<Qt3DExtras::QCylinderMesh*>& axisMeshes() const { return m_axisMeshes; }
    // Axis 0 is X, 1 is Y, 2 is Z.
    Qt3DExtras::QText2DEntity* axisTitle(int axis) const;
    const std::vector<Qt3DExtras::QText2DEntity*>& tickLabels(int axis) const;
    Qt3DExtras::QPhongMaterial* axisMaterial(int axis) const;
    const std::vector<Line*>& tickMarks() const { return m_tickMarks; }
    QColor backgroundColor() const { return m_backgroundColor; }
    Qt3DCore::QEntity* rootEntity() const { return m_root; }

signals:
    // Every mouse press in the window, before the camera reacts to it.
    void notifyClick(QMouseEvent* event);

public slots:
    bool isBackgroundWhite() const;
    void toggleBackgroundColor();
    void resetCameraPosition();
    void setCameraFaceYX();
    void setCameraFaceYZ();
    void setCameraFaceXZ();
    void setPointSize(float size);
    // Thickness in pixels of later zone wireframes; a tenth of it is the radius of the axis rods.
    void setLineWidth(float thickness);
    float getPointSize() const { return m_pointSize; }
    float getLineWidth() const { return m_lineWidth; }
    // Entries 0, 1 and 2 become the X, Y and Z axes. Contract: at least three entries.
    void udpdateAxis(const QList<Korvan::LibLumetQt::AxisParameter>& xyz_axis_param);
    // Contract: exactly three colours, for X, Y and Z.
    void udpdateAxisColors(const QList<QColor>& xyz_colors);
    // One cluster of dots; points outside the cube are left out.
    void addCluster(const std::vector<QVector3D>& droplets, const QColor& color);
    void clearClusters();
    // A GL window cannot paint itself into an image: always null; the plot grabs the screen.
    QImage renderAsImage();

private slots:
    void updateRotationsForHud(const QVector3D& position);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct AxisStyle;

    void buildAxis(const AxisStyle& style);
    void buildFloor();
    void applyCameraView(const CameraView& view, const Frustum& frustum);
    void updateProjection();
    QSizeF windowSizeF() const;
    void restoreCursor();

    QColor m_backgroundColor{Qt::white};
    QList<LibLumetQt::AxisParameter> m_axes;
    float m_lineWidth = 4.0F;
    float m_pointSize = 3.0F;
    SceneMapping m_mapping;
    Qt3DCore::QEntity* m_root;
    std::vector<Qt3DCore::QTransform*> m_labelTransforms;
    std::vector<PointBillBoard*> m_clusters;
    std::vector<Qt3DExtras::QCylinderMesh*> m_axisMeshes;
    std::vector<Line*> m_volumeLines;
    std::vector<Line*> m_tickMarks;
    std::array<Qt3DExtras::QText2DEntity*, 3> m_axisTitles{};
    std::array<Qt3DExtras::QPhongMaterial*, 3> m_axisMaterials{};
    std::array<std::vector<Qt3DExtras::QText2DEntity*>, 3> m_tickLabels;
    Frustum m_frustum;
    // A press pushed an override cursor that the release takes off again.
    bool m_cursorOverridden = false;
    bool m_shown = false;
};

} // namespace Korvan::ThreeDee
