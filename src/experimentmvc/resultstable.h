#pragma once

#include "experimentmvc/chamberdatatable.h"

namespace Korvan::Gui::ExperimentMvc {

// A table of computed results: its many numeric columns collapse to the first few of each group
// and expand again, and a check box ticked in one selected row is ticked in every selected row.
class ResultsTable : public ChamberDataTable
{
    Q_OBJECT
    Q_PROPERTY(bool isExpanded READ isExpanded)

public:
    // buttonName and toolTip: those of the expand button of createControlWidget.
    ResultsTable(QAbstractItemModel* model, QWidget* parent, QString buttonName, QString toolTip);

    bool isExpanded() const { return m_isExpanded; }
    using ChamberDataTable::isExpanded;
    QWidget* createControlWidget() override;

public slots:
    void expandColumns();
    void collapseColumns();
    void onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void onCheckStateChanged(const QModelIndex& index, bool new_state);

protected:
    struct GroupLayout
    {
        int first = 0;
        int shown = 0;
        int hidden = 0;
    };
    // Where the groups start and how many of each group's columns stay visible when collapsed.
    virtual GroupLayout collapsedLayout() const = 0;

private:
    void connectDataChanged();
    void refreshColumns();

    bool m_isExpanded = false;
    QMetaObject::Connection m_dataChanged;
    QString m_buttonName;
    QString m_toolTip;
};

} // namespace Korvan::Gui::ExperimentMvc
