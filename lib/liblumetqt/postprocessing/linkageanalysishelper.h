#pragma once

#include "liblumetqt/zoning/channelstate.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::PostProcessors {

// The channel-combination arithmetic of a linkage analysis over n channels c_0 ... c_(n-1), in
// the configured order. A pattern is a mask whose bit b stands for c_b being positive. Patterns
// are numbered by decreasing count of set bits, and within one count by decreasing lexicographic
// order of (bit 0, bit 1, ...): index 0 is the intact fragment (every bit set), index 2^n - 1 the
// pattern with every linkage channel negative, and 0 ... 2^n - 2 are the fragment types, which
// are also the linkage target rows.
class LinkageAnalysisHelper
{
public:
    using Pattern = std::uint64_t;

    // The 2^n patterns in index order. Throws gsl::narrowing_error when 2^n does not fit 32
    // signed bits.
    static std::vector<Pattern> allCombinations(std::size_t n);
    // Contract: the index is below 2^n.
    static Pattern combinationBits(TargetIndex index, std::size_t n);
    // Contract: the pattern has no bit at or beyond n.
    static TargetIndex combinationIndex(Pattern pattern, std::size_t n);
    static std::size_t negativeChannelCount(TargetIndex index, std::size_t n);
    // The indexes of every non-empty proper sub-pattern of the index's pattern.
    static std::set<TargetIndex> subCombinations(TargetIndex index, std::size_t n);

    // Bound to the data set's channels and populations; the linkage channels are channel ids.
    LinkageAnalysisHelper(const Data::ExperimentDataSet& dataSet, std::vector<std::uint64_t> linkageChannels);

    std::size_t channelCount() const { return m_channels.size(); }
    // Keyed by each experiment channel's position in ascending id order: a linkage channel is
    // positive or negative by its bit, any other channel undefined.
    std::map<std::size_t, Zoning::ChannelState> channelStates(TargetIndex index) const;
    // The threshold zones of the pattern, ascending, whatever the other channels show.
    std::vector<std::size_t> combinationZones(TargetIndex index) const;
    // The first population whose zone list equals the given one element for element.
    std::optional<Population::Index> findPopulationWithZones(const std::vector<std::size_t>& zones) const;
    std::optional<Population::Index> populationOfCombination(TargetIndex index) const;
    // For Blue, Green, Red and pattern 101: "B+ G- R+".
    QString populationName(TargetIndex index) const;
    // "Intact Fragment" for index 0; else the initials of the positive channels' colours ("BR").
    QString targetLabel(TargetIndex index) const;

    struct NewPopulation
    {
        std::vector<std::size_t> zones;
        QString name;
    };
    // The populations to add so that every pattern has one: for each pattern in index order that
    // no population (existing, or listed before it) matches by zones, its zones and name. Existing
    // ones are kept as they are.
    static std::vector<NewPopulation> missingCombinationPopulations(const Data::ExperimentDataSet& dataSet,
                                                                    const LinkageAnalysis& configuration);

private:
    QChar colourInitial(std::uint64_t channel) const;

    Pattern patternOf(TargetIndex index) const;

    const Data::ExperimentDataSet* m_dataSet;
    std::vector<std::uint64_t> m_channels;
    // Taken once: every request walks all 2^n patterns.
    std::vector<Pattern> m_patterns;
    std::vector<std::uint64_t> m_channelIds;
};

} // namespace Korvan::LibLumetQt::PostProcessors
