#pragma once

#include <QWidget>

#include <vector>

class QComboBox;
class QHBoxLayout;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The channels of a linkage analysis: one combo box per channel of the experiment, whose choices in
// left-to-right order form the ordered channel list. The same channel twice is refused at APPLY.
class PostProcLinkageAnalysisEdition : public QWidget
{
    Q_OBJECT

public:
    explicit PostProcLinkageAnalysisEdition(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    const std::vector<QComboBox*>& comboBoxes() const { return m_comboBoxes; }

signals:
    void linkageAnalysisSetupChanged();

private slots:
    void updateComboBoxChannels();
    void updateComboBoxIndexes();

private:
    void selectChannelsInCombos();
    void onChannelComboChanged();

    QHBoxLayout* m_comboRow;
    std::vector<QComboBox*> m_comboBoxes;
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui
