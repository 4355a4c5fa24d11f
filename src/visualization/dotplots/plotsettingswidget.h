#pragma once

#include "visualization/dotplots/heatmapsettings.h"
#include "visualization/dotplots/plotsettingscontent.h"

#include <QWidget>

#include <cstddef>

class QDoubleSpinBox;

namespace Korvan::Gui::Visualization::Dotplots {

class ClickableSlider;

// The content of a plot's settings pop-up: the controls of the fields present in its
// PlotSettingsContent. It only reports what the user changes; the plot applies it at once.
class PlotSettingsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PlotSettingsWidget(const PlotSettingsContent& content);

signals:
    void newXUpperBound(double value);
    void newXLowerBound(double value);
    void newYUpperBound(double value);
    void newYLowerBound(double value);
    void newDisplayMode(QString display_mode);
    void newDotSize(std::size_t value);
    void newDotAlpha(int value);
    void newYChannel(std::size_t selection_in_list);
    void newXChannel(std::size_t selection_in_list);
    // True when the "Linear Scale" switch is on.
    void scaleIsLinear(bool log_scale);
    void heatmapModeChanged(Korvan::Gui::Visualization::Dotplots::HeatmapSettings settings);

public slots:
    // Set by the plot while it pans and zooms; nothing is emitted.
    void verticalBoundsChanged(double lower, double upper);
    void horizontalBoundsChanged(double lower, double upper);

private:
    QWidget* verticalSection(const PlotSettingsContent& content);
    QWidget* horizontalSection(const PlotSettingsContent& content);
    QWidget* displaySection(const PlotSettingsContent& content);

    QDoubleSpinBox* m_yUpper = nullptr;
    QDoubleSpinBox* m_yLower = nullptr;
    QDoubleSpinBox* m_xUpper = nullptr;
    QDoubleSpinBox* m_xLower = nullptr;
};

} // namespace Korvan::Gui::Visualization::Dotplots
