#pragma once

#include "experimentmvc/currentselectionholder.h"

#include <QTreeView>

namespace Korvan::Gui::ExperimentMvc {

// Base of every chamber view: keeps the selection as row keys, reports each change made in the
// view, takes a selection pushed from outside, follows the model's sort, reset and
// clear-selection signals, and copies the selected cells on Ctrl+C.
class AbstractTreeView : public QTreeView, public CurrentSelectionHolder
{
    Q_OBJECT

public:
    // background: a colour name such as "#FFFFFF".
    AbstractTreeView(QAbstractItemModel* model, QWidget* parent, const QString& background);

    QAbstractItemModel* model() const override { return QTreeView::model(); }
    void setModel(QAbstractItemModel* model) override;

    // The header line, then the selected cells of the columns shown, tab-separated, a row per line.
    QString selectionText() const;
    void copySelectionToClipboard();

signals:
    void currentSelectionChanged(Korvan::Gui::ExperimentMvc::IndexList_t indexes);

public slots:
    void setChamberSelection(const QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>& indexes);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onModelReset();
    void resetSelection();
    void onClearSelection();

private:
    void connectModel();
};

} // namespace Korvan::Gui::ExperimentMvc

Q_DECLARE_METATYPE(Korvan::Gui::ExperimentMvc::IndexList_t)
