#pragma once

#include "liblumetqt/model/index.h"

#include <QList>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}
namespace Korvan::LibLumetGui {
class ChannelSelectionWidget;
class ContrastAdjustmentButtons;
} // namespace Korvan::LibLumetGui
namespace Korvan::Gui::Visualization::ChamberWidgets {
class ChamberWithAnnotationsWidget;
}

namespace Korvan::Gui {

class PopulationCombo;
class QualityFlagsWidget;

// The right part of the quality-control page: the chamber image with the reader's annotations,
// and beside it the channel buttons, contrast buttons, droplet exclusion, the legend that switches
// the marks and the chamber's quality indicators.
class QCChamberWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QCChamberWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // The channel buttons' tool tips follow the data set's channel texts.
    void updateChannels();
    // "Exclude" and "Restore"; "Cancel" stays enabled.
    void setExclusionActionsEnabled(bool enabled);

    Visualization::ChamberWidgets::ChamberWithAnnotationsWidget* chamberImage() const { return m_chamberImage; }
    QualityFlagsWidget* qualityFlags() const { return m_qualityFlags; }
    LibLumetGui::ChannelSelectionWidget* channelSelection() const { return m_channelSelection; }
    PopulationCombo* populationCombo() const { return m_populationCombo; }

signals:
    void exclusionChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void onExclusionChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeChannelGroup();
    QWidget* makeContrastGroup();
    QWidget* makeExclusionGroup();
    QWidget* makeLegendGroup();
    void rebuildChannels();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    Visualization::ChamberWidgets::ChamberWithAnnotationsWidget* m_chamberImage = nullptr;
    QualityFlagsWidget* m_qualityFlags = nullptr;
    QVBoxLayout* m_channelLayout = nullptr;
    QPushButton* m_excludeButton = nullptr;
    QPushButton* m_restoreButton = nullptr;
    LibLumetGui::ChannelSelectionWidget* m_channelSelection = nullptr;
    LibLumetGui::ContrastAdjustmentButtons* m_contrastButtons = nullptr;
    PopulationCombo* m_populationCombo = nullptr;
};

} // namespace Korvan::Gui
