/*
 * The editing page's chamber table: it builds a grid of six flat buttons, passes add and remove
 * clicks on as signals, and carries out move, pool and unpool through ChamberEditionOperations on
 * the data set. Each handler runs inside guardedCall and checks again that there are rows and that
 * the user may analyse the experiment. updatePermissions has to come after createControlWidget,
 * because it enables the widget that call creates.
 */
#include "experimentmvc/editionview.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/dialogbuttonstylesheet.h"
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/regulatoryservices.h"

#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include <gsl/assert>

#include <algorithm>

namespace Korvan::Gui::ExperimentMvc {

namespace {

QAbstractItemModel* dataModelOf(LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    // The assertion runs before the base constructor receives the model, since the base class is
    // built before m_dataSet is stored.
    Expects(dataSet != nullptr);
    return dataSet->dataFilterModel();
}

const QString controlStyleSheet = QStringLiteral("QPushButton { text-align: left; }"
                                                 "QPushButton:hover { font-weight: bold; }"
                                                 "QPushButton:pressed { color: rgb(190, 190, 190); border: none; }");

} // namespace

EditionView::EditionView(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ChamberDataTable(dataModelOf(dataSet), parent), m_dataSet(dataSet), m_operations(dataSet)
{
    setObjectName(QStringLiteral("EditionView"));
}

QWidget* EditionView::createControlWidget()
{
    // Each entry gives the grid cell, the text (marked for translation and translated when the
    // button is made), the object name, the icon resource, the icon size and the member to call on
    // a click.
    struct Button
    {
        int row;
        int column;
        const char* text;
        const char* name;
        const char* image;
        int iconSize;
        void (EditionView::*onClick)();
    };
    const Button buttons[] = {
        {0, 0, QT_TR_NOOP("Move Up"), "EditViewMoveUpButton", ":/images/fleche-haut.png", 12, &EditionView::onClickedMoveUp},
        {0, 1, QT_TR_NOOP("Pool"), "EditViewPoolChambers", ":/images/pool_chambers.png", 26, &EditionView::onClickedPoolChambers},
        {0, 2, QT_TR_NOOP("Add Chamber(s)"), "EditViewAddChamberButton", ":/images/plus.png", 12, &EditionView::addClicked},
        {1, 0, QT_TR_NOOP("Move Down"), "EditViewMoveDownButton", ":/images/fleche-bas.png", 12, &EditionView::onClickedMoveDown},
        {1, 1, QT_TR_NOOP("Unpool"), "EditViewUnpoolChambers", ":/images/unpool_chambers.png", 26, &EditionView::onClickedUnpoolChambers},
        {1, 2, QT_TR_NOOP("Remove Chamber(s)"), "EditViewRemoveChamberButton", ":/images/moins.png", 12, &EditionView::removeClicked},
    };
    // The widget has no parent, so the page that places it takes ownership; the pointer is kept so
    // updatePermissions can enable or disable every button at once.
    m_controlWidget = new QWidget;
    m_controlWidget->setObjectName(QStringLiteral("EditViewControls"));
    m_controlWidget->setStyleSheet(controlStyleSheet);
    auto* grid = new QGridLayout(m_controlWidget);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(10);
    for (int column = 0; column < 3; ++column)
        grid->setColumnStretch(column, 1);
    for (const Button& button : buttons) {
        auto* widget = new QPushButton(tr(button.text));
        widget->setObjectName(QString::fromLatin1(button.name));
        widget->setFlat(true);
        const QSize size(button.iconSize, button.iconSize);
        const QPixmap image(QString::fromLatin1(button.image));
        // When the image cannot be loaded the button gets an empty icon and still shows its text.
        widget->setIcon(image.isNull() ? QIcon() : QIcon(image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        widget->setIconSize(size);
        grid->addWidget(widget, button.row, button.column);
        // addClicked and removeClicked are signals, so clicking those buttons emits them for the
        // page to handle.
        connect(widget, &QPushButton::clicked, this, button.onClick);
    }
    // Chambers of a regulated experiment come from its own runs only.
    if (LibElectronicRecords::isRegulated())
        m_controlWidget->findChild<QPushButton*>(QStringLiteral("EditViewAddChamberButton"))->setEnabled(false);
    return m_controlWidget;
}

bool EditionView::mayEdit() const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

bool EditionView::hasRows() const
{
    return model() != nullptr && model()->rowCount() > 0;
}

void EditionView::updatePermissions()
{
    Expects(m_controlWidget != nullptr);
    const bool allowed = mayEdit();
    // Double-click editing is on only while the right holds, and the frozen column copies the
    // trigger so both views behave the same.
    setEditTriggers(allowed ? QAbstractItemView::DoubleClicked : QAbstractItemView::NoEditTriggers);
    frozenView()->setEditTriggers(editTriggers());
    m_controlWidget->setEnabled(allowed);
}

IndexList_t EditionView::selectedSortedRows() const
{
    IndexList_t keys;
    // selectedRows(0) only lists rows in which every column is selected.
    for (const QModelIndex& index : selectionModel()->selectedRows(0))
        keys.append(toSortedIndex(index));
    // This ordering uses operator<, not listedBefore as CurrentSelectionHolder does.
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The handlers check the right themselves: a disabled button is not the only guard.

void EditionView::onClickedMoveDown()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!hasRows() || !mayEdit())
            return;
        // The selection is sent on only when something moved, so the other views follow the moved
        // rows.
        if (m_operations.moveDown(selectedSortedRows(), model()))
            emitSelectedRows();
    });
}

void EditionView::onClickedMoveUp()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!hasRows() || !mayEdit())
            return;
        if (m_operations.moveUp(selectedSortedRows(), model()))
            emitSelectedRows();
    });
}

void EditionView::onClickedPoolChambers()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!hasRows() || !mayEdit())
            return;
        const IndexList_t keys = selectedSortedRows();
        // The user is asked only when the settings differ, and any answer other than Yes cancels;
        // poolChambers still checks again before it pools.
        if (!m_operations.chambersShareContext(keys)) {
            const int answer = LibLumetGui::PopUpWidget::askQuestion(
                this,
                tr("Some chambers selected for pooling share different settings (dilution,comment,type...). "
                   "If you proceed they will all be set to the context of the first selected chamber."),
                false, tr("Proceed"), tr("Cancel"), LibLumetGui::dialogButtonStyleSheet(),
                QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
            if (answer != QMessageBox::Yes)
                return;
        }
        m_operations.poolChambers(keys);
    });
}

void EditionView::onClickedUnpoolChambers()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!hasRows() || !mayEdit())
            return;
        m_operations.unpoolChamber(selectedSortedRows());
    });
}

} // namespace Korvan::Gui::ExperimentMvc
