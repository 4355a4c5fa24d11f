/*
 * Gives result tables an expand button and two column modes: expanded shows every model column,
 * collapsed keeps the first few columns of each fixed-width group that the subclass's
 * collapsedLayout describes and hides the rest. m_isExpanded records the mode so that
 * refreshColumns can apply it again when the model adds, removes or resets columns. A check box
 * changed in a selected row reaches onDataChanged, which cuts its own dataChanged connection while
 * onCheckStateChanged writes that state into the other selected rows of the same column.
 */
#include "experimentmvc/resultstable.h"

#include "liblumetgui/dialogs/guardedcall.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

namespace Korvan::Gui::ExperimentMvc {

ResultsTable::ResultsTable(QAbstractItemModel* model, QWidget* parent, QString buttonName, QString toolTip)
    : ChamberDataTable(model, parent)
    , m_buttonName(std::move(buttonName))
    , m_toolTip(std::move(toolTip))
{
    connectDataChanged();
    if (model != nullptr) {
        // Added or removed columns move the group boundaries, so the current mode is applied again
        // to the new column indices.
        for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(model, signal, this, [this] { refreshColumns(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { refreshColumns(); });
    }
}

void ResultsTable::connectDataChanged()
{
    if (model() != nullptr)
        m_dataChanged = connect(model(), &QAbstractItemModel::dataChanged, this, &ResultsTable::onDataChanged);
}

void ResultsTable::refreshColumns()
{
    LibLumetGui::guardedCall(this, [this] {
        if (m_isExpanded)
            expandColumns();
        else
            collapseColumns();
    });
}

QWidget* ResultsTable::createControlWidget()
{
    auto* block = new QWidget();
    auto* layout = new QHBoxLayout(block);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* button = new QPushButton();
    button->setObjectName(m_buttonName);
    button->setToolTip(m_toolTip);
    button->setCheckable(true);
    button->setFixedSize(24, 24);
    button->setStyleSheet(QStringLiteral("QPushButton { image: url(:/images/Global_Expand.png); background-color: white;"
                                         " border: 1px solid white; }"
                                         "QPushButton:hover { border: 1px solid #E4E4E4; }"
                                         "QPushButton:checked { background-color: #F4F4F4; }"));
    layout->addWidget(button, 0, Qt::AlignCenter);
    // The button starts unchecked, which matches the collapsed default of m_isExpanded; checking
    // it expands and unchecking it collapses.
    connect(button, &QPushButton::toggled, this, [this](bool checked) {
        LibLumetGui::guardedCall(this, [&] {
            if (checked)
                expandColumns();
            else
                collapseColumns();
        });
    });
    return block;
}

void ResultsTable::expandColumns()
{
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    for (int c = 0; c < columns; ++c)
        setColumnHidden(c, false);
    m_isExpanded = true;
}

void ResultsTable::collapseColumns()
{
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    const GroupLayout layout = collapsedLayout();
    // Example with layout {4, 3, 5}: width is 8 and groups start at 4, 12, 20 and so on; columns
    // 4-6 stay shown and 7-11 are hidden, and std::min clips a last partial group to the column
    // count. A width of 0 skips the loop, so nothing is hidden.
    const int width = layout.shown + layout.hidden;
    // Columns before the groups stay as they are (visible unless something hid them).
    for (int group = layout.first; width > 0 && group < columns; group += width) {
        for (int c = group; c < std::min(group + width, columns); ++c)
            setColumnHidden(c, c >= group + layout.shown);
    }
    m_isExpanded = false;
}

void ResultsTable::onDataChanged(const QModelIndex& topLeft, const QModelIndex&, const QVector<int>& roles)
{
    // An empty roles list may include a check change, so it is handled too; updates that name only
    // other roles are ignored.
    if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole))
        return;
    LibLumetGui::guardedCall(this, [&] {
        // Without this, each setData in onCheckStateChanged would come back here and spread the
        // state again.
        disconnect(m_dataChanged);
        // Reconnected whatever happens, or the table would stop spreading for good.
        const auto reconnect = qScopeGuard([this] { connectDataChanged(); });
        onCheckStateChanged(topLeft, topLeft.data(Qt::CheckStateRole).toBool());
    });
}

void ResultsTable::onCheckStateChanged(const QModelIndex& index, bool new_state)
{
    if (selectionModel() == nullptr || model() == nullptr)
        return;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    // Editing a box outside the selection changes that box alone.
    if (!selected.contains(index))
        return;
    for (const QModelIndex& other : selected) {
        if (other.column() != index.column() || (other.row() == index.row() && other.parent() == index.parent()))
            continue;
        // A box that already shows the state is left alone: writing it again is no change the user
        // made, and unticking one box of a pair would clear the tick the row holds in the other.
        if (other.data(Qt::CheckStateRole).toBool() == new_state)
            continue;
        // A row the model refuses keeps its value; the others are still written.
        model()->setData(other, new_state, Qt::CheckStateRole);
    }
}

} // namespace Korvan::Gui::ExperimentMvc
