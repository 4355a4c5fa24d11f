#pragma once

#include <QWidget>

namespace Korvan::LibLumetQt {
class AuditTrailModel;
}

namespace Korvan::LibLumetGui {

// The read-only audit trail of the loaded experiment under its title. The caller keeps the model;
// the parent's width, when there is a parent, sets the table's width.
class AuditTrailViewer : public QWidget
{
    Q_OBJECT

public:
    explicit AuditTrailViewer(LibLumetQt::AuditTrailModel* model, QWidget* parent = nullptr);
};

} // namespace Korvan::LibLumetGui
