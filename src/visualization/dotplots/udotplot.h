#pragma once

#include "visualization/dotplots/abstractdotplot.h"

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/populationindex.h"

#include <boost/optional.hpp>

#include <QPointF>
#include <QVector>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace Korvan::Gui::Visualization::Dotplots {

class UncertaintyDecorations;

// How precise a concentration measurement of one population can be: the relative uncertainty
// (half-width of the 95 % interval, in percent) over the concentration, for the selected row's
// droplet count and volume, with the measured point, the curve's minimum and the limits of the
// dynamic range; every chamber and pooling of the experiment in light grey behind it. With
// several rows selected, one dot per row instead.
class UDotPlot : public AbstractDotplot
{
    Q_OBJECT

public:
    struct RowStatistics
    {
        double concentration = 0;
        double positiveFraction = 0;
        std::uint64_t positives = 0;
        std::uint64_t total = 0;
    };

    UDotPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);
    ~UDotPlot() override;

    // In percent: the half-width of the 95 % interval of -ln(1 - p) over n droplets, relative to
    // the estimate. Not finite at p = 0 and where the interval leaves (0, 1).
    static double relativeUncertainty(double p, double n);

    const std::optional<LibLumetQt::Population::Index>& populationId() const { return m_population; }
    bool isLinear() const { return m_isLinear; }
    const UncertaintyDecorations* decorations() const { return m_decorations.get(); }
    void forceRedraw() { redraw(); }

    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;
    std::size_t curveCount() const override { return 1; }
    QColor curveColor(std::size_t colorClass) const override;
    QwtPlotCurve* createCurve(std::size_t colorClass) override;
    void clearCurves() override;
    QString fileNamePrefix() const override;

    // Contract: a population. Throws gsl::narrowing_error for a droplet volume that single
    // precision cannot hold.
    QVector<QPointF> theoreticalCurve(const LibLumetQt::ExperimentMvc::RowId& row) const;
    RowStatistics rowStatistics(const LibLumetQt::ExperimentMvc::RowId& row) const;
    double rowDropletVolume(const LibLumetQt::ExperimentMvc::RowId& row) const;

signals:
    void enteredPlot(std::size_t channel_index);
    void leavedPlot();
    void minUncertityFound(QPointF concentration_value);

public slots:
    void changeAxisScale(bool is_linear);
    void changePopulationId(boost::optional<Korvan::LibLumetQt::Population::Index> population_id);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QVector<QPointF> computeCurve(const std::vector<LibLumetQt::ExperimentMvc::RowId>& rows);
    void showMeasuredRow(QVector<QPointF>& points, const LibLumetQt::ExperimentMvc::RowId& row);
    void showMeasuredRows(const std::vector<LibLumetQt::ExperimentMvc::RowId>& rows);
    void onPopulationChanged(LibLumetQt::Population::Index population);

    // The theoretical curve depends only on the droplet volume and count: rows that share them,
    // and every later redraw (a selection change, an export), reuse it.
    mutable std::map<std::pair<float, std::uint64_t>, QVector<QPointF>> m_curveCache;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::optional<LibLumetQt::Population::Index> m_population;
    bool m_isLinear = true;
    std::unique_ptr<UncertaintyDecorations> m_decorations;
};

} // namespace Korvan::Gui::Visualization::Dotplots
