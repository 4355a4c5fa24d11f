#pragma once

#include "liblumetgui/widgets/channeldependentparameterwidget.h"

#include <cstddef>
#include <map>

class QGridLayout;
class QLabel;
class QPushButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// How the chambers were read: exposure time per channel, instrument type, mix and chip type, and
// the button that shows the experiment's protocols. Display only.
class ScanningParametersWidget : public LibLumetGui::ChannelDependentParameterWidget
{
    Q_OBJECT

public:
    ScanningParametersWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    QPushButton* viewProtocolsButton() const { return m_viewProtocolsButton; }

protected:
    bool channelsChanged() override;
    void clearChannelContent() override;
    void createChannelContent() override;
    void refreshValues() override;

private:
    void showProtocols();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QLabel* m_scannerLabel;
    QLabel* m_mixLabel;
    QLabel* m_chipTypeLabel;
    QPushButton* m_viewProtocolsButton;
    // Owned by the grid's widget tree.
    std::map<std::size_t, QLabel*> m_exposureLabels;
    QGridLayout* m_exposureGrid;
};

} // namespace Korvan::Gui
