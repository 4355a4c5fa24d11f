#pragma once

#include "visualization/dotplots/abstractplot.h"
#include "visualization/dotplots/histogramwidget.h"
#include "visualization/dotplots/plotwithsettingspopup.h"
#include "visualization/savableasimage.h"
#include "guitools/visualization/widgetimagerenderer.h"

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"

#include "zoningeditor/plotbounds.h"

#include <QList>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QPushButton;

namespace Korvan::ZoningEditor {
class PlotItemAbstract;
class PlotItemThreshold;
class PlotNavigator;
} // namespace Korvan::ZoningEditor

namespace Korvan::Gui::Visualization::Dotplots {

// How the droplets of the selected chambers spread over one channel's intensity range, with the
// temporary zoning's threshold as a draggable vertical line.
class HistogramPlot : public HistogramWidget,
                      public AbstractPlot,
                      public SavableAsImage<HistogramPlot>,
                      public LumetGui::Tarnwell::Visualization::WidgetImageRenderer<HistogramPlot>,
                      public PlotWithSettingsPopup
{
    Q_OBJECT

public:
    // (2^16 - 1) / 80: the 16-bit range in 80 bins.
    static constexpr double binWidth = 65535.0 / 80.0;

    HistogramPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent);
    ~HistogramPlot() override;

    // The droplet counts of the chambers by bin: the 80 bins of the 16-bit range, and any bin
    // beyond it that a droplet reaches. Values are truncated to hundreds first. Read under the
    // caller's lock; throws std::out_of_range for a droplet without the channel.
    // The start of a value's bin, after truncating the value to hundreds.
    static double binStartOf(std::uint64_t value);
    static DataCollection histogramOf(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                                      const std::vector<LibLumet::Index>& chambers, std::uint64_t channel);

    bool isVisible() const override { return QWidget::isVisible(); }
    void redraw() override;
    QString fileNamePrefix() const override;
    std::uint64_t settingsChannel() const override { return m_channel; }
    std::uint64_t channel() const { return m_channel; }

    Q_INVOKABLE double yMin() const;
    Q_INVOKABLE double yMax() const;
    Q_INVOKABLE QString yChannelName() const;
    Q_INVOKABLE bool isAxisScaleLinear() const { return m_linear; }

    ZoningEditor::PlotBounds currentBounds() const;
    void setBounds(const ZoningEditor::PlotBounds& bounds);
    ZoningEditor::PlotNavigator* navigator() const { return m_navigator.get(); }
    ZoningEditor::PlotItemThreshold* threshold() const { return m_threshold; }
    QPushButton* settingsButton() const { return m_settingsButton; }
    void setupSettingsPopup();

signals:
    void enteredPlot(std::size_t channel_index);
    void leavedPlot();
    void plotSetShouldUpdate();

public slots:
    void onChamberSelectionChanged(const QList<Korvan::LibLumet::Index>& chamber_indexes,
                                   const QList<Korvan::LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void forceRedraw();
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void displayHelpPopup();
    void copyToClipboard();
    void saveAsImage();
    void onZoningSwitched();
    void setYAxisScaleLinearOrLog(bool linear_mode);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void draw(const std::vector<LibLumet::Index>& chambers);
    void refreshThreshold();
    void updateThresholdItem();
    void onThresholdsMoved(const QList<ZoningEditor::PlotItemAbstract*>& items);
    void applyAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void applyScale(bool linear);
    void placeSettingsButton();

    std::uint64_t m_channel;
    bool m_linear = true;
    std::unique_ptr<ZoningEditor::PlotNavigator> m_navigator;
    ZoningEditor::PlotItemThreshold* m_threshold;
    QPushButton* m_settingsButton;
};

} // namespace Korvan::Gui::Visualization::Dotplots
