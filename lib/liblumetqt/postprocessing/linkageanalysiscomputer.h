#pragma once

#include "liblumetqt/statistics/concentrationstatistics.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::PostProcessors {

// Estimates, from the fractions of droplets showing each pattern of positive and negative
// linkage channels, how many fragments of every type (every non-empty subset of the channels)
// a droplet holds: droplets receive independent Poisson numbers of fragments of each type and
// show the union of their channels. Gives per type its concentration and its share of all
// fragments, and the concentration of all fragments together, each with a 95 % interval.
//
// Built for one request; within it every fragment type is solved once. Starts no thread and
// takes no lock.
class LinkageAnalysisComputer
{
public:
    using Chambers = std::vector<LibLumet::Index>;

    // Where the observations come from: the data set, or a test's counts.
    class IDataFetcher
    {
    public:
        virtual ~IDataFetcher();
        virtual std::uint64_t totalDroplets(const Chambers& chambers) const = 0;
        virtual std::uint64_t totalDroplets(LibLumet::Index chamber) const = 0;
        // Empty when the pattern has no population.
        virtual std::optional<std::uint64_t> combinationPositives(const Chambers& chambers, TargetIndex combination) const = 0;
        virtual std::optional<std::uint64_t> combinationPositives(LibLumet::Index chamber, TargetIndex combination) const = 0;
        virtual std::optional<double> combinationFraction(const Chambers& chambers, TargetIndex combination) const;
        virtual std::optional<double> combinationFraction(LibLumet::Index chamber, TargetIndex combination) const;
    };

    // Reads the population statistics of the combination populations.
    class RealDataFetcher;

    // One fragment type's estimate: x, the probability that a droplet holds at least one such
    // fragment, and the partial derivatives of ln(1 - x) with respect to the observed fractions
    // it depends on, by combination index.
    struct FragmentEstimate
    {
        double x = 0;
        std::map<TargetIndex, double> gradient;
    };

    // Over the data set's applied configuration; without a linkage analysis there is no channel
    // and every request is a contract violation.
    explicit LinkageAnalysisComputer(const Data::ExperimentDataSet* dataSet);
    // Contract: the fetcher is not null and there are at least two channels.
    LinkageAnalysisComputer(std::unique_ptr<IDataFetcher> fetcher, std::vector<std::uint64_t> channels);
    ~LinkageAnalysisComputer();
    LinkageAnalysisComputer(const LinkageAnalysisComputer&) = delete;
    LinkageAnalysisComputer& operator=(const LinkageAnalysisComputer&) = delete;

    // Copies per microlitre of the fragment type (a row below 2^n - 1, contract).
    Data::ConcentrationStatistics concentration(LibLumet::Index chamber, TargetIndex target);
    Data::ConcentrationStatistics concentration(const Chambers& chambers, TargetIndex target);
    // The type's share of all fragments, between 0 and 1.
    Data::ConcentrationStatistics relativeAbundance(LibLumet::Index chamber, TargetIndex target);
    Data::ConcentrationStatistics relativeAbundance(const Chambers& chambers, TargetIndex target);
    Data::ConcentrationStatistics totalFragment(LibLumet::Index chamber);
    Data::ConcentrationStatistics totalFragment(const Chambers& chambers);

    // The estimate of one type over one chamber (for inspection; the requests above use it).
    FragmentEstimate estimate(LibLumet::Index chamber, TargetIndex target);

    // Microlitres: a sphere of radius 37.5 micrometres.
    static double dropletVolume();

private:
    struct Observations;
    struct Solver;

    template <typename Source>
    void observe(const Source& source);
    Data::ConcentrationStatistics concentrationOf(TargetIndex target);
    Data::ConcentrationStatistics relativeAbundanceOf(TargetIndex target);
    Data::ConcentrationStatistics totalFragmentOf();

    std::unique_ptr<IDataFetcher> m_fetcher;
    std::vector<std::uint64_t> m_channels;
    std::unique_ptr<Solver> m_solver;
};

// The multinomial covariance of the counts of categories with fractions p among n droplets:
// n (diag(p) - p p^T), row by row.
std::vector<std::vector<double>> multinomialCovariance(const std::vector<double>& p, double n);

} // namespace Korvan::LibLumetQt::PostProcessors
