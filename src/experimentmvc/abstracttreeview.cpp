/*
 * A tree view that keeps its selection in the CurrentSelectionHolder base and reports each change
 * as currentSelectionChanged. Selection changes made in the view arrive through the selection
 * model's selectionChanged signal, are stored, and are then emitted. A selection pushed in through
 * setChamberSelection goes through the same selection model, so it reaches the same path. Model
 * reset and the models' own clear-selection signal empty the stored selection, and their sorted
 * signal makes the view read it again. Ctrl+C copies the visible columns of the selection as
 * tab-separated text.
 */
#include "experimentmvc/abstracttreeview.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/guiconfiguration.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>

namespace Korvan::Gui::ExperimentMvc {

namespace {

QString treeStyleSheet(const QString& background)
{
    // QString::arg replaces every %1 marker, so the one background colour is used for the view,
    // the scroll bars and the disabled vertical handle.
    return QStringLiteral(
               "QTreeView { border: none; background-color: %1; }"
               "QTreeView::item { background-color: #FFFFFF; }"
               "QTreeView::item:selected { background-color: #F4F4F4; color: black; font-size: 14pt; }"
               "QScrollBar:vertical { width: 12px; background: %1; border: none; border-radius: 3px; }"
               "QScrollBar:horizontal { height: 12px; background: %1; border: none; border-radius: 3px; }"
               "QScrollBar::handle { background: #E4E4E4; border-radius: 3px; }"
               "QScrollBar::handle:vertical:disabled { background: %1; }"
               "QScrollBar::handle:horizontal:disabled { background: #F4F4F4; }"
               "QScrollBar::add-line, QScrollBar::sub-line, QScrollBar::add-page, QScrollBar::sub-page,"
               " QScrollBar::up-arrow, QScrollBar::down-arrow, QScrollBar::left-arrow, QScrollBar::right-arrow"
               " { border: none; background: none; }"
               "QAbstractScrollArea::corner { background: white; border-bottom: 1px solid #bfbfbf; }")
        .arg(background);
}

} // namespace

AbstractTreeView::AbstractTreeView(QAbstractItemModel* model, QWidget* parent, const QString& background)
    : QTreeView(parent)
{
    // The type is registered under the fully qualified name that the signal's signature spells
    // out, so queued connections to currentSelectionChanged can carry it.
    qRegisterMetaType<IndexList_t>("Korvan::Gui::ExperimentMvc::IndexList_t");
    QTreeView::setModel(model);
    // Performs the same steps as setModel(), so the selection holder and the connections begin in
    // the same state whichever way the model is set.
    clearCurrentSelection();
    connectModel();
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->setSectionResizeMode(QHeaderView::Fixed);
    header()->resizeSection(0, guiConfig().firstColumnWidth);
    setStyleSheet(treeStyleSheet(background));
}

void AbstractTreeView::setModel(QAbstractItemModel* model)
{
    QTreeView::setModel(model);
    clearCurrentSelection();
    connectModel();
}

void AbstractTreeView::connectModel()
{
    // A new model brings a new selection model, so connectModel runs again after each setModel.
    // UniqueConnection prevents a duplicate connection when the same objects are connected a
    // second time.
    if (selectionModel() != nullptr)
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &AbstractTreeView::onSelectionChanged,
                Qt::UniqueConnection);
    QAbstractItemModel* m = model();
    if (m == nullptr)
        return;
    connect(m, &QAbstractItemModel::modelReset, this, &AbstractTreeView::onModelReset, Qt::UniqueConnection);
    // The experiment proxies announce these; a model without them is simply not connected.
    const QMetaObject* meta = m->metaObject();
    // The signal is looked up by its normalized signature first, so a model without it is skipped
    // rather than connected through a string-based call to a signal it does not have.
    if (meta->indexOfSignal("sorted(int,Qt::SortOrder)") >= 0)
        connect(m, SIGNAL(sorted(int, Qt::SortOrder)), this, SLOT(resetSelection()), Qt::UniqueConnection);
    // The direct connection clears the stored selection inside the emit, before the model goes on.
    // The cast is needed to combine the two enum flags into one ConnectionType.
    if (meta->indexOfSignal("clearSelection()") >= 0)
        connect(m, SIGNAL(clearSelection()), this, SLOT(onClearSelection()),
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void AbstractTreeView::onSelectionChanged(const QItemSelection&, const QItemSelection&)
{
    LibLumetGui::guardedCall(this, [this] {
        setCurrentSelection(selectionModel()->selection());
        emit currentSelectionChanged(currentSelection());
    });
}

void AbstractTreeView::resetSelection()
{
    LibLumetGui::guardedCall(this, [this] {
        if (selectionModel() != nullptr)
            setCurrentSelection(selectionModel()->selection());
    });
}

void AbstractTreeView::onModelReset()
{
    clearCurrentSelection();
}

void AbstractTreeView::onClearSelection()
{
    clearCurrentSelection();
}

void AbstractTreeView::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        if (model() == nullptr || selectionModel() == nullptr)
            return;
        // Moving the current index with NoUpdate first leaves the selection untouched, then
        // select() replaces the whole selection with full rows. An empty list gives an empty
        // selection, and ClearAndSelect then deselects everything. The selectionChanged that
        // select() emits runs onSelectionChanged, which stores the result and emits it.
        const QItemSelection selection = toItemSelection(*model(), indexes);
        if (!indexes.isEmpty() && !selection.isEmpty())
            selectionModel()->setCurrentIndex(selection.first().topLeft(), QItemSelectionModel::NoUpdate);
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current |
                                                QItemSelectionModel::Rows);
        setFocus(Qt::OtherFocusReason);
    });
}

void AbstractTreeView::keyPressEvent(QKeyEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        // The base handler runs first, so navigation keys keep working. The modifier is tested as
        // a bit, so Ctrl+Shift+C also copies.
        QTreeView::keyPressEvent(event);
        if (event->key() == Qt::Key_C && (event->modifiers() & Qt::ControlModifier))
            copySelectionToClipboard();
    });
}

QString AbstractTreeView::selectionText() const
{
    QString text;
    const QAbstractItemModel* m = model();
    if (m == nullptr)
        return text;
    // The header labels of the columns shown, separated by tabs.
    const int columns = m->columnCount();
    for (int i = 0; i < columns; ++i) {
        if (isColumnHidden(i))
            continue;
        text += m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        if (i != columns - 1)
            text += QLatin1Char('\t');
    }
    // Each column-0 cell starts a new line and every other cell is preceded by a tab, so the rows
    // come out as lines in the order selectedIndexes() returns them. Example: with columns Name
    // and Value and one selected row, the text is "Name\tValue\nA\t5".
    for (const QModelIndex& index : selectedIndexes()) {
        if (isColumnHidden(index.column()))
            continue;
        text += index.column() == 0 ? QLatin1Char('\n') : QLatin1Char('\t');
        text += index.data(Qt::DisplayRole).toString();
    }
    return text;
}

void AbstractTreeView::copySelectionToClipboard()
{
    QApplication::clipboard()->setText(selectionText());
}

} // namespace Korvan::Gui::ExperimentMvc
