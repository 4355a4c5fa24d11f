#pragma once

#include "liblumetqt/display/colormode.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

#include <cstddef>
#include <optional>

class QComboBox;
class QStackedLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class PlotNavigationWidget;
class PolygonsWidget;
class ThresholdsWidget;

// The control strip beside the histogram, 1D and 2D plot pages: the plot-page navigation, the
// zoning type (thresholds or polygons) and scope (common or per chamber), and the thresholds or
// polygons panel, whichever matches the experiment's zoning. Switching the type is confirmed and
// drops every population; switching to thresholds computes them and makes one population per
// channel.
class ZoningWidget : public QWidget
{
    Q_OBJECT

public:
    ZoningWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, LibLumetQt::ColorMode initial_mode, QWidget* parent);

    // The type and scope boxes and both panels.
    void setZoningControlsEnabled(bool enabled);
    // The section's permission switch: the two boxes, the thresholds panel's actions and the
    // polygons panel's Apply and Cancel.
    void setEditControlsEnabled(bool enabled);
    bool isPopulationAutocreationActivated() const;

    PlotNavigationWidget* plotNavigation() const { return m_navigation; }
    ThresholdsWidget* thresholdsPanel() const { return m_thresholds; }
    PolygonsWidget* polygonsPanel() const { return m_polygons; }
    QComboBox* zoningTypeBox() const { return m_zoningType; }
    QComboBox* scopeBox() const { return m_scope; }
    // The panel in front: thresholds or polygons.
    QWidget* shownPanel() const;

signals:
    void colorModeChanged(Korvan::LibLumetQt::ColorMode new_mode);
    void populationSelectionChanged(Korvan::LibLumetQt::OptionalPopulation pop);
    void zoningSwitched();
    void removeCurrentPolygons();
    void heavyProcessingStarted();
    void heavyProcessingFinished();
    void setToDisplayChanged(int set_index, int previous_index);
    void addSet();
    void removeCurrentSet(int removed_index, int current_index);
    void saveSetInExperiment();
    void exportSetAsFile();

public slots:
    void updateRosaceImageOneChannel(size_t channel);
    void updateRosaceImage(size_t first_channel, size_t second_channel);
    void resetRosaceImage();
    void enableFullColorMode(bool is_enabled);
    void enableSimplexColorMode(bool is_enabled);
    void enableDuplexColorMode(bool is_enabled);
    void enablePopulationColorMode(bool is_enabled);
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void updateWidgetsVisbility();
    void setColorMode(Korvan::LibLumetQt::ColorMode new_mode);
    Korvan::LibLumetQt::ColorMode getCurrentColorMode();
    void numberOfPlotPagesChanged(int total, int current_index);

private slots:
    void onZoningTypeChosen(int index);
    void onScopeChosen(int index);
    void syncZoningControls();
    void showZoningPanel();

private:
    QWidget* makeNavigationGroup();
    QWidget* makeStrategyGroup();
    QString makeStyleSheet() const;
    bool switchZoningType();
    void switchToPolygons();
    void switchToThresholds();
    void revertZoningType(int index);
    void followZoningInColorMode(bool thresholds);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    LibLumetQt::ColorMode m_initialMode;
    // The thresholds' colour mode that a polygon zoning put aside for its population selection.
    std::optional<LibLumetQt::ColorMode> m_thresholdMode;
    QStackedLayout* m_panels = nullptr;
    ThresholdsWidget* m_thresholds = nullptr;
    PolygonsWidget* m_polygons = nullptr;
    QComboBox* m_zoningType = nullptr;
    QComboBox* m_scope = nullptr;
    PlotNavigationWidget* m_navigation = nullptr;
};

} // namespace Korvan::Gui
