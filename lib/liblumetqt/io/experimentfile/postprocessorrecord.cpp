/*
 * Writes and reads the applied post-processing configuration, a variant of None, CNV, MAF, GEX and
 * linkage analysis. The kind is stored as the kindNames text at the variant's position. For any
 * other kind than None, a row count and that kind's body follow. The body is the targets and a
 * same-reference flag for CNV, MAF and GEX, or a channel list for linkage. Reading maps the text
 * back to its position and dispatches to readTargets for the matching configuration type. There,
 * each readTarget overload mirrors its writeTarget field by field. readPostProcessorInto hands the
 * manager only a configuration other than None.
 */
#include "liblumetqt/io/experimentfile/postprocessorrecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

namespace Korvan::LibLumetQt::IO {

namespace {

using namespace PostProcessors;

// By the alternative's position in the variant.
constexpr std::array<const wchar_t*, 5> kindNames{L"None", L"Cnv", L"Maf", L"Gex", L"LinkageAnalysis"};

// The fewest bytes a target takes: index and colour, then CNV a reference and the copy-number
// flag, MAF a reference, GEX the reference count and an empty list.
constexpr std::uint64_t cnvTargetBytes = 8 + 11 + 8 + 1;
constexpr std::uint64_t mafTargetBytes = 8 + 11 + 8;
// For GEX the trailing 4 is the count of the empty reference list, which follows the 8-byte
// declared count; CNV adds up to 28, MAF to 27 and GEX to 31.
constexpr std::uint64_t gexTargetBytes = 8 + 11 + 8 + 4;

Population::Index readPopulationIndex(QDataStream& stream, const wchar_t* what)
{
    // The raw value becomes an index without a range check.
    return Population::Index(readUInt64Bits(stream, what));
}

void writePopulationIndex(QDataStream& stream, Population::Index index)
{
    writeUInt64Bits(stream, index.position);
}

void writeTarget(QDataStream& stream, const Target<CnvAdditionalData>& target)
{
    writePopulationIndex(stream, target.target);
    writeColor(stream, target.color);
    writePopulationIndex(stream, target.reference);
    // The flag comes first so the reader knows whether a double follows; an absent copy number
    // writes no double.
    writeBool(stream, target.cn_ref.has_value());
    if (target.cn_ref)
        writeDouble(stream, *target.cn_ref);
}

void writeTarget(QDataStream& stream, const Target<MafAdditionalData>& target)
{
    writePopulationIndex(stream, target.target);
    writeColor(stream, target.color);
    writePopulationIndex(stream, target.reference);
}

void writeTarget(QDataStream& stream, const Target<GexAdditionalData>& target)
{
    writePopulationIndex(stream, target.target);
    writeColor(stream, target.color);
    // The references are counted twice, once as a 64-bit value and once as the list's container
    // count. readTarget refuses a target whose two counts differ.
    writeUInt64Bits(stream, target.references.size());
    writeContainerCount(stream, target.references.size());
    for (const Population::Index reference : target.references)
        writePopulationIndex(stream, reference);
}

void readTarget(QDataStream& stream, Target<CnvAdditionalData>& target)
{
    target.target = readPopulationIndex(stream, L"a CNV target");
    target.color = readColor(stream, L"a CNV target colour");
    target.reference = readPopulationIndex(stream, L"a CNV reference");
    // When the flag is false, cn_ref stays as the freshly resized target left it.
    if (readBool(stream, L"a CNV copy-number flag"))
        target.cn_ref = readDouble(stream, L"a CNV reference copy number");
}

void readTarget(QDataStream& stream, Target<MafAdditionalData>& target)
{
    target.target = readPopulationIndex(stream, L"a MAF target");
    target.color = readColor(stream, L"a MAF target colour");
    target.reference = readPopulationIndex(stream, L"a MAF reference");
}

void readTarget(QDataStream& stream, Target<GexAdditionalData>& target)
{
    target.target = readPopulationIndex(stream, L"a GEX target");
    target.color = readColor(stream, L"a GEX target colour");
    const std::uint64_t declared = readUInt64Bits(stream, L"a GEX reference count");
    const std::vector<std::uint64_t> references = readUInt64List(stream, L"a GEX reference list");
    // The list's own count is what keeps the stream aligned; a target that disagrees with itself
    // cannot say which of its references are meant.
    if (declared != references.size())
        throwDamagedFile(L"a GEX target declares " + std::to_wstring(declared) + L" references but lists "
                         + std::to_wstring(references.size()) + L".");
    target.references.reserve(references.size());
    // Each raw value becomes a Population::Index as it stands.
    for (const std::uint64_t reference : references)
        target.references.emplace_back(reference);
}

template <typename Configuration>
void writeTargets(QDataStream& stream, const Configuration& configuration)
{
    // No count is written here; the row count that writePostProcessor writes before the targets
    // tells the reader how many there are.
    for (const auto& target : configuration.targets)
        writeTarget(stream, target);
    writeBool(stream, configuration.use_same_reference);
}

template <typename Configuration>
Configuration readTargets(QDataStream& stream, std::size_t rowCount)
{
    Configuration configuration;
    // resize makes default targets, which readTarget fills in stream order.
    configuration.targets.resize(rowCount);
    for (auto& target : configuration.targets)
        readTarget(stream, target);
    configuration.use_same_reference = readBool(stream, L"the same-reference flag");
    return configuration;
}

LinkageAnalysis readLinkage(QDataStream& stream, const std::vector<std::uint64_t>& channelIds)
{
    LinkageAnalysis configuration;
    configuration.channels = readUInt64List(stream, L"the linkage analysis channels");
    for (const std::uint64_t channel : configuration.channels) {
        // A linear search per channel: every channel must be one of the experiment's.
        if (std::find(channelIds.begin(), channelIds.end(), channel) == channelIds.end())
            throwDamagedFile(L"the linkage analysis names channel " + std::to_wstring(channel) + L", which the experiment does not have.");
    }
    // Each channel is one bit of the linkage's zones: a repeated one would count its droplets twice.
    requireReaderChannels(configuration.channels, L"the linkage analysis");
    return configuration;
}

} // namespace

void writePostProcessor(QDataStream& stream, const PostProcessor& configuration)
{
    // Computed first, so that a linkage analysis too wide to count leaves no kind text behind.
    const std::uint64_t rowCount = targetCount(configuration);
    // The kind text comes before any row count, matching the order readPostProcessor reads.
    writeWideText(stream, kindNames.at(kind(configuration)));
    std::visit(
        [&](const auto& alternative) {
            using Alternative = std::decay_t<decltype(alternative)>;
            if constexpr (std::is_same_v<Alternative, None>) {
                return;
            } else {
                // For target kinds this is the number of targets readTargets will read; for a
                // linkage analysis it is the value the reader skips.
                writeUInt64Bits(stream, rowCount);
                if constexpr (std::is_same_v<Alternative, LinkageAnalysis>)
                    writeUInt64List(stream, alternative.channels);
                else
                    writeTargets(stream, alternative);
            }
        },
        configuration);
}

void writeAppliedPostProcessor(QDataStream& stream, const PostProcessorManager& manager)
{
    writePostProcessor(stream, manager.appliedPostProcessor());
}

PostProcessor readPostProcessor(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& channelIds)
{
    // Files before version 25 have no record at all, so nothing is consumed.
    if (formatVersion < firstFormatVersionWithPostProcessor)
        return None{};
    const std::wstring kindText = readWideText(stream, L"the post-processing kind");
    // None has no row count or body after its text.
    if (kindText == kindNames[0])
        return None{};
    // The search starts after None, so a found position equals the variant position from 1 to 4.
    const auto known = std::find(kindNames.begin() + 1, kindNames.end(), kindText);
    // The configuration of an unknown kind has no known length, so nothing after it could be read.
    if (known == kindNames.end())
        throwDamagedFile(L"the post-processing kind \"" + kindText + L"\" is unknown.");
    const wchar_t* const rowCount = L"the post-processing row count";
    // Positions 1 to 3 are CNV, MAF and GEX; 4 reaches default as the linkage analysis.
    switch (known - kindNames.begin()) {
    case 1:
        // The row count is read with the smallest target size of its kind before the targets are
        // read.
        return readTargets<Cnv>(stream, readRecordCount(stream, cnvTargetBytes, rowCount));
    case 2:
        return readTargets<Maf>(stream, readRecordCount(stream, mafTargetBytes, rowCount));
    case 3:
        return readTargets<Gex>(stream, readRecordCount(stream, gexTargetBytes, rowCount));
    default:
        // The row count of a linkage analysis follows from its channels and is not needed.
        readInt64(stream, rowCount);
        return readLinkage(stream, channelIds);
    }
}

void readPostProcessorInto(QDataStream& stream, unsigned long long formatVersion, const std::vector<std::uint64_t>& channelIds,
                           PostProcessorManager& manager)
{
    PostProcessor configuration = readPostProcessor(stream, formatVersion, channelIds);
    // A None result leaves the manager's existing configuration untouched.
    if (!std::holds_alternative<None>(configuration))
        manager.setPostProcessor(std::move(configuration));
}

} // namespace Korvan::LibLumetQt::IO
