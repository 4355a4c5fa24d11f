#pragma once

#include "liblumetqt/model/channelvalues.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/experimentchannel.h"
#include "liblumetqt/model/imageanalysisconfig.h"

#include "libelectronicrecords/regulatorydata.h"

#include <QDataStream>

#include <optional>

// The experiment itself inside the experiment file: its own fields, its chambers and the record
// groups (zonings, populations, poolings, plot sets, protocols, post-processing), in one fixed
// order. Everything read from the file is checked before it reaches the experiment, so bad
// content ends the load with Korvan::LibUtils::RuntimeError instead of breaking the model.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithThresholdZoning = 16;
inline constexpr unsigned long long firstFormatVersionWithElectronicRecords = 23;
inline constexpr unsigned long long firstFormatVersionWithChannelNames = 20;

// Builds the experiment of a file of the given format version around the image-analysis
// configuration the container read before it; files older than version 20 get their channels
// renumbered and the configuration rebuilt on them. Throws Korvan::LibUtils::RuntimeError on bad
// content and damage, gsl::narrowing_error on a negative channel id and std::bad_variant_access
// when the stored thresholds are a polygon zoning.
Data::Experiment readExperimentBody(QDataStream& stream, unsigned long long formatVersion,
                                    LibLumet::ImageAnalysisConfig imageAnalysisConfig = {});
// Always the current format version. Throws gsl::narrowing_error for a channel id beyond 63 bits.
void writeExperimentBody(QDataStream& stream, const Data::Experiment& experiment);

Data::ExperimentChannels readChannelMap(QDataStream& stream, unsigned long long formatVersion);
// Old palette colours come out as their current ones; files older than version 20 name each
// channel after its fluorophore.
Data::ExperimentChannel readChannel(QDataStream& stream, unsigned long long formatVersion);
// Exposure times of files older than version 20 on channels 0, 1, 2 come out on 0, 2, 4.
Data::ChannelValues readScanningValues(QDataStream& stream, unsigned long long formatVersion);
// Throws Korvan::LibUtils::RuntimeError with the parser's reason when the stored records do not
// parse; none without reading for files older than version 23.
std::optional<LibElectronicRecords::RegulatoryData> readRegulatoryBlock(QDataStream& stream, unsigned long long formatVersion);

// Files older than version 20: one configuration channel per experiment channel, named "Chan",
// the id, "-" and the fluorophore, and the reference channel on the new numbering.
void upgradeLegacyImageAnalysisConfig(LibLumet::ImageAnalysisConfig& config, const Data::ExperimentChannels& channels);

} // namespace Korvan::LibLumetQt::IO
