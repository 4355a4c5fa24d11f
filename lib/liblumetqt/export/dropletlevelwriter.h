#pragma once

#include <QDir>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

// Replaces the folder `name` inside the directory by a new empty one and returns it. An existing
// folder (or a link of that name, removed as a link and never followed) goes with its content.
// Throws LibUtils::RuntimeError "Unable to create directory <path>" when it cannot be made.
QDir createSubDirectory(const QDir& directory, const std::wstring& name);

// Writes "droplet-level-data/RawData" and, when a compensation is applied,
// "droplet-level-data/CompensatedData" inside the directory: per chamber one file of all kept
// droplets and per population one file of its positives and one of its negatives. Returns the
// "droplet-level-data" folder. Throws LibUtils::RuntimeError for a folder or file that cannot be
// made, a raw droplet lacking a channel, and a chamber whose kept raw droplets do not match its
// buffer; files written before stay.
QDir writeDropletLevelFiles(const Data::ExperimentDataSet& dataSet, const QDir& directory);

} // namespace Korvan::LibLumetQt::IO
