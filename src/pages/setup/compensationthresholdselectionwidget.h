#pragma once

#include "pages/setup/compensationcalibration.h"

#include <QList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <map>

class QLineEdit;
class QPushButton;

namespace Korvan::Gui::Visualization::Dotplots {
class ManualDotplot1d;
}

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// Second step of the compensation wizard: per channel, the threshold that splits the droplets of
// the channel's positive-control chambers into positives and negatives, computed when the step
// opens and corrected by typing it or by dragging the line on the channel's plot of the control
// chambers' droplets. Channels without control chambers are shown disabled.
class CompensationThresholdSelectionWidget : public QWidget
{
    Q_OBJECT

public:
    // Contract: both pointers set; the calibration outlives the widget.
    CompensationThresholdSelectionWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, CompensationCalibration* calibration,
                                         QWidget* parent = nullptr);

    QPushButton* computeButton() const { return m_compute; }
    // In box order.
    const QList<Visualization::Dotplots::ManualDotplot1d*>& plots() const { return m_plots; }
    // Null for a channel without a box.
    QLineEdit* lineEditOf(std::uint64_t channel) const;

    // The channels that get a box, in box order: 3 to 7 channels all of them, otherwise at most
    // the first three.
    static std::size_t shownChannelCount(std::size_t channelCount);

signals:
    void done();

public slots:
    void setChamberSelection();
    void computeThresholds();

private slots:
    void onThresholdChangedInLineEdits(std::size_t channel_index);
    void onThresholdChangedInPlots(std::size_t channel_index, std::uint64_t value);

private:
    QWidget* makeChannelBox(std::uint64_t channel);
    void showThresholdsInLineEdits();
    void moveLines(bool reference);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    CompensationCalibration* m_calibration;
    QList<Visualization::Dotplots::ManualDotplot1d*> m_plots;
    std::map<std::uint64_t, QLineEdit*> m_lineEdits;
    QPushButton* m_compute = nullptr;
};

} // namespace Korvan::Gui
