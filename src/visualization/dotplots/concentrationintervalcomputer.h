#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/populationindex.h"

#include <qwt_samples.h>

#include <QPointF>
#include <QString>
#include <QVector>

#include <map>
#include <optional>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

// What one drawing of the concentration plot shows: a point and two whiskers per row with a
// finite concentration, and a label for every row, drawn or not.
struct ConcentrationSeries
{
    QVector<QPointF> points;
    QVector<QwtIntervalSample> lowerIntervals;
    QVector<QwtIntervalSample> upperIntervals;
    std::map<double, QString> labels;
    QString axisTitle;
};

// The stock concentrations of one population in the selected rows (chambers and poolings), and
// the choice of a linear or logarithmic axis for them. Reads the data set under the caller's
// read lock.
class ConcentrationIntervalComputer
{
public:
    // Contract: a data set (not owned).
    explicit ConcentrationIntervalComputer(const LibLumetQt::Data::ExperimentDataSet* dataSet);

    // Rows take the positions 1, 2, 3, ... With the automatic scale the axis turns logarithmic
    // when the largest concentration is more than 100 times the smallest. Contract: a population.
    ConcentrationSeries series(const std::vector<LibLumetQt::ExperimentMvc::RowId>& rows);

    bool isScaleLog = false;
    bool automaticScale = true;
    std::optional<LibLumetQt::Population::Index> population;

private:
    const LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::Visualization::Dotplots
