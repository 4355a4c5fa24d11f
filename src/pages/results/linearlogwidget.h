#pragma once

#include "liblumetqt/model/populationindex.h"

#include <boost/optional.hpp>

#include <QWidget>

#include <array>
#include <cstddef>

class QCheckBox;
class QComboBox;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class ColoredBallWidget;

// The "Settings" panel beside the result graphs: one row per plot with a disc, a population
// chooser and a linear/log switch pair. It reports the user's choices by row and takes over the
// choices a plot makes by itself.
class LinearLogWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr std::size_t rowCount = 3;

    LinearLogWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    QComboBox* populationCombo(std::size_t row) const { return m_combos.at(row); }
    QCheckBox* linearBox(std::size_t row) const { return m_linearBoxes.at(row); }
    QCheckBox* logBox(std::size_t row) const { return m_logBoxes.at(row); }
    ColoredBallWidget* disc(std::size_t row) const { return m_discs.at(row); }
    // The population the row's chooser shows, none when it shows nothing.
    boost::optional<LibLumetQt::Population::Index> currentPopulation(std::size_t row) const;

signals:
    void scaleChanged(std::size_t box_id, bool is_linear);
    void populationSelectionChanged(std::size_t box_id,
                                    boost::optional<Korvan::LibLumetQt::Population::Index> population_id);

public slots:
    // Contract: a row below rowCount. Throws gsl::narrowing_error for an index beyond int.
    void scaleAutomaticallyChanged(std::size_t channel_id, bool is_linear);
    void setPopulationSelection(std::size_t channel_id, Korvan::LibLumetQt::Population::Index population_index);
    void refillPopulationCombos();

private:
    void onPopulationIndexChanged(std::size_t row, int index);
    void onLinearChanged(std::size_t row, int state);
    void onLogChanged(std::size_t row, int state);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::array<ColoredBallWidget*, rowCount> m_discs{};
    std::array<QComboBox*, rowCount> m_combos{};
    std::array<QCheckBox*, rowCount> m_linearBoxes{};
    std::array<QCheckBox*, rowCount> m_logBoxes{};
};

} // namespace Korvan::Gui

Q_DECLARE_METATYPE(boost::optional<Korvan::LibLumetQt::Population::Index>)
