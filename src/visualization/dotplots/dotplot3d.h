#pragma once

#include "visualization/dotplots/abstractplot.h"
#include "visualization/savableasimage.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QImage>
#include <QList>
#include <QWidget>

#include <array>
#include <cstddef>

namespace Korvan::ThreeDee {
class Renderer;
}
namespace Korvan::Gui::ActionState {
class ActionStateHoverlayFilter;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The droplets of the selected chambers as dots in the space of three fluorescence channels, one
// channel per axis, sorted into colour classes by their threshold zone, and the selected zones as
// wireframes. It embeds the 3D window and follows the redraw protocol of the other plots: a
// change makes it dirty, and it redraws at once when on screen or else when next shown.
class Dotplot3d : public QWidget, public AbstractPlot, public SavableAsImage<Dotplot3d>
{
    Q_OBJECT

public:
    // Contract: a parent and a data set.
    Dotplot3d(QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet);
    ~Dotplot3d() override;

    // Whether the 3D window is on screen.
    bool isVisible() const override;
    // Skipped while a writer holds the data set or a selected chamber is gone; a failure (a
    // droplet without an axis channel) is logged and leaves the plot empty and dirty.
    void redraw() override;
    QString fileNamePrefix() const override { return QStringLiteral("Dotplot3d"); }

    // X, Y and Z; the page sets them without redrawing.
    const std::array<LibLumetQt::AxisParameter, 3>& axes() const { return m_axes; }
    void setAxes(const std::array<LibLumetQt::AxisParameter, 3>& axes) { m_axes = axes; }
    const LibLumet::ZoneContainer_t& selectedZones() const { return m_selectedZones; }
    ThreeDee::Renderer* renderer() const { return m_renderer; }
    QWidget* windowContainer() const { return m_container; }

    Q_INVOKABLE QString getAxisLabel(int index) const;

signals:
    void boundsChanged(size_t x_min, size_t x_max, size_t y_min, size_t y_max, size_t z_min, size_t z_max);

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> chamber_indexes,
                                   QList<Korvan::LibLumetQt::ExperimentMvc::RowId> row_indexes);
    // Labels and names of the plot's channels from the list; the bounds stay the plot's own.
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void refreshAxis();
    // The axis takes that channel with its data range; a channel the data set does not have
    // changes nothing.
    void newXChannel(size_t channel_id);
    void newYChannel(size_t channel_id);
    void newZChannel(size_t channel_id);
    // A negative bound is refused (logged).
    void newXMin(int bound);
    void newYMin(int bound);
    void newZMin(int bound);
    void newXMax(int bound);
    void newYMax(int bound);
    void newZMax(int bound);
    void selectZones(Korvan::LibLumet::ZoneContainer_t zones);

    float getPointSize() const;
    float getLineWidth() const;
    void setPointSize(float size);
    void setLineWidth(float thickness);
    bool isBackgroundWhite() const;
    void toggleBackgroundColor();
    void resetCamera();
    void setCameraFaceYX();
    void setCameraFaceYZ();
    void setCameraFaceXZ();

    // The window as shown on screen; null where the platform cannot grab it (offscreen).
    QImage renderAsImage();
    void copyToClipboard();
    void saveAsImage();
    void displayHelpPopup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void newChannel(std::size_t axis, std::size_t channel);
    void newBound(std::size_t axis, bool upper, int bound);
    void axisChanged();
    void extractDataToDisplay(const std::vector<LibLumet::Index>& chambers);
    void updateVolumes();
    QList<LibLumetQt::AxisParameter> axisList() const;
    void onRendererClick();

    std::array<LibLumetQt::AxisParameter, 3> m_axes;
    LibLumet::ZoneContainer_t m_selectedZones;
    ThreeDee::Renderer* m_renderer;
    QWidget* m_container;
    ActionState::ActionStateHoverlayFilter* m_hoverFilter;
};

} // namespace Korvan::Gui::Visualization::Dotplots
