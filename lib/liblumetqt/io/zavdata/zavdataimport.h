#pragma once

#include "liblumetqt/io/loadedexperiment.h"

#include <QString>

namespace Korvan::LibLumetQt::IO {

// Reads a reader's run archive (".zavdata") into a complete experiment, with the compensation the
// assay stores under its file name (else the identity, unnamed) and no exclusion polygons. The
// experiment holds chambers, channels, scan values, protocols, electronic records, poolings, plot
// sets and a first analysis (the assay's stored settings, else automatic thresholds and one
// population per channel).
// A problem of the archive, a chip or the shared records throws LibUtils::RuntimeError with one
// message; a chamber that the reader did not analyse, or whose records do not read, is skipped
// with a warning in the log. Any other failure underneath becomes a RuntimeError naming the file.
// Keeps no state; safe to call on a background thread.
LoadedExperiment loadZavData(const QString& path);

} // namespace Korvan::LibLumetQt::IO
