#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::Gui::Visualization::Dotplots {
class Dotplot3d;
}

namespace Korvan::Gui {

class TogglableButton;

// The 3D dot-plot page: one 3D dot plot filling the page and a column of buttons beside it for
// the camera views, the background colour and a settings pop-up in which the user picks each
// axis' channel and bounds, the line width and the point size. The pages that host it forward the
// data set's chamber selection, axis, zone and channel-configuration signals to its slots.
class Dotplot3dWidget : public QWidget
{
    Q_OBJECT

public:
    // Contract: a data set and a parent.
    Dotplot3dWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);

    Visualization::Dotplots::Dotplot3d* plot() const { return m_plot; }
    TogglableButton* backgroundButton() const { return m_backgroundButton; }
    // The content of the settings pop-up, every control wired to the plot; a child of this page.
    QWidget* makeSettingsWidget();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> chamber_indexes,
                                   QList<Korvan::LibLumetQt::ExperimentMvc::RowId> row_indexes);
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void selectZones(Korvan::LibLumet::ZoneContainer_t zones);
    // The plot's axes become the first three channels. With fewer the view stays as it is.
    void processNewChannelConfiguration(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onSettingsButtonClicked();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QWidget* makeButtonColumn();

    Visualization::Dotplots::Dotplot3d* m_plot;
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    TogglableButton* m_backgroundButton = nullptr;
};

} // namespace Korvan::Gui
