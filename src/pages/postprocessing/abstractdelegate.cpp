/*
 * Gives the post-processing table delegates a fixed 30-pixel row height and the rights check their
 * setModelData calls consult.
 */
#include "pages/postprocessing/abstractdelegate.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

namespace Korvan::Gui::PostProcessingEditionDelegates {

QSize AbstractDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(30);
    return size;
}

bool AbstractDelegate::mayEdit() const
{
    // A null pointer means no check was set up, so edits pass.
    return m_rights == nullptr || LibLumetQt::Data::isAllowed(m_rights, LibElectronicRecords::Permission::AnalyseExperiment);
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates
