#pragma once

#include <QString>

namespace Korvan::LibLumetQt::ReaderExperiment {
class Experiment;
}

// Saving a reader experiment as a reader experiment archive (.lmx), the template the reader runs.
namespace Korvan::LibLumetQt::IO::LmxFileWrite {

// Writes through the save sequence: the target appears only complete, a failure leaves it as it
// was and no temporary file behind. In the regulated mode the experiment receives its record
// identifier first, so that the archive carries it, and the file's checksum is registered before
// it takes the target's place. Throws LibUtils::RuntimeError with the failure's text. The path
// must not be empty (contract).
void write(ReaderExperiment::Experiment& experiment, const QString& path);

} // namespace Korvan::LibLumetQt::IO::LmxFileWrite
