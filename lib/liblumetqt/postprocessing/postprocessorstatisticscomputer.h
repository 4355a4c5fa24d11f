#pragma once

#include "liblumetqt/statistics/concentrationstatistics.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <QObject>

#include <memory>
#include <mutex>
#include <vector>

namespace Korvan::LibLumetQt::Data {

class ExperimentDataSet;

// The numbers of the applied post-processing analysis: per target row, for one chamber or for a
// list of chambers taken together (a pooling), the CNV copy number, the MAF fraction or the GEX
// ratio with its 95 % bounds. Linkage rows of one chamber are computed together at the chamber's
// first request and kept while the population statistics (by their revision), the populations'
// zones and the applied channels stay as they were: a table asks for every row of every chamber.
// Other requests read the current population statistics each time. Takes none of the data set's
// locks; the kept rows have a lock of their own.
class PostProcessorStatisticsComputer : public QObject
{
    Q_OBJECT

public:
    // Contract: not null; the data set is also the parent.
    explicit PostProcessorStatisticsComputer(ExperimentDataSet* dataSet);
    ~PostProcessorStatisticsComputer() override;

    // Contract for every request: the row is below the applied configuration's target count, and
    // a list of chambers is not empty. Four zeros without an analysis; four NaN for a row naming a
    // population removed since.
    ConcentrationStatistics targetValue(LibLumet::Index chamber, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics targetValue(std::vector<LibLumet::Index> chambers, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics relativeAbundance(LibLumet::Index chamber, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics relativeAbundance(std::vector<LibLumet::Index> chambers, PostProcessors::TargetIndex target) const;
    ConcentrationStatistics totalFragment(LibLumet::Index chamber) const;
    ConcentrationStatistics totalFragment(std::vector<LibLumet::Index> chambers) const;

private:
    template <typename Source>
    ConcentrationStatistics compute(const Source& source, PostProcessors::TargetIndex target) const;

    struct LinkageRows;
    struct LinkageCache;
    std::shared_ptr<const LinkageRows> linkageRows(LibLumet::Index chamber) const;

    ExperimentDataSet* m_dataSet;
    mutable std::mutex m_linkageMutex;
    mutable std::unique_ptr<LinkageCache> m_linkageCache;
};

} // namespace Korvan::LibLumetQt::Data
