#pragma once

#include "liblumetqt/compensationwithname.h"
#include "liblumetqt/experiment.h"

#include <QString>

namespace Korvan::LibLumetQt::IO {

// What a run archive brings: the experiment and its compensation with the name of the file it
// came from (an empty name and the identity when the archive holds none). A run archive brings no
// exclusion polygons.
struct ZavDataContent
{
    Data::Experiment experiment;
    LibLumet::CompensationWithName compensation;
};

// Reads a reader's run archive (".zavdata") into a complete experiment: chambers, channels,
// scan values, protocols, electronic records, poolings, plot sets and a first analysis (the
// assay's stored settings, else automatic thresholds and one population per channel).
// A problem of the archive, a chip or the shared records throws LibUtils::RuntimeError with one
// message; a chamber that the reader did not analyse, or whose records do not read, is skipped
// with a warning in the log. Any other failure underneath becomes a RuntimeError naming the file.
// Keeps no state; safe to call on a background thread.
ZavDataContent readZavData(const QString& path);

} // namespace Korvan::LibLumetQt::IO
