/*
 * Sets up the single-column chamber list: fixed to the configured first-column width, registered
 * for resizing, with extended selection and no header.
 */
#include "experimentmvc/chamberlistwidget.h"

#include "experimentmvc/chambernamewithflagdelegate.h"

#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include <QHeaderView>

namespace Korvan::Gui::ExperimentMvc {

ChamberListWidget::ChamberListWidget(const QString& title, QAbstractItemModel* model, QWidget* parent)
    : AbstractTreeView(model, parent, QStringLiteral("#FFFFFF"))
{
    setObjectName(QStringLiteral("ChamberListWidget") + title);
    setFixedWidth(guiConfig().firstColumnWidth);
    StyleSheetRegistry::instance().registerResizableWidget(this);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    header()->hide();
    // Parenting the delegate to the list meets its non-null parent contract and ties its lifetime
    // to the list.
    setItemDelegateForColumn(0, new ChamberNameWithFlagDelegate(this));
}

} // namespace Korvan::Gui::ExperimentMvc
