/*
 * A chamber table whose first column stays in place while the others scroll horizontally. A
 * second, child QTreeView shares the model and the selection model, shows only column 0, and is
 * laid over the table's left edge. Its geometry is updated whenever the table is resized or its
 * first section changes width. The two vertical scroll bars drive each other, and expand and
 * collapse in the frozen view are passed on to the table. Delegates for the other columns are
 * created from each column's header UserRole kind and are rebuilt whenever the columns change.
 * Clicking a header re-emits the selection as whole rows.
 */
#include "experimentmvc/chamberdatatable.h"

#include "experimentmvc/chambernamewithflagdelegate.h"
#include "experimentmvc/coloredheaderview.h"

#include "guitools/delegates/abstractdelegate.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/guiconfiguration.h"

#include <QScrollBar>

#include <gsl/assert>

namespace Korvan::Gui::ExperimentMvc {

namespace {

constexpr int defaultSectionSize = 125;
constexpr int defaultHeaderHeight = 150;

} // namespace

ChamberDataTable::ChamberDataTable(QAbstractItemModel* model, QWidget* parent)
    : AbstractTreeView(model, parent, QStringLiteral("#FFFFFF"))
    , m_frozenView(new QTreeView(this))
{
    m_frozenView->setObjectName(QStringLiteral("FrozenColumnView"));
    setItemDelegateForColumn(0, new ChamberNameWithFlagDelegate(this));
    auto* tableHeader = new ColoredHeaderView(Qt::Horizontal, this, this);
    setHeader(tableHeader);
    setUpHeader(tableHeader, this);
    if (model != nullptr) {
        // Any change in the columns can change which kind each column has, so the delegates are
        // built again on insertion, removal, reset and layout change.
        for (auto signal : {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(model, signal, this, [this] { installColumnDelegates(); });
        connect(model, &QAbstractItemModel::modelReset, this, [this] { installColumnDelegates(); });
        connect(model, &QAbstractItemModel::layoutChanged, this, [this] { installColumnDelegates(); });
    }
    // Runs after the table's header has been set up, so the frozen column can take the first
    // column's width from it.
    setUpFrozenColumn();
}

void ChamberDataTable::setUpHeader(ColoredHeaderView* header, QTreeView* view)
{
    if (QAbstractItemModel* m = model(); m != nullptr && m->metaObject()->indexOfSignal("sorted(int,Qt::SortOrder)") >= 0)
        connect(m, SIGNAL(sorted(int, Qt::SortOrder)), header, SLOT(onModelSorted(int, Qt::SortOrder)));
    // A header click can select or sort, so the current selection is emitted again as whole rows.
    connect(header, &QHeaderView::sectionClicked, this, [this] { emitSelectedRows(); });
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setDefaultSectionSize(defaultSectionSize);
    // Enabling sorting sorts at once by the indicator's section (0, descending, by default), which
    // would reorder and renumber the experiment's rows just by opening a page.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting is enabled only after the indicator is cleared to -1, which keeps the rows in their
    // order.
    view->setSortingEnabled(true);
    header->setSortIndicatorShown(false);
    header->setFixedHeight(defaultHeaderHeight);
    header->resizeSection(0, guiConfig().firstColumnWidth);
}

void ChamberDataTable::setUpFrozenColumn()
{
    // The frozen view gets the same model; its own selection model is replaced by the table's at
    // the end of this method.
    m_frozenView->setModel(model());
    auto* frozenHeader = new ColoredHeaderView(Qt::Horizontal, m_frozenView, m_frozenView);
    m_frozenView->setHeader(frozenHeader);
    setUpHeader(frozenHeader, m_frozenView);
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    // Every column except 0 is hidden, so the view shows only the frozen column.
    for (int c = 1; c < columns; ++c)
        m_frozenView->setColumnHidden(c, true);
    m_frozenView->setColumnWidth(0, columnWidth(0));
    m_frozenView->setStyleSheet(QStringLiteral("QTreeView { border: none; }"));
    // With both scroll bars off, the frozen view shows none of its own bars; it moves vertically
    // through the connections below.
    m_frozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozenView->show();
    frozenHeader->show();
    // Keeps the table's viewport below the frozen view, so the frozen column covers the table's
    // own first column.
    viewport()->stackUnder(m_frozenView);
    m_frozenView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_frozenView->setSelectionMode(QAbstractItemView::ExtendedSelection);

    installColumnDelegates();
    updateFrozenColumnGeometry();

    // Per-pixel scrolling makes both vertical scroll bars count in pixels, so passing one's value
    // to the other lines up the rows. The pair of connections does not loop, because setValue
    // emits valueChanged only when the value actually changes.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_frozenView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    connect(header(), &QHeaderView::sectionResized, this, &ChamberDataTable::updateSectionWidth);
    connect(m_frozenView->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(), &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozenView->verticalScrollBar(), &QAbstractSlider::setValue);
    connect(m_frozenView, &QTreeView::collapsed, this, [this](const QModelIndex& index) { collapse(index); });
    // Expanding goes through the table's expand(), which keeps the horizontal scroll position.
    connect(m_frozenView, &QTreeView::expanded, this, &ChamberDataTable::expand);
    m_frozenView->setItemDelegateForColumn(0, new ChamberNameWithFlagDelegate(this));
    // Sharing one selection model makes a selection in either view show in both. This must follow
    // setModel(), since setModel() installs a new selection model.
    m_frozenView->setSelectionModel(selectionModel());
}

void ChamberDataTable::installColumnDelegates()
{
    LibLumetGui::guardedCall(this, [this] {
        QAbstractItemModel* m = model();
        if (m == nullptr)
            return;
        for (int i = 0; i < m->columnCount(); ++i) {
            // The header's UserRole value holds the column's delegate kind. A column without one
            // is skipped, and a value that is not an integer is passed on as kind 0.
            const QVariant type = m->headerData(i, Qt::Horizontal, Qt::UserRole);
            if (type.isNull())
                continue;
            bool ok = false;
            const int kind = type.toInt(&ok);
            // The factory has nothing for an unknown kind: the column keeps the view's delegate.
            QAbstractItemDelegate* previous = itemDelegateForColumn(i);
            setItemDelegateForColumn(i, LumetGui::Tarnwell::ExperimentMvc::Delegates::createDelegate(ok ? kind : 0, this));
            // Re-created on every change of the columns; the old one has no other user.
            if (previous != nullptr && previous != itemDelegate() && previous != itemDelegateForColumn(i))
                previous->deleteLater();
        }
    });
}

void ChamberDataTable::updateFrozenColumnGeometry()
{
    // Starting at the frame width, it covers the first column's width and the height of the header
    // plus the viewport. For a 1-pixel frame, a 200-pixel column, a 500-pixel viewport and a
    // 150-pixel header, the rectangle is (1, 1, 200, 650).
    m_frozenView->setGeometry(frameWidth(), frameWidth(), columnWidth(0), viewport()->height() + header()->height());
    // Above the table's own header too, whose scrolled sections would otherwise paint over the
    // frozen column's header.
    m_frozenView->raise();
    // Columns can be added after setup, so the extra columns are hidden again on each update.
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    for (int c = 1; c < columns; ++c)
        m_frozenView->setColumnHidden(c, true);
}

void ChamberDataTable::updateSectionWidth(int logicalIndex, int, int newSize)
{
    // Only the first section is mirrored; the widths of the other columns do not affect the frozen
    // view.
    if (logicalIndex != 0)
        return;
    m_frozenView->setColumnWidth(0, newSize);
    updateFrozenColumnGeometry();
}

void ChamberDataTable::resizeEvent(QResizeEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        AbstractTreeView::resizeEvent(event);
        updateFrozenColumnGeometry();
    });
}

QModelIndex ChamberDataTable::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = AbstractTreeView::moveCursor(cursorAction, modifiers);
    // Moving left can land on a cell that is partly hidden under the frozen column. The view then
    // scrolls left by the overlap. For a cell at x 80 with a frozen width of 200, the scroll value
    // drops by 120.
    if (cursorAction == MoveLeft && current.isValid() && current.column() > 0) {
        const int cellX = visualRect(current).topLeft().x();
        const int frozenWidth = m_frozenView->columnWidth(0);
        if (cellX < frozenWidth)
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + cellX - frozenWidth);
    }
    return current;
}

void ChamberDataTable::expand(const QModelIndex& index)
{
    // scrollTo() may move both bars, but only the vertical move is kept; the horizontal position
    // is restored after the expansion.
    const int position = horizontalScrollBar()->value();
    scrollTo(index);
    QTreeView::expand(index);
    horizontalScrollBar()->setValue(position);
}

void ChamberDataTable::setSortingAllowed(bool allowed)
{
    // Both views must agree before the change, and the change is applied to both together, so they
    // stay in step.
    Expects(isSortingEnabled() == m_frozenView->isSortingEnabled());
    if (allowed == isSortingEnabled())
        return;
    // The indicators are cleared before sorting is enabled, so enabling it does not reorder the
    // rows at once.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    m_frozenView->header()->setSortIndicator(-1, Qt::AscendingOrder);
    setSortingEnabled(allowed);
    m_frozenView->setSortingEnabled(allowed);
}

void ChamberDataTable::setHeaderHeight(int height)
{
    header()->setFixedHeight(height);
    // The frozen header gets the same height so that its rows line up with the table's.
    m_frozenView->header()->setFixedHeight(height);
}

void ChamberDataTable::emitSelectedRows()
{
    LibLumetGui::guardedCall(this, [this] {
        // selectedRows(0) returns one index for each row whose cells are all selected, so a partly
        // selected row is not reported.
        setCurrentSelectionFromRows(selectionModel()->selectedRows(0));
        emit currentSelectionChanged(currentSelection());
    });
}

} // namespace Korvan::Gui::ExperimentMvc
