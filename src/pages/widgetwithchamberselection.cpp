/*
 * Both slots funnel into the pure virtual applyChamberSelection; selectChamber first wraps its one
 * chamber in a single-element list.
 */
#include "pages/widgetwithchamberselection.h"

namespace Korvan::Gui {

WidgetWithChamberSelection::WidgetWithChamberSelection(QWidget* parent) : QWidget(parent)
{
}

void WidgetWithChamberSelection::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    applyChamberSelection(indexes);
}

void WidgetWithChamberSelection::selectChamber(LibLumetQt::ExperimentMvc::SortedIndex chamber_index)
{
    applyChamberSelection(IndexList_t{chamber_index});
}

} // namespace Korvan::Gui
