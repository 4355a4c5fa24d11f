#pragma once

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "libutils/polygon.h"

#include <QDataStream>

#include <string>
#include <vector>

// The experiment file as a whole: a 64-bit format version, the image-analysis configuration, the
// experiment, the named compensation and every chamber's exclusion areas. Versions 15 to 26 are
// read, older content brought up to date on the way; 26 is written.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long oldestReadableFormatVersion = 15;
inline constexpr unsigned long long currentFormatVersion = 26;
inline constexpr unsigned long long firstFormatVersionWithCompensationName = 17;
inline constexpr unsigned long long firstFormatVersionWithConfigurationName = 18;

// Reads a whole file from its start. Throws Korvan::LibUtils::RuntimeError: "format is too old : "
// and the version, "Software version too old to read this file.", and every refusal of the
// records inside, damage included; gsl::narrowing_error and std::bad_variant_access pass through
// from the experiment. A file that ends early is damage, never a shorter experiment.
LoadedExperiment readExperimentFileStream(QDataStream& stream);

// Contract: one exclusion list per chamber. Throws Korvan::LibUtils::RuntimeError when a record
// cannot be encoded, before anything is written for a compensation `compensationToSave` refuses;
// the stream's status tells whether the device took every byte.
void writeExperimentFileStream(QDataStream& stream, const Data::Experiment& experiment, const std::wstring& compensationName,
                               const LibLumet::Compensation& compensation,
                               const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons);

// The compensation a save writes for this experiment, which its reader takes back: the matrix
// itself when its size is the experiment's channel count, an identity of that size in place of an
// identity of another size. Throws Korvan::LibUtils::RuntimeError for any other matrix of the wrong
// size, so that nothing is written.
LibLumet::Compensation compensationToSave(const Data::Experiment& experiment, const LibLumet::Compensation& compensation);

std::vector<LibUtils::PolygonContainer_t> readExclusionPolygons(QDataStream& stream);
// Throws gsl::narrowing_error for a count beyond a signed 32-bit value.
void writeExclusionPolygons(QDataStream& stream, const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons);

} // namespace Korvan::LibLumetQt::IO
