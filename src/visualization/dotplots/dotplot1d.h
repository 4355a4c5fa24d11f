#pragma once

#include "visualization/dotplots/basicdotplot1d.h"

#include <vector>

namespace Korvan::ZoningEditor {
class PlotItemAbstract;
class PlotItemThreshold;
} // namespace Korvan::ZoningEditor

namespace Korvan::Gui::Visualization::Dotplots {

// The 1D dot plot of the analysis pages: under threshold zoning, one draggable line per selected
// chamber across that chamber's stretch of the horizontal axis, solid at the temporary zoning's
// threshold and dashed at the applied one. A drag writes the temporary zoning and the audit
// trail; applying is the page's business. A change of either zoning queues a redraw.
class Dotplot1d : public BasicDotplot1d
{
    Q_OBJECT

public:
    Dotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent);
    ~Dotplot1d() override;

    void redraw() override;
    QString fileNamePrefix() const override;
    const std::vector<ZoningEditor::PlotItemThreshold*>& thresholds() const { return m_thresholds; }
    // Writes the moved lines' values into the temporary zoning. Throws gsl::narrowing_error for a
    // value that rounds below 0.
    void onThresholdsMoved(const QList<ZoningEditor::PlotItemAbstract*>& items);

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters) override;
    void onZoningSwitched();
    void forceRedraw();

protected:
    bool redrawStep() override;
    void showPoints(const std::vector<LibLumet::Index>& chambers, const std::vector<int>& offsets) override;

private:
    void clearThresholds();
    void createThresholds(std::vector<int> offsets);
    void refreshThresholds();

    std::vector<ZoningEditor::PlotItemThreshold*> m_thresholds;
};

} // namespace Korvan::Gui::Visualization::Dotplots
