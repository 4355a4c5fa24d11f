#pragma once

#include "visualization/dotplots/qwtdotplot.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/model/populationindex.h"

#include <QColor>
#include <QList>

#include <cstddef>
#include <optional>

class QwtPlotCurve;
class QwtPlotIntervalCurve;

namespace Korvan::Gui::Visualization::Dotplots {

// The base of the bar plots: for one optional population, two interval items and round markers
// per selected row, redrawn under the data set's read lock like the dot plots. A bar plot redraws
// every time it is shown.
class AbstractPlotBar : public QwtDotplot
{
    Q_OBJECT

public:
    AbstractPlotBar(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);
    ~AbstractPlotBar() override;

    const std::optional<LibLumetQt::Population::Index>& populationId() const { return m_population; }
    // The number of selected rows (chambers and poolings).
    int currentSelectionSize() const override;
    void redraw() override;

    virtual std::size_t barCount() const = 0;
    // Computes the values and sets the samples of the three items.
    virtual void fillBars() = 0;
    virtual QColor barColor() const = 0;

    QwtPlotIntervalCurve* intervalItem1() const { return m_intervalItem1; }
    QwtPlotIntervalCurve* intervalItem2() const { return m_intervalItem2; }
    QwtPlotCurve* markerItem() const { return m_markerItem; }

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters, bool plot2d = false);

protected:
    void setPopulationId(std::optional<LibLumetQt::Population::Index> population) { m_population = population; }
    // Contract: a population is set. Items made before are deleted first.
    void createBarItems();
    void showEvent(QShowEvent* event) override;
    void deleteBarItems();

private:

    std::optional<LibLumetQt::Population::Index> m_population;
    QwtPlotIntervalCurve* m_intervalItem1 = nullptr;
    QwtPlotIntervalCurve* m_intervalItem2 = nullptr;
    QwtPlotCurve* m_markerItem = nullptr;
};

} // namespace Korvan::Gui::Visualization::Dotplots
