#pragma once

#include "visualization/chamberwidgets/abstractchambervisualizationwidgetwithpixmap.h"

#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/model/populationindex.h"

namespace Korvan::Gui::Visualization::ChamberWidgets {

// The chamber image of the quality-control page: red crosses on the reader's artefacts, green
// crosses on the analysed droplets and blue circles on the droplets of one population, each kind
// switched on and off by the page's legend.
class ChamberWithAnnotationsWidget : public AbstractChamberVisualizationWidgetWithPixmap
{
    Q_OBJECT

public:
    ChamberWithAnnotationsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, int exclusionsDisabled,
                                 QWidget* parent = nullptr);

    bool showsArtefacts() const { return m_showArtefacts; }
    bool showsAnalyzedDroplets() const { return m_showAnalyzedDroplets; }
    bool showsPositiveDroplets() const { return m_showPositiveDroplets; }

public slots:
    void toggleArtefactDisplay(int state);
    void toggleAnalyzedDropletDisplay(int state);
    void togglePositiveDropletDisplay(int state);
    void toggleShowAllAnnotations(int state);
    void displayHelpPopup();
    void displayPopulation(Korvan::LibLumetQt::OptionalPopulation population);

protected:
    void drawOverlay() override;

private:
    bool m_showArtefacts = true;
    bool m_showAnalyzedDroplets = true;
    bool m_showPositiveDroplets = true;
    std::optional<LibLumetQt::Population::Index> m_population;
};

} // namespace Korvan::Gui::Visualization::ChamberWidgets
