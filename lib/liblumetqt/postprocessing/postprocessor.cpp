/*
 * Validates post-processing configurations and edits their target rows. A PostProcessor is a
 * variant whose None and LinkageAnalysis alternatives get their own branches under std::visit with
 * Overloaded, while every other alternative, such as Cnv, Maf and Gex, goes to a generic branch
 * that works on its targets. Checks return the first refusal as translated text in
 * std::unexpected. The template helpers reach a kind's reference field through a member pointer,
 * so one body serves a single reference (CNV, MAF) and a reference list (GEX).
 */
#include "liblumetqt/postprocessing/postprocessor.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/overloaded.h"
#include "liblumetqt/zoning/poweroftwo.h"

#include <QCoreApplication>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <type_traits>

namespace Korvan::LibLumetQt::PostProcessors {

namespace {

std::unexpected<std::wstring> refusal(const char* text)
{
    // The text is translated at run time in the "PostProcessor" context, the same context the
    // QT_TRANSLATE_NOOP markers below register for extraction, so the lookup finds their entries.
    return std::unexpected(QCoreApplication::translate("PostProcessor", text).toStdWString());
}

constexpr const char* emptyTargets = QT_TRANSLATE_NOOP("PostProcessor", "Post processing target list can not be empty");
constexpr const char* sameAsReference =
    QT_TRANSLATE_NOOP("PostProcessor", "It is not allowed to set the same population as target and reference. Please review the post processing configuration.");
constexpr const char* emptyGexReferences = QT_TRANSLATE_NOOP("PostProcessor", "A GEX reference list can not be empty.");
constexpr const char* tooFewChannels = QT_TRANSLATE_NOOP("PostProcessor", "Linkage analysis must contain as least 2 channels");
constexpr const char* repeatedChannel = QT_TRANSLATE_NOOP("PostProcessor", "A same channel can not appear multiple times in linkage analysis configuration");
constexpr const char* unknownPopulation =
    QT_TRANSLATE_NOOP("PostProcessor", "Post processing target refers to a population that does not exist. Please review the post processing configuration.");
constexpr const char* unknownChannel = QT_TRANSLATE_NOOP("PostProcessor", "Linkage analysis refers to a channel that the experiment does not have.");

// These overloads give every target kind a list of references, so the checks below treat one
// reference and many alike.
std::vector<Population::Index> referencesOf(const Target<CnvAdditionalData>& target) { return {target.reference}; }
std::vector<Population::Index> referencesOf(const Target<MafAdditionalData>& target) { return {target.reference}; }
std::vector<Population::Index> referencesOf(const Target<GexAdditionalData>& target) { return target.references; }

template <typename Row>
bool populationsExist(const Row& target, std::size_t populationCount)
{
    // A population exists when its position is below the count: with 4 populations, positions 0 to
    // 3 pass and 4 fails.
    const auto exists = [&](Population::Index population) { return population.position < populationCount; };
    const auto references = referencesOf(target);
    return exists(target.target) && std::all_of(references.begin(), references.end(), exists);
}

template <typename Configuration>
std::expected<void, std::wstring> checkTargets(const Configuration& configuration, const PostProcessorScope& scope)
{
    if (configuration.targets.empty())
        return refusal(emptyTargets);
    for (const auto& target : configuration.targets) {
        const auto references = referencesOf(target);
        // if constexpr compiles the empty-list check only for GEX; CNV and MAF lists always hold
        // one element.
        if constexpr (std::is_same_v<Configuration, Gex>) {
            if (references.empty())
                return refusal(emptyGexReferences);
        }
        if (std::find(references.begin(), references.end(), target.target) != references.end())
            return refusal(sameAsReference);
    }
    // Existence is checked in a second pass, so a structural refusal in any row wins: if row 0
    // names an unknown population and row 1 uses its target as reference, the answer is the
    // same-as-reference text.
    for (const auto& target : configuration.targets) {
        if (!populationsExist(target, scope.populationCount))
            return refusal(unknownPopulation);
    }
    return {};
}

std::expected<void, std::wstring> checkLinkage(const LinkageAnalysis& configuration, const PostProcessorScope& scope)
{
    const auto& channels = configuration.channels;
    // Refusals come in a fixed order: too few channels, then repeats, then channels the scope
    // lacks.
    if (channels.size() < 2)
        return refusal(tooFewChannels);
    for (auto channel = channels.begin(); channel != channels.end(); ++channel) {
        // Each channel is compared only with those after it, so a repeat is found at its first
        // occurrence; [7, 3, 7] is refused at the first 7.
        if (std::find(std::next(channel), channels.end(), *channel) != channels.end())
            return refusal(repeatedChannel);
    }
    for (const auto channel : channels) {
        if (std::find(scope.channelIds.begin(), scope.channelIds.end(), channel) == scope.channelIds.end())
            return refusal(unknownChannel);
    }
    return {};
}

template <typename Targets, typename Assign>
void assignReference(bool useSameReference, Targets& targets, TargetIndex row, Assign assign)
{
    // gsl::narrow throws for a row beyond 32 unsigned bits even when the row is then ignored.
    const auto position = gsl::narrow<std::uint32_t>(row);
    // With a shared reference the row is not used and every target receives the value.
    if (useSameReference) {
        for (auto& target : targets)
            assign(target);
        return;
    }
    Expects(position < targets.size());
    assign(targets[position]);
}

template <typename Configuration>
auto& appendTarget(Configuration& configuration, Population::Index population)
{
    const auto count = gsl::narrow<std::int32_t>(configuration.targets.size());
    const auto paletteSize = static_cast<std::int32_t>(defaultTargetColors.size());
    auto& added = configuration.targets.emplace_back();
    // Colours cycle by row count: with a palette of four colours the fifth target (count 4) gets
    // the first colour again.
    added.color = QColor(defaultTargetColors[static_cast<std::size_t>(count % paletteSize)]);
    added.target = population;
    // The returned reference points into the vector and holds only until targets next changes.
    return added;
}

// The reference field of a kind's targets: one population for CNV and MAF, a list for GEX.
template <typename Configuration, typename Field>
void appendTargetWith(Configuration& configuration, Population::Index population, Field field)
{
    using Reference = std::remove_cvref_t<decltype(configuration.targets.front().*field)>;
    const bool copyFirst = configuration.use_same_reference && !configuration.targets.empty();
    // The first row's reference is copied before appendTarget, because emplace_back may reallocate
    // and leave front() dangling. Without a shared reference, or with no rows yet, the new row
    // gets a default-constructed value.
    Reference reference = copyFirst ? configuration.targets.front().*field : Reference{};
    appendTarget(configuration, population).*field = std::move(reference);
}

template <typename Configuration, typename Field>
void shareFirstReference(Configuration& configuration, bool flag, Field field)
{
    configuration.use_same_reference = flag;
    if (!flag || configuration.targets.empty())
        return;
    // Taken by value, so the assigned value stays fixed while the loop rewrites every row, the
    // first included; turning the flag off leaves rows unchanged.
    const auto reference = configuration.targets.front().*field;
    for (auto& target : configuration.targets)
        target.*field = reference;
}

} // namespace

void Cnv::setReference(TargetIndex row, Population::Index reference)
{
    assignReference(use_same_reference, targets, row, [&](auto& target) { target.reference = reference; });
}

void Maf::setReference(TargetIndex row, Population::Index reference)
{
    assignReference(use_same_reference, targets, row, [&](auto& target) { target.reference = reference; });
}

void Gex::setReferences(TargetIndex row, const std::vector<Population::Index>& references)
{
    assignReference(use_same_reference, targets, row, [&](auto& target) { target.references = references; });
}

std::size_t kind(const PostProcessor& configuration)
{
    // A variant left valueless by a throwing assignment reports std::variant_npos from index();
    // throwing keeps that value from being used as a kind.
    if (configuration.valueless_by_exception())
        throw std::bad_variant_access();
    return configuration.index();
}

std::expected<void, std::wstring> checkPostProcessor(const PostProcessor& configuration, const PostProcessorScope& scope)
{
    // For None and LinkageAnalysis the non-template lambdas win over the generic one, so only the
    // remaining kinds reach checkTargets.
    return std::visit(Overloaded{
                          [](const None&) -> std::expected<void, std::wstring> { return {}; },
                          [&](const LinkageAnalysis& linkage) { return checkLinkage(linkage, scope); },
                          [&](const auto& withTargets) { return checkTargets(withTargets, scope); },
                      },
                      configuration);
}

bool namesExistingPopulations(const PostProcessor& configuration, TargetIndex row, std::size_t populationCount)
{
    return std::visit(Overloaded{
                          [](const None&) { return true; },
                          [](const LinkageAnalysis&) { return true; },
                          [&](const auto& withTargets) {
                              // A row past the end counts as not naming existing populations;
                              // kinds without target rows always pass.
                              return row < withTargets.targets.size() && populationsExist(withTargets.targets[row], populationCount);
                          },
                      },
                      configuration);
}

void renumberAfterRemoval(PostProcessor& configuration, Population::Index removed)
{
    // For removed 2: position 2 becomes removedPopulation, 3 becomes 2 and 1 stays. Positions
    // already marked removed are never decremented, so they stay marked through later removals.
    const auto renumber = [removed](Population::Index& population) {
        if (population == removed)
            population = removedPopulation;
        else if (population > removed && population != removedPopulation)
            --population.position;
    };
    std::visit(Overloaded{
                   [](None&) {},
                   [](LinkageAnalysis&) {},
                   [&](auto& withTargets) {
                       for (auto& row : withTargets.targets) {
                           renumber(row.target);
                           // GEX rows renumber every reference in the list, CNV and MAF rows their
                           // single reference.
                           if constexpr (std::is_same_v<std::decay_t<decltype(withTargets)>, Gex>)
                               std::for_each(row.references.begin(), row.references.end(), renumber);
                           else
                               renumber(row.reference);
                       }
                   },
               },
               configuration);
}

std::uint64_t targetCount(const PostProcessor& configuration)
{
    return std::visit(Overloaded{
                          [](const None&) -> std::uint64_t { return 0; },
                          [](const LinkageAnalysis& linkage) -> std::uint64_t {
                              // One row per pattern except the all-negative one: three channels
                              // give 2^3 - 1 = 7 rows.
                              return Zoning::exactPowerOfTwo(linkage.channels.size()) - 1;
                          },
                          [](const auto& withTargets) -> std::uint64_t { return withTargets.targets.size(); },
                      },
                      configuration);
}

std::size_t maxReferenceCount(const Gex& configuration)
{
    Expects(!configuration.targets.empty());
    std::size_t longest = 0;
    for (const auto& target : configuration.targets)
        longest = std::max(longest, target.references.size());
    return longest;
}

void addTarget(Cnv& configuration, Population::Index population)
{
    appendTargetWith(configuration, population, &CnvAdditionalData::reference);
}

void addTarget(Maf& configuration, Population::Index population)
{
    appendTargetWith(configuration, population, &MafAdditionalData::reference);
}

void addTarget(Gex& configuration, Population::Index population)
{
    appendTargetWith(configuration, population, &GexAdditionalData::references);
}

void removeTarget(PostProcessor& configuration, TargetIndex row)
{
    std::visit(Overloaded{
                   [](None&) {},
                   [](LinkageAnalysis&) {},
                   [&](auto& withTargets) {
                       // Narrowed to int32 for the iterator offset; rows after the removed one
                       // move up by one, and kinds without target rows ignore the call.
                       const auto position = gsl::narrow<std::int32_t>(row);
                       Expects(static_cast<std::size_t>(position) < withTargets.targets.size());
                       withTargets.targets.erase(withTargets.targets.begin() + position);
                   },
               },
               configuration);
}

void setUseSameReference(Cnv& configuration, bool useSameReference)
{
    shareFirstReference(configuration, useSameReference, &CnvAdditionalData::reference);
}

void setUseSameReference(Maf& configuration, bool useSameReference)
{
    shareFirstReference(configuration, useSameReference, &MafAdditionalData::reference);
}

void setUseSameReference(Gex& configuration, bool useSameReference)
{
    shareFirstReference(configuration, useSameReference, &GexAdditionalData::references);
}

} // namespace Korvan::LibLumetQt::PostProcessors
