#pragma once

#include "pages/widgetwithchamberselectionwithheader.h"

namespace Korvan::Gui {

namespace ExperimentMvc {
class EditionView;
}

// SETUP, "Edit Experiment": the editable experiment header over the chamber edition table.
class EditDataWidget : public WidgetWithChamberSelectionWithHeader
{
    Q_OBJECT

public:
    EditDataWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    ExperimentMvc::EditionView* editionView() const { return m_editionView; }

public slots:
    void updatePermissions();

signals:
    void addClicked();

protected:
    void applyChamberSelection(IndexList_t indexes) override;

private:
    void onRemoveClicked();

    ExperimentMvc::EditionView* m_editionView;
};

} // namespace Korvan::Gui
