#pragma once

#include "experimentmvc/currentselectionholder.h"

#include <QAbstractItemView>
#include <QWidget>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

namespace ExperimentMvc {
class ChamberListWidget;
}

// The column at the left of the analysis and result pages: the experiment-name strip and the
// chamber list through which the page's rows are chosen.
class LeftMenu : public QWidget
{
    Q_OBJECT

public:
    LeftMenu(const QString& title, LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr,
             QAbstractItemView::SelectionMode selectionMode = QAbstractItemView::ExtendedSelection);

    ExperimentMvc::ChamberListWidget* chamberList() const { return m_chamberList; }
    void setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);
    void updateView();

signals:
    void currentSelectionChanged(Korvan::Gui::ExperimentMvc::IndexList_t indexes);

private:
    ExperimentMvc::ChamberListWidget* m_chamberList;
};

} // namespace Korvan::Gui
