#pragma once

#include "liblumetqt/experimentmvc/sortedindex.h"
#include "liblumetqt/model/index.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

// What the compensation computation's chamber step reads of the loaded experiment. Each takes the
// data set by reference and reads it without locking: the wizard runs modally on the GUI thread,
// where no writer runs meanwhile.
namespace Korvan::Gui {

// The top-level rows of the chamber-name list (a chamber or a pooling per row).
std::size_t experimentRowCount(const LibLumetQt::Data::ExperimentDataSet& dataSet);
// The chambers of the rows, in row order; a pooling row gives all of its chambers.
std::vector<LibLumet::Index> rowChambers(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                         const QList<LibLumetQt::ExperimentMvc::SortedIndex>& rows);
// The chamber's display name. Contract: a chamber of the experiment.
QString chamberLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber);
// One sample-type letter ("U", "N", "P" or "S") per channel, in ascending channel id.
QString chamberTypesText(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber);
// Ascending.
std::vector<std::uint64_t> experimentChannels(const LibLumetQt::Data::ExperimentDataSet& dataSet);
// The channel's fluorophore text (not the colour-and-dye label of the channel buttons). Throws
// std::out_of_range for a channel the experiment lacks.
QString channelLabel(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::uint64_t channel);
std::size_t experimentChamberCount(const LibLumetQt::Data::ExperimentDataSet& dataSet);
std::size_t experimentChannelCount(const LibLumetQt::Data::ExperimentDataSet& dataSet);

} // namespace Korvan::Gui
