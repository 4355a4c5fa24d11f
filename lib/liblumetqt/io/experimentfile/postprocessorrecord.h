#pragma once

#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/postprocessing/postprocessormanager.h"

#include <QDataStream>

#include <cstdint>
#include <vector>

// The applied post-processing of the experiment file (format version 25 and later): a kind text
// ("None", "Cnv", "Maf", "Gex", "LinkageAnalysis"), then for every kind but "None" a qint64 row
// count and the kind's configuration.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithPostProcessor = 25;

// Throws gsl::narrowing_error for a linkage analysis whose 2^n - 1 rows do not fit 64 bits and
// std::bad_variant_access for a configuration without a value.
void writePostProcessor(QDataStream& stream, const PostProcessors::PostProcessor& configuration);
void writeAppliedPostProcessor(QDataStream& stream, const PostProcessors::PostProcessorManager& manager);

// None, without reading, for files older than version 25. Throws Korvan::LibUtils::RuntimeError
// on an unknown kind (whose configuration could not be skipped), on a GEX target whose reference
// count differs from its list, on a linkage channel that is not one of `channelIds`, and on damage.
// Population indexes are taken as they are: an applied configuration may name a population
// removed since, and its users check it against the populations in place.
PostProcessors::PostProcessor readPostProcessor(QDataStream& stream, unsigned long long formatVersion,
                                                const std::vector<std::uint64_t>& channelIds);
// Reads the record and installs it as both the applied and the temporary configuration; a file
// without one, or with "None", leaves the manager as it is.
void readPostProcessorInto(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& channelIds,
                           PostProcessors::PostProcessorManager& manager);

} // namespace Korvan::LibLumetQt::IO
