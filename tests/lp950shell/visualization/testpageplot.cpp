/*
 * Stores only the chamber indexes of each selection change, replacing the earlier ones and
 * ignoring the row ids; the constructor just records the two channel ids.
 */
#include "lp950shell/visualization/testpageplot.h"

namespace Korvan::Gui::Testing {

TestPagePlot::TestPagePlot(std::uint64_t x, std::uint64_t y)
    : xChannelId(x)
    , yChannelId(y)
{
}

void TestPagePlot::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                             const QList<LibLumetQt::ExperimentMvc::RowId>&)
{
    selectedChambers = chamber_indexes;
}

} // namespace Korvan::Gui::Testing
