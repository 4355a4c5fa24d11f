#pragma once

#include "liblumetgui/widgets/channeldependentparameterwidget.h"

#include <cstddef>
#include <map>

class QGridLayout;
class QLineEdit;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The "Assay structure" block of the experiment header: per channel its colour, fluorophore and
// target; a target edit is stored in the data set and audited.
class ExperimentalDetailsEditionWidget : public LibLumetGui::ChannelDependentParameterWidget
{
    Q_OBJECT

public:
    ExperimentalDetailsEditionWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    // Also kept for the target editors built later.
    void setReadOnly(bool readOnly);
    // The editors are enabled exactly when the user may edit the assay.
    void updatePermissions();

    QWidget* gridContainer() const { return m_gridContainer; }

protected:
    bool channelsChanged() override;
    void clearChannelContent() override;
    void createChannelContent() override;
    void refreshValues() override;

private:
    void onTargetEdited(QLineEdit* editor, std::size_t channel);

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    QGridLayout* m_grid;
    QWidget* m_gridContainer;
    std::map<std::size_t, QLineEdit*> m_fluorophoreEditors;
    std::map<std::size_t, QLineEdit*> m_targetEditors;
    bool m_readOnly = false;
};

} // namespace Korvan::Gui
