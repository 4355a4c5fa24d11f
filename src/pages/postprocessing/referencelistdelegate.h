#pragma once

#include "pages/postprocessing/abstractdelegate.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::PostProcessingEditionDelegates {

// The reference list of a GEX target: the names, edited in a list of check boxes.
class ReferenceListDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    explicit ReferenceListDelegate(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // Indexes at or above the population count (populations removed since) are skipped.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates
