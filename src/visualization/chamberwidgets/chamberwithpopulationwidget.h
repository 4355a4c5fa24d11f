#pragma once

#include "visualization/chamberwidgets/abstractchambervisualizationwidgetwithpixmap.h"

#include "liblumetqt/display/colormode.h"
#include "liblumetqt/zoning/populationselection.h"

#include <optional>

namespace Korvan::Gui::Visualization::ChamberWidgets {

// The chamber image beside the dot plots: colours the droplets of the population, zones or
// polygon selected on the plots and turns them into exclusion areas on request.
class ChamberWithPopulationWidget : public AbstractChamberVisualizationWidgetWithPixmap
{
    Q_OBJECT

public:
    explicit ChamberWithPopulationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    int populationAlpha() const { return m_alpha; }
    LibLumetQt::ColorMode colorMode() const { return m_colorMode; }
    bool hasPopulationSelection() const { return m_selection.has_value(); }

public slots:
    void onPopulationSelected(Korvan::LibLumetQt::PopulationSelection populations);
    void onClearPopulationSelection();
    void updatePopulations();
    void updateColorMode(Korvan::LibLumetQt::ColorMode mode);
    // Surrounds every coloured droplet not yet covered by an exclusion area with an octagon; the
    // user applies them with onApplyExclusions or drops them with onResetExclusions.
    void excludeCurrentPopulation();
    // Contract: below 256.
    void setPopulationAlphaValue(int alpha);
    void displayHelpPopup();

protected:
    void drawOverlay() override;

private:
    std::optional<LibLumetQt::PopulationSelection> m_selection;
    LibLumetQt::ColorMode m_colorMode = LibLumetQt::ColorModes::Duplex;
    int m_alpha = 150;
};

} // namespace Korvan::Gui::Visualization::ChamberWidgets
