#pragma once

#include "visualization/dotplots/basicdotplot1d.h"

#include <cstddef>
#include <map>

namespace Korvan::ZoningEditor {
class PlotItemThreshold;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The 1D dot plot of the compensation page: one horizontal line that the user drags to choose the
// channel's threshold. It writes no zoning; the page keeps the values it reports.
class ManualDotplot1d : public BasicDotplot1d
{
    Q_OBJECT

public:
    ManualDotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent);
    ~ManualDotplot1d() override;

    QString fileNamePrefix() const override;
    ZoningEditor::PlotItemThreshold* threshold() const { return m_threshold; }
    // Moves the line to this channel's value, and the dashed reference line with it when asked.
    // Throws std::out_of_range when the map lacks this channel.
    void setThresholds(const std::map<std::size_t, std::size_t>& thresholds, bool reference);

signals:
    void thresholdMoved(double value);

private:
    void onThresholdMoved();

    ZoningEditor::PlotItemThreshold* m_threshold;
};

} // namespace Korvan::Gui::Visualization::Dotplots
