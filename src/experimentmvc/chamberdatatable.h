#pragma once

#include "experimentmvc/abstracttreeview.h"

namespace Korvan::Gui::ExperimentMvc {

class ColoredHeaderView;

// The wide table of chambers and poolings: column 0 stays in place while the other columns
// scroll sideways, headers show two coloured lines, each typed column gets the editor its header
// asks for, and every concrete table supplies its own controls.
class ChamberDataTable : public AbstractTreeView
{
    Q_OBJECT

public:
    ChamberDataTable(QAbstractItemModel* model, QWidget* parent);

    // A new widget without parent holding the table's controls; the page places it.
    virtual QWidget* createControlWidget() = 0;

    // Both views sort or neither does.
    void setSortingAllowed(bool allowed);
    void setHeaderHeight(int height);
    void emitSelectedRows();

    QTreeView* frozenView() const { return m_frozenView; }

public slots:
    // Expands the row without moving the horizontal scroll position.
    void expand(const QModelIndex& index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private slots:
    void updateSectionWidth(int logicalIndex, int oldSize, int newSize);

private:
    void setUpHeader(ColoredHeaderView* header, QTreeView* view);
    void setUpFrozenColumn();
    void installColumnDelegates();
    void updateFrozenColumnGeometry();

    QTreeView* m_frozenView;
};

} // namespace Korvan::Gui::ExperimentMvc
