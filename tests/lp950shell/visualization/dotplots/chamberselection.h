#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <cstddef>
#include <initializer_list>

namespace Korvan::TestSupport {

// Hands a plot the selection a chamber table gives it when the user picks these chambers, each
// on a row of its own.
template <typename Plot>
void selectChambers(Plot& plot, std::initializer_list<std::size_t> positions)
{
    QList<LibLumet::Index> chambers;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    for (const auto p : positions) {
        chambers << LibLumet::Index(p);
        rows << LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(p));
    }
    plot.onChamberSelectionChanged(chambers, rows);
}

} // namespace Korvan::TestSupport
