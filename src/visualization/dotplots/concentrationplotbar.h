#pragma once

#include "visualization/dotplots/abstractplotbar.h"

#include <boost/optional.hpp>

#include <qwt_scale_div.h>

#include <QString>

#include <memory>
#include <optional>

class QPushButton;

namespace Korvan::ZoningEditor {
class PlotNavigator;
}

namespace Korvan::Gui::Visualization::Dotplots {

class ChamberNameAxis;
class ConcentrationIntervalComputer;

// The results graph of one population: the stock concentration of every selected row at
// positions 1, 2, 3, ... with whiskers to the bounds of its confidence interval, the rows'
// labels on the x axis and a linear or logarithmic y axis, chosen from the data unless the user
// chose one.
class ConcentrationPlotBar : public AbstractPlotBar
{
    Q_OBJECT
    Q_PROPERTY(bool isScaleLog READ isScaleLog)
    Q_PROPERTY(int currentNbChambers READ currentNbChambers)

public:
    ConcentrationPlotBar(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);
    ~ConcentrationPlotBar() override;

    std::size_t barCount() const override;
    void fillBars() override;
    QColor barColor() const override;
    QString fileNamePrefix() const override;

    bool isScaleLog() const;
    int currentNbChambers() const;
    Q_INVOKABLE QString yAxisTitle() const;
    ZoningEditor::PlotNavigator& navigator() const { return *m_navigator; }
    QPushButton* parametersButton() const { return m_parametersButton; }

    // Contract: a population is shown.
    void forceRedraw() { redraw(); }

signals:
    void axiscaleAutomaticallyChanged(bool is_linear);

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void changeAxisScale(bool is_linear);
    void changePopulationId(boost::optional<Korvan::LibLumetQt::Population::Index> population_id);
    void displayHelpPopup();
    // The settings pop-up; its bounds apply at once.
    void openSettings();
    // The y bounds of the settings pop-up, swapped when the lower is above the upper.
    void setYLowerBound(double value);
    void setYUpperBound(double value);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void draw(std::optional<bool> explicitLog);
    void freshLabelAxis();
    void setUpXAxis();
    void restoreTicks();
    void updateYAxisTitle();
    void applyYBounds();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    ChamberNameAxis* m_labelAxis;
    QString m_yAxisText;
    std::unique_ptr<ConcentrationIntervalComputer> m_computer;
    QwtScaleDiv m_defaultXScaleDiv{0.0, 0.0};
    std::unique_ptr<ZoningEditor::PlotNavigator> m_navigator;
    QPushButton* m_parametersButton;
    double m_yLower = 0;
    double m_yUpper = 0;
};

} // namespace Korvan::Gui::Visualization::Dotplots
