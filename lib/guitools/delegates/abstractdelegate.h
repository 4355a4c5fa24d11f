#pragma once

#include <QStyledItemDelegate>

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

// Base of the delegates that the chamber edition table installs per column.
class AbstractDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;
};

// The delegate of a column's kind (the horizontal header's Qt::UserRole value), owned by the
// parent: 0 type, 1 and 2 dilution, 3 file-name text, 4 check box; null for any other kind.
QStyledItemDelegate* createDelegate(int kind, QObject* parent);

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates
