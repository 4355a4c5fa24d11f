#pragma once

#include "liblumetqt/io/loadedexperiment.h"

#include <QString>

namespace Korvan::LibLumetQt::IO {

// A reader experiment archive (.lmx) as an experiment: one chamber for every chamber folder that
// holds analysis results, in chip-position order, with the archive's poolings, compensation,
// analysis and plot settings and electronic records. Every failure is a LibUtils::RuntimeError
// naming the archive and, where one is at fault, the entry: "Unable to open file " + path for a
// file that is no zip archive, "Unable to load lmx file" for electronic records that do not
// read. Nothing is kept of a failed import.
LoadedExperiment loadLmxArchive(const QString& path);

} // namespace Korvan::LibLumetQt::IO
