#pragma once

#include "report/reportcells.h"

#include "libpdfgenerator/pdftableblock.h"

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/statistics/concentrationstatistics.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
class Experiment;
} // namespace Korvan::LibLumetQt::Data

namespace Korvan::Tarnwell {

class ChipGrids;

// The rows of the report's wide tables (quality indicators, results, post-processing results):
// a label block for a chamber or a pooling, then list blocks with one line per population or per
// post-processing target. Pooling numbers are positions in the experiment's pooling list. A
// target that names a population removed since shows "n.a." on its lines.
class ResultTables
{
public:
    using Block = LibPdfGenerator::PdfTableBlock;
    using Row = std::vector<Block>;
    using Cells = std::vector<LibPdfGenerator::PdfTableCell>;

    ResultTables(const LibLumetQt::Data::ExperimentDataSet& dataSet, const ReportCells& cells, const ChipGrids& grids);

    // Two header rows: the identification columns (a wide each), the two indicators (a flag and
    // a score column each) and the global flag (c wide); the empty cell under the
    // identification spans b columns.
    std::vector<Row> qualityIndicatorsHeader(double a, std::size_t b, double c) const;
    Row qualityIndicatorsRow(LibLumet::Index chamber) const;

    Row resultTableHeader(double labelWidth, double populationWidth) const;
    Row poolingLabelBlocks(double width, LibLumet::Index chamber, std::size_t pooling) const;
    // A pooled chamber is marked by a 10 pt grey stripe before its label.
    Row chamberLabelBlocks(LibLumet::Index chamber, double width) const;
    Row poolingResultBlocks(LibLumet::Index chamber, double width, std::size_t pooling) const;
    Row chamberResultBlocks(LibLumet::Index chamber, double width) const;

    // The header of the applied post-processing's result table; none for no post-processing.
    Row postProcessingResultHeader(double w0, double w1) const;
    Row poolingPostProcessingBlocks(double width, std::size_t pooling) const;
    Row chamberPostProcessingBlocks(LibLumet::Index chamber, double width) const;

    Cells targetNameCells() const;
    Cells cnRefCells() const;
    void addCnvReferenceBlock(Row& row) const;
    void addPoolingLinkageBlocks(Row& row, std::size_t pooling) const;
    void addChamberLinkageBlocks(Row& row, LibLumet::Index chamber) const;

    // Seven label/value pairs of one population over the pooling's chambers.
    std::vector<ReportCells::LabelValue> pooledPopulationDetails(std::size_t pooling, LibLumetQt::Population::Index population) const;

    // The label/value groups of the post-processing table of a chamber or a pooling of the chamber
    // report: for linkage analysis the total first, then one group per target.
    std::vector<std::vector<ReportCells::LabelValue>> chamberPostProcessingGroups(LibLumet::Index chamber) const;
    std::vector<std::vector<ReportCells::LabelValue>> poolingPostProcessingGroups(std::size_t pooling) const;

    // The validity all chambers share, else 0.
    std::int32_t poolingValidity(const std::vector<LibLumet::Index>& chambers) const;
    // "Valid", "Invalid" or "Undefined".
    static std::wstring validityText(std::int32_t validity);
    // "" for a population removed since.
    std::wstring populationNameText(LibLumetQt::Population::Index population) const;
    std::optional<std::size_t> poolingOf(LibLumet::Index chamber) const;

    const LibLumetQt::PostProcessors::PostProcessor& applied() const;
    bool hasPostProcessing() const;
    bool isLinkagePostProcessing() const;
    bool isMafPostProcessing() const;

private:
    // A chamber alone, or the chambers of a pooling analysed as one sample.
    struct Subject
    {
        std::vector<LibLumet::Index> chambers;
        bool pooled = false;
    };

    Subject chamberSubject(LibLumet::Index chamber) const;
    Subject poolingSubject(std::size_t pooling) const;
    // Empty when the target names a population removed since.
    std::optional<LibLumetQt::Data::ConcentrationStatistics> targetResult(const Subject& subject, std::uint64_t target) const;
    LibLumetQt::Data::ConcentrationStatistics linkageTotal(const Subject& subject) const;
    LibLumetQt::Data::ConcentrationStatistics relativeAbundance(const Subject& subject, std::uint64_t target) const;
    Row postProcessingBlocks(const Subject& subject, double width) const;
    std::vector<std::vector<ReportCells::LabelValue>> postProcessingGroups(const Subject& subject) const;
    void addLinkageBlocks(Row& row, const Subject& subject) const;
    Block listBlock(Cells cells, std::optional<double> width = std::nullopt) const;
    Block textColumn(std::size_t lines, const std::function<std::wstring(std::size_t)>& text,
                     std::optional<double> width = std::nullopt) const;

    const LibLumetQt::Data::ExperimentDataSet& m_dataSet;
    const LibLumetQt::Data::Experiment& m_experiment;
    const ReportCells& m_cells;
    const ChipGrids& m_grids;
};

} // namespace Korvan::Tarnwell
