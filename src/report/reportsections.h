#pragma once

#include "report/chamberimageexport.h"
#include "report/chipgrids.h"
#include "report/pdfreportsections.h"
#include "report/reportcells.h"

#include "liblumetqt/model/poolingindex.h"
#include "liblumetqt/model/protocolutils.h"

#include <array>
#include <cstdint>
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

// The body of the analysis report of the data set's loaded experiment (which must hold at least
// one chamber): traceability, set-up, reading and thermocycling programs, chip layout, the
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
    // page height high, centred, one under the other.
    void addChamberImages(LibPdfGenerator::PdfDocument& document, const QList<LibLumet::Index>& chambers);
    void addPoolingImages(LibPdfGenerator::PdfDocument& document, LibLumetQt::PoolingIndex pooling);

    const ReportCells& cells() const { return m_cells; }
    const ChipGrids& grids() const { return m_grids; }

private:
    void addEmptyLine(LibPdfGenerator::PdfDocument& document);
    void addTextLine(LibPdfGenerator::PdfDocument& document, const std::wstring& text, bool bold = false);
    void writeProtocolBlock(LibPdfGenerator::PdfDocument& document, const LibLumetQt::ProtocolUtils::ProtocolEntry& entry);
    void writeThermocyclingSteps(LibPdfGenerator::PdfDocument& document, const LibLumetQt::ProtocolUtils::ProtocolEntry& entry);
    void writeChipHolderProtocols(LibPdfGenerator::PdfDocument& document);
    void writeChipHolderProtocolTable(LibPdfGenerator::PdfDocument& document, const std::vector<ChipGrids::ChipKey>& chambers,
                                      std::uint64_t holder);

    const LibLumetQt::Data::ExperimentDataSet& m_dataSet;
    const LibLumetQt::Data::Experiment& m_experiment;
    const LibLumet::LumetInfos& m_firstChamberInfos;
    ChamberImageExport m_imageExport;
    ReportCells m_cells;
    ChipGrids m_grids;
};

} // namespace Korvan::Tarnwell
