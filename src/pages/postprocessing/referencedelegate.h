#pragma once

#include "pages/postprocessing/abstractdelegate.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::PostProcessingEditionDelegates {

// The single reference of a CNV or MAF target: a combo box of the experiment's populations.
class ReferenceDelegate : public AbstractDelegate
{
    Q_OBJECT

public:
    explicit ReferenceDelegate(LibLumetQt::Data::ExperimentDataSet* dataSet, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates
