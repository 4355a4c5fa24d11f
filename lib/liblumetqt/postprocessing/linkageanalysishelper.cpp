/*
 * Maps the 2^n channel patterns of a linkage analysis to fixed indexes and ties each pattern to
 * the data set's threshold zones and populations. allCombinations sets the index order; the static
 * functions recompute it on each call, while the constructor stores it once in m_patterns.
 * channelStates turns a pattern into per-channel states, combinationZones turns those into zones,
 * and findPopulationWithZones looks the zones up among the data set's populations. populationName
 * and targetLabel build display text from channel colour initials, and
 * missingCombinationPopulations uses a temporary helper to list the populations still to be
 * created.
 */
#include "liblumetqt/postprocessing/linkageanalysishelper.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>

#include <algorithm>
#include <bit>

namespace Korvan::LibLumetQt::PostProcessors {

namespace {

// The pattern's bits read from bit 0 upwards as a number whose first digit is bit 0, so that
// comparing these numbers compares the bit sequences lexicographically.
std::uint64_t sequenceValue(std::uint64_t pattern, std::size_t n)
{
    // Bit 0 becomes the most significant of the n digits: for n = 3, pattern 0b101 gives 101 = 5,
    // 0b001 gives 100 = 4 and 0b100 gives 001 = 1.
    std::uint64_t value = 0;
    for (std::size_t b = 0; b < n; ++b)
        value = (value << 1) | ((pattern >> b) & 1u);
    return value;
}

} // namespace

std::vector<LinkageAnalysisHelper::Pattern> LinkageAnalysisHelper::allCombinations(std::size_t n)
{
    // The bound keeps the shift within 64 bits; gsl::narrow then throws for n of 31 or more, where
    // 2^n exceeds the int32 range.
    Expects(n < 63);
    const auto count = gsl::narrow<std::int32_t>(std::uint64_t{1} << n);
    std::vector<Pattern> patterns(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < patterns.size(); ++i)
        patterns[i] = i;
    // More positive channels sort first, then larger sequence values; for n = 3 this yields 7, 3,
    // 5, 6, 1, 2, 4, 0, so index 0 is all positive and the last index is all negative.
    std::sort(patterns.begin(), patterns.end(), [n](Pattern a, Pattern b) {
        const int bitsA = std::popcount(a);
        const int bitsB = std::popcount(b);
        if (bitsA != bitsB)
            return bitsA > bitsB;
        return sequenceValue(a, n) > sequenceValue(b, n);
    });
    return patterns;
}

LinkageAnalysisHelper::Pattern LinkageAnalysisHelper::combinationBits(TargetIndex index, std::size_t n)
{
    // All 2^n patterns are rebuilt and sorted on every call, as in combinationIndex and
    // subCombinations.
    const auto patterns = allCombinations(n);
    Expects(index < patterns.size());
    return patterns[index];
}

TargetIndex LinkageAnalysisHelper::combinationIndex(Pattern pattern, std::size_t n)
{
    const auto patterns = allCombinations(n);
    const auto found = std::find(patterns.begin(), patterns.end(), pattern);
    Expects(found != patterns.end());
    return static_cast<TargetIndex>(found - patterns.begin());
}

std::size_t LinkageAnalysisHelper::negativeChannelCount(TargetIndex index, std::size_t n)
{
    return n - static_cast<std::size_t>(std::popcount(combinationBits(index, n)));
}

std::set<TargetIndex> LinkageAnalysisHelper::subCombinations(TargetIndex index, std::size_t n)
{
    const auto patterns = allCombinations(n);
    Expects(index < patterns.size());
    const Pattern pattern = patterns[index];
    std::set<TargetIndex> subs;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        const Pattern candidate = patterns[i];
        // Only non-empty strict subsets are kept. For n = 3 and index 1 (pattern 0b011) the result
        // is {4, 5}, the patterns 0b001 and 0b010.
        if (candidate != 0 && candidate != pattern && (candidate & ~pattern) == 0)
            subs.insert(i);
    }
    return subs;
}

LinkageAnalysisHelper::LinkageAnalysisHelper(const Data::ExperimentDataSet& dataSet, std::vector<std::uint64_t> linkageChannels)
    : m_dataSet(&dataSet)
    , m_channels(std::move(linkageChannels))
    , m_patterns(allCombinations(m_channels.size()))
    , m_channelIds(dataSet.channelIds())
{
}

LinkageAnalysisHelper::Pattern LinkageAnalysisHelper::patternOf(TargetIndex index) const
{
    Expects(index < m_patterns.size());
    return m_patterns[index];
}

std::map<std::size_t, Zoning::ChannelState> LinkageAnalysisHelper::channelStates(TargetIndex index) const
{
    const Pattern pattern = patternOf(index);
    const auto& ids = m_channelIds;
    std::map<std::size_t, Zoning::ChannelState> states;
    for (std::size_t position = 0; position < ids.size(); ++position)
        states[position] = Zoning::ChannelState::Undefined;
    for (std::size_t b = 0; b < m_channels.size(); ++b) {
        // Bit b of the pattern belongs to m_channels[b]; a linkage channel missing from the data
        // set's ids breaks the contract.
        const auto found = std::find(ids.begin(), ids.end(), m_channels[b]);
        Expects(found != ids.end());
        const auto position = static_cast<std::size_t>(found - ids.begin());
        states[position] = ((pattern >> b) & 1u) != 0 ? Zoning::ChannelState::Positive : Zoning::ChannelState::Negative;
    }
    return states;
}

std::vector<std::size_t> LinkageAnalysisHelper::combinationZones(TargetIndex index) const
{
    return Zoning::zonesMatchingChannelStates(channelStates(index));
}

std::optional<Population::Index> LinkageAnalysisHelper::findPopulationWithZones(const std::vector<std::size_t>& zones) const
{
    for (std::size_t position = 0; position < m_dataSet->populationCount(); ++position) {
        const Population::Index population(position);
        // The lists are compared element by element, so the same zones in another order do not
        // match.
        if (m_dataSet->population(population).zones == zones)
            return population;
    }
    return std::nullopt;
}

std::optional<Population::Index> LinkageAnalysisHelper::populationOfCombination(TargetIndex index) const
{
    return findPopulationWithZones(combinationZones(index));
}

QChar LinkageAnalysisHelper::colourInitial(std::uint64_t channel) const
{
    const auto names = channelColorNames();
    const auto found = names.find(gsl::narrow<std::int32_t>(channel));
    // Unknown channels and empty colour names show as '?'; gsl::narrow throws for a channel id
    // beyond 32 signed bits.
    if (found == names.end() || found->second.isEmpty())
        return QChar('?');
    return found->second.front();
}

QString LinkageAnalysisHelper::populationName(TargetIndex index) const
{
    const Pattern pattern = patternOf(index);
    QString name;
    for (std::size_t b = 0; b < m_channels.size(); ++b) {
        name += colourInitial(m_channels[b]);
        name += ((pattern >> b) & 1u) != 0 ? QStringLiteral("+ ") : QStringLiteral("- ");
    }
    // simplified() drops the space after the last sign: with initials B and G and pattern 0b01,
    // "B+ G- " becomes "B+ G-".
    return name.simplified();
}

QString LinkageAnalysisHelper::targetLabel(TargetIndex index) const
{
    if (index == 0)
        return QCoreApplication::translate("LinkageAnalysisHelper", "Intact Fragment");
    const Pattern pattern = patternOf(index);
    QString label;
    for (std::size_t b = 0; b < m_channels.size(); ++b) {
        // Initials follow the configured channel order; the all-negative index yields an empty
        // label.
        if (((pattern >> b) & 1u) != 0)
            label += colourInitial(m_channels[b]);
    }
    return label;
}

std::vector<LinkageAnalysisHelper::NewPopulation> LinkageAnalysisHelper::missingCombinationPopulations(
    const Data::ExperimentDataSet& dataSet, const LinkageAnalysis& configuration)
{
    const LinkageAnalysisHelper helper(dataSet, configuration.channels);
    const std::size_t patterns = std::size_t{1} << configuration.channels.size();
    std::vector<NewPopulation> missing;
    for (TargetIndex k = 0; k < patterns; ++k) {
        auto zones = helper.combinationZones(k);
        // Checking the list as well as the data set means patterns with equal zone lists produce
        // one entry, named after the lowest such index.
        const bool listed = std::any_of(missing.begin(), missing.end(), [&zones](const NewPopulation& p) { return p.zones == zones; });
        if (listed || helper.findPopulationWithZones(zones))
            continue;
        missing.push_back({std::move(zones), helper.populationName(k)});
    }
    return missing;
}

} // namespace Korvan::LibLumetQt::PostProcessors
