#pragma once

#include "liblumetqt/experimentmvc/populationmodel.h"

#include <QWidget>

class QComboBox;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ColoredBallWidget;

// Chooses one of the experiment's populations: a disc in the chosen population's colour beside a
// combo box of the population names in index order. Refills itself when the populations change.
class PopulationCombo : public QWidget
{
    Q_OBJECT

public:
    PopulationCombo(LibLumetQt::Data::ExperimentDataSet* dataSet, bool selectFirst, QWidget* parent = nullptr);

    QComboBox* comboBox() const { return m_combo; }
    ColoredBallWidget* disc() const { return m_disc; }

signals:
    void populationSelectionChanged(Korvan::LibLumetQt::OptionalPopulation population_id);

public slots:
    // An empty choice clears the combo; an index beyond an int is reported as an error and changes
    // nothing.
    void setPopulationSelection(Korvan::LibLumetQt::OptionalPopulation population_index);
    void refill();

private:
    void onIndexChanged(int index);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    bool m_selectFirst;
    ColoredBallWidget* m_disc;
    QComboBox* m_combo;
};

} // namespace Korvan::Gui
