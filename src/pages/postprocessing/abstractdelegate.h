#pragma once

#include <QStyledItemDelegate>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::PostProcessingEditionDelegates {

// Base of the target table's editors: rows of the common table height.
class AbstractDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Edits are handed to the model only while the data set's user may analyse the experiment; a
    // delegate without data set hands every edit on.
    void checkRightsWith(const LibLumetQt::Data::ExperimentDataSet* dataSet) { m_rights = dataSet; }

protected:
    bool mayEdit() const;

private:
    const LibLumetQt::Data::ExperimentDataSet* m_rights = nullptr;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates
