#pragma once

#include "pages/widgetwithchamberselectionwithheader.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QVBoxLayout>

namespace Korvan::Gui {

// A result table under the read-only experiment header: the page opens with the table's extra
// columns hidden, and the user's selection in the table goes to the data set.
template <typename Table>
class ResultTablePage : public WidgetWithChamberSelectionWithHeader
{
public:
    ResultTablePage(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent, const QString& objectName)
        : WidgetWithChamberSelectionWithHeader(dataSet, parent)
    {
        setObjectName(objectName);
        auto* layout = new QVBoxLayout();
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        m_table = new Table(dataSet);
        QWidget* header = createExperimentHeader(true, QStringLiteral("gray"));
        layout->addWidget(createExperimentNameBar(m_table->createControlWidget(), header, 150));
        layout->addWidget(m_table);
        setLayout(layout);
        QObject::connect(m_table, &Table::currentSelectionChanged, dataSet,
                         &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
        QObject::connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, this,
                         &WidgetWithChamberSelectionWithHeader::updateValues);
        m_table->collapseColumns();
    }

    Table* table() const { return m_table; }

protected:
    void applyChamberSelection(IndexList_t indexes) override { m_table->setChamberSelection(indexes); }

private:
    Table* m_table = nullptr;
};

} // namespace Korvan::Gui
