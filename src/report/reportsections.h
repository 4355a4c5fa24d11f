#pragma once

#include "report/chamberimageexport.h"
#include "report/chipgrids.h"
#include "report/pdfreportsections.h"
#include "report/reportcells.h"
#include "report/resulttables.h"

#include "liblumetqt/model/poolingindex.h"
#include "liblumetqt/model/protocolutils.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
class Experiment;
} // namespace Korvan::LibLumetQt::Data

namespace Korvan::LibLumet {
struct LumetInfos;
}

namespace Korvan::Tarnwell {

// The body of the analysis report of the data set's loaded experiment (an experiment without
// chambers fails the report at its first section): traceability, set-up, reading and thermocycling programs, chip layout, the
// chambers' dot plots and the audit trail. Reads the experiment without its lock: the window is
// frozen while the report runs.
class ReportSections : public PdfReportSections
{
public:
    // An empty image export places no image.
    ReportSections(const LibLumetQt::Data::ExperimentDataSet& dataSet, ChamberImageExport imageExport);

    void writeTraceabilitySection(LibPdfGenerator::PdfDocument& document, const std::wstring& userFullName) override;
    void writeSetupSection(LibPdfGenerator::PdfDocument& document) override;
    void writeReadingProgramSection(LibPdfGenerator::PdfDocument& document) override;
    void writeThermocyclingSection(LibPdfGenerator::PdfDocument& document) override;
    void writeChipLayoutSection(LibPdfGenerator::PdfDocument& document) override;
    void writePostProcessingSetupSection(LibPdfGenerator::PdfDocument& document) override;
    void writeQualityIndicatorsSection(LibPdfGenerator::PdfDocument& document) override;
    void writeResultTableSection(LibPdfGenerator::PdfDocument& document) override;
    void writePostProcessingResultSection(LibPdfGenerator::PdfDocument& document) override;
    void writeChamberReports(LibPdfGenerator::PdfDocument& document) override;
    void writeAuditTrailSection(LibPdfGenerator::PdfDocument& document) override;

    // The dot plots of the chambers (one chamber, or a pooling's), each a third of the usable
    // page height high, centred, one under the other; with onNewPage, on a new page (none is
    // started when there is no image). Whether any was placed.
    bool addChamberImages(LibPdfGenerator::PdfDocument& document, const QList<LibLumet::Index>& chambers,
                          bool onNewPage = false);
    bool addPoolingImages(LibPdfGenerator::PdfDocument& document, LibLumetQt::PoolingIndex pooling, bool onNewPage = false);

    const ReportCells& cells() const { return m_cells; }
    const ChipGrids& grids() const { return m_grids; }
    const ResultTables& tables() const { return m_tables; }

    // The block table, followed by a line saying so when rows of it could not be drawn.
    void addBlockTable(LibPdfGenerator::PdfDocument& document, const LibPdfGenerator::PdfBlockTableData& table);

    // The wide tables' data.
    LibPdfGenerator::PdfBlockTableData qualityIndicatorsTable() const;
    LibPdfGenerator::PdfBlockTableData resultTable() const;
    LibPdfGenerator::PdfBlockTableData postProcessingResultTable() const;

    // The detail groups of the chamber report.
    std::vector<ReportCells::LabelValue> channelSampleRows(LibLumet::Index chamber, std::uint64_t channel) const;
    std::vector<std::vector<ReportCells::LabelValue>> chamberChannelGroups(LibLumet::Index chamber) const;
    std::vector<ReportCells::LabelValue> populationResultRows(LibLumet::Index chamber,
                                                              LibLumetQt::Population::Index population) const;

private:
    void addEmptyLine(LibPdfGenerator::PdfDocument& document);
    // A new page, unless the current one is still empty (a chamber without dot plots).
    void newPageUnlessEmpty(LibPdfGenerator::PdfDocument& document);
    void addTextLine(LibPdfGenerator::PdfDocument& document, const std::wstring& text, bool bold = false);
    void writeProtocolBlock(LibPdfGenerator::PdfDocument& document, const LibLumetQt::ProtocolUtils::ProtocolEntry& entry);
    void writeThermocyclingSteps(LibPdfGenerator::PdfDocument& document, const LibLumetQt::ProtocolUtils::ProtocolEntry& entry);
    void writeChipHolderProtocols(LibPdfGenerator::PdfDocument& document);
    void writeChipHolderProtocolTable(LibPdfGenerator::PdfDocument& document, const std::vector<ChipGrids::ChipKey>& chambers,
                                      std::uint64_t holder);

    // The header, then one row per chamber in display order, each pooling's row just before its
    // first chamber, the data rows shaded alternately (the first plain).
    LibPdfGenerator::PdfBlockTableData wideTable(std::vector<ResultTables::Row> header,
                                                 const std::function<ResultTables::Row(LibLumet::Index, std::size_t)>& poolingRow,
                                                 const std::function<ResultTables::Row(LibLumet::Index)>& chamberRow) const;
    // On new A4 landscape pages, then portrait again.
    void writeWideTable(LibPdfGenerator::PdfDocument& document, const std::wstring& title,
                        const LibPdfGenerator::PdfBlockTableData& table);
    void writeCnvSetupTable(LibPdfGenerator::PdfDocument& document, const LibLumetQt::PostProcessors::Cnv& configuration);
    void writeMafSetupTable(LibPdfGenerator::PdfDocument& document, const LibLumetQt::PostProcessors::Maf& configuration);
    void writeGexSetupTable(LibPdfGenerator::PdfDocument& document, const LibLumetQt::PostProcessors::Gex& configuration);
    void writeLinkageSetupTable(LibPdfGenerator::PdfDocument& document,
                                const LibLumetQt::PostProcessors::LinkageAnalysis& configuration);
    void writeChamberReport(LibPdfGenerator::PdfDocument& document, LibLumet::Index chamber);
    void writeChamberDetails(LibPdfGenerator::PdfDocument& document, LibLumet::Index chamber);
    void writeChamberResult(LibPdfGenerator::PdfDocument& document, LibLumet::Index chamber);
    void writePoolingSampleDetails(LibPdfGenerator::PdfDocument& document, std::size_t pooling);
    void writePoolingResult(LibPdfGenerator::PdfDocument& document, std::size_t pooling);
    void writePoolingPostProcessingResult(LibPdfGenerator::PdfDocument& document, std::size_t pooling);
    void writeGroups(LibPdfGenerator::PdfDocument& document, const std::vector<std::vector<ReportCells::LabelValue>>& groups);

    const LibLumetQt::Data::ExperimentDataSet& m_dataSet;
    const LibLumetQt::Data::Experiment& m_experiment;
    const LibLumet::LumetInfos* m_firstChamberInfos;
    ChamberImageExport m_imageExport;
    ReportCells m_cells;
    ChipGrids m_grids;
    ResultTables m_tables;
    // Where the last page this object started begins, to tell an empty page.
    int m_startedPage = 0;
    double m_startedAt = 0.0;
};

} // namespace Korvan::Tarnwell
