#pragma once

#include "liblumetqt/model/populationindex.h"

#include <QColor>

#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt::PostProcessors {

// The row of a post-processing target: the position in `targets`, or for linkage analysis the
// index of a channel combination, 0 being the intact fragment.
using TargetIndex = std::uint64_t;

// Field names are the keys under which the configuration is stored in the application's files.
struct CnvAdditionalData
{
    Population::Index reference;
    // The reference's copy number in the genome.
    std::optional<double> cn_ref;

    double cnRef() const { return cn_ref.value_or(1.0); }

    friend bool operator==(const CnvAdditionalData&, const CnvAdditionalData&) = default;
};

struct MafAdditionalData
{
    // The wild-type population.
    Population::Index reference;

    friend bool operator==(const MafAdditionalData&, const MafAdditionalData&) = default;
};

struct GexAdditionalData
{
    // One or more reference genes.
    std::vector<Population::Index> references;

    friend bool operator==(const GexAdditionalData&, const GexAdditionalData&) = default;
};

template <typename AdditionalData>
struct Target : AdditionalData
{
    QColor color;
    Population::Index target;

    friend bool operator==(const Target&, const Target&) = default;
};

struct None
{
    friend bool operator==(const None&, const None&) = default;
};

// With use_same_reference set every target takes the same reference. The flag takes no part in
// equality: it is a way of editing, not a difference of results.
struct Cnv
{
    bool use_same_reference = false;
    std::vector<Target<CnvAdditionalData>> targets;

    // Throws gsl::narrowing_error when the row does not fit 32 unsigned bits; contract: an
    // existing row unless the flag is set, in which case every target changes.
    void setReference(TargetIndex row, Population::Index reference);

    friend bool operator==(const Cnv& a, const Cnv& b) { return a.targets == b.targets; }
};

struct Maf
{
    bool use_same_reference = false;
    std::vector<Target<MafAdditionalData>> targets;

    void setReference(TargetIndex row, Population::Index reference);

    friend bool operator==(const Maf& a, const Maf& b) { return a.targets == b.targets; }
};

struct Gex
{
    bool use_same_reference = false;
    std::vector<Target<GexAdditionalData>> targets;

    void setReferences(TargetIndex row, const std::vector<Population::Index>& references);

    friend bool operator==(const Gex& a, const Gex& b) { return a.targets == b.targets; }
};

struct LinkageAnalysis
{
    // Channel ids in the order the user chose them.
    std::vector<std::uint64_t> channels;

    friend bool operator==(const LinkageAnalysis&, const LinkageAnalysis&) = default;
};

// The kind number is the alternative's position: 0 None, 1 CNV, 2 MAF, 3 GEX, 4 linkage.
using PostProcessor = std::variant<None, Cnv, Maf, Gex, LinkageAnalysis>;

// What a configuration may refer to: the experiment's population count and channel ids.
struct PostProcessorScope
{
    std::size_t populationCount = 0;
    std::vector<std::uint64_t> channelIds;
};

// Every operation that dispatches on the kind throws std::bad_variant_access for a variant left
// without a value.
std::size_t kind(const PostProcessor& configuration);

// Success, or the translated text to show the user. Besides the rules of the set-up page, a
// configuration naming a population or channel outside the scope is refused, since configurations
// come from files and from an experiment that may have lost populations since.
std::expected<void, std::wstring> checkPostProcessor(const PostProcessor& configuration, const PostProcessorScope& scope);

// A number no population can ever have: what a set-up holds where it named a population that was
// removed. Unlike the population count, it cannot come to name a population added later.
inline constexpr Population::Index removedPopulation{std::numeric_limits<std::size_t>::max()};

// Keeps the set-up naming the same populations once the given one has left the list: later numbers
// move down by one and the removed one becomes removedPopulation, so its rows keep their place
// but have no result. Rows are not erased, since results and views address them by position.
void renumberAfterRemoval(PostProcessor& configuration, Population::Index removed);

// Whether the row's target and every one of its references are among the first populationCount
// populations. Files keep set-ups as they were, and a row may name a removed population: a row
// failing this has no result and no caption. True for None and linkage analysis, which
// name no population; false for a row beyond the targets.
bool namesExistingPopulations(const PostProcessor& configuration, TargetIndex row, std::size_t populationCount);

// Targets of CNV, MAF and GEX; 2^n - 1 channel combinations of a linkage analysis over n
// channels (gsl::narrowing_error when that does not fit); 0 for None.
std::uint64_t targetCount(const PostProcessor& configuration);

// The longest reference list. Contract: at least one target.
std::size_t maxReferenceCount(const Gex& configuration);

// Appends a target for the population, coloured by the default palette, referring to the first
// target's reference when the same reference is used, else to population 0 (GEX: none).
void addTarget(Cnv& configuration, Population::Index population);
void addTarget(Maf& configuration, Population::Index population);
void addTarget(Gex& configuration, Population::Index population);

// Erases the target of the row for CNV, MAF and GEX (gsl::narrowing_error beyond 32 signed bits;
// contract: an existing row); changes nothing for None and linkage analysis.
void removeTarget(PostProcessor& configuration, TargetIndex row);

// Stores the flag; turning it on gives every target the first target's reference(s).
void setUseSameReference(Cnv& configuration, bool useSameReference);
void setUseSameReference(Maf& configuration, bool useSameReference);
void setUseSameReference(Gex& configuration, bool useSameReference);

} // namespace Korvan::LibLumetQt::PostProcessors
