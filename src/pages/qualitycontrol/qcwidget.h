#pragma once

#include "pages/widgetwithchamberselection.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QList>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

namespace ExperimentMvc {
class ChamberListWidget;
}
class QCChamberWidget;

// The QUALITY CONTROL page: the chamber list on the left, and on the right the first chamber of
// the first selected row with its annotated image, contrast, exclusion tools, legend and quality
// indicators.
class QCWidget : public LibLumetGui::WidgetBackgroundFixer<WidgetWithChamberSelection>
{
    Q_OBJECT

public:
    QCWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* sectionScreen, QWidget* parent = nullptr);

    // "Exclude" and "Restore" follow the permission to analyse the experiment.
    void updatePermissions();
    void updateChannels();

    ExperimentMvc::ChamberListWidget* chamberList() const { return m_chamberList; }
    QCChamberWidget* chamberPanel() const { return m_chamberPanel; }

signals:
    void exclusionChanged();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex> indexes);
    void onExclusionChanged();

protected:
    void applyChamberSelection(IndexList_t indexes) override;
    void showEvent(QShowEvent* event) override;

private:
    void repaintChamberList();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    QWidget* m_sectionScreen = nullptr;
    ExperimentMvc::ChamberListWidget* m_chamberList = nullptr;
    QCChamberWidget* m_chamberPanel = nullptr;
};

} // namespace Korvan::Gui
