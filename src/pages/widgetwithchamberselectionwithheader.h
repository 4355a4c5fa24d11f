#pragma once

#include "pages/widgetwithchamberselection.h"

#include <QString>

class QLabel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class CommentWidget;
class ExperimentalDetailsEditionWidget;
class LabelAndValueWidget;
class ScanningParametersWidget;

// Base of the pages that show the experiment's identity above a chamber table: the experiment
// header (assay structure, scanning parameters, comment, standard-experiment name) and the name
// bar (experiment name, chamber count, the table's controls and the header). A page builds its
// table, then calls createExperimentHeader and createExperimentNameBar in its constructor.
class WidgetWithChamberSelectionWithHeader : public WidgetWithChamberSelection
{
    Q_OBJECT

public:
    WidgetWithChamberSelectionWithHeader(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    ExperimentalDetailsEditionWidget* assayStructureEditor() const { return m_assayStructureEditor; }
    ScanningParametersWidget* scanningParameters() const { return m_scanningParameters; }
    CommentWidget* commentEditor() const { return m_commentEditor; }
    LabelAndValueWidget* standardExperimentName() const { return m_standardExperimentName; }
    QWidget* nameBar() const { return m_nameBar; }

public slots:
    void updateValues();

protected:
    // A new header without parent; the caller places it. An empty colour keeps the default text colour.
    QWidget* createExperimentHeader(bool readOnly, const QString& textColor);
    // Stored; its height grows with the channel count when the page is shown.
    QWidget* createExperimentNameBar(QWidget* tableControls, QWidget* header, int height);
    void showEvent(QShowEvent* event) override;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;

private:
    ExperimentalDetailsEditionWidget* m_assayStructureEditor = nullptr;
    ScanningParametersWidget* m_scanningParameters = nullptr;
    CommentWidget* m_commentEditor = nullptr;
    LabelAndValueWidget* m_standardExperimentName = nullptr;
    QWidget* m_nameBar = nullptr;
    int m_nameBarHeight = 130;
};

} // namespace Korvan::Gui
