#pragma once

#include "experimentmvc/abstracttreeview.h"

namespace Korvan::Gui::ExperimentMvc {

// The narrow one-column list of chambers and poolings through which a page's rows are chosen.
class ChamberListWidget : public AbstractTreeView
{
    Q_OBJECT

public:
    // The object name is "ChamberListWidget" followed by the title.
    ChamberListWidget(const QString& title, QAbstractItemModel* model, QWidget* parent = nullptr);
};

} // namespace Korvan::Gui::ExperimentMvc
