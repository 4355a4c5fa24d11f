#include "report/reportsections.h"

#include "report/addarraytable.h"
#include "report/reporttexts.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/runtimeerror.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gsl/assert>

#include <map>
#include <utility>
#include <variant>

namespace Korvan::Tarnwell {

using LibLumet::Index;
using LibPdfGenerator::PdfAlignment;
using LibPdfGenerator::PdfDocument;
using LibPdfGenerator::PdfFont;
using LibPdfGenerator::PdfTableArrayModel;
using LibPdfGenerator::PdfTableBlock;
using LibLumetQt::ProtocolUtils::ProtocolEntry;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PdfReport", text);
}

std::wstring wtr(const char* text)
{
    return tr(text).toStdWString();
}

QString q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// A loop inside a loop has no text of its own in the steps table; printing the program without
// it would show a signed reader a shorter program than the one that ran.
bool hasNestedLoop(const LibLumetQt::ThermocyclingProgram& program)
{
    for (const auto& element : program.elements) {
        if (const auto* loop = std::get_if<LibLumetQt::ProtocolLoop>(&element)) {
            for (const auto& inner : loop->elements) {
                if (std::holds_alternative<LibLumetQt::ProtocolLoop>(inner))
                    return true;
            }
        }
    }
    return false;
}

// The reading details of the whole experiment are those of its first chamber.
const LibLumet::LumetInfos& firstChamberInfos(const LibLumetQt::Data::Experiment& experiment)
{
    Expects(experiment.chamberCount() > 0);
    return experiment.chamberInfos(Index(0));
}

} // namespace

ReportSections::ReportSections(const LibLumetQt::Data::ExperimentDataSet& dataSet, ChamberImageExport imageExport)
    : m_dataSet(dataSet)
    , m_experiment(dataSet.experiment())
    , m_firstChamberInfos(firstChamberInfos(m_experiment))
    , m_imageExport(std::move(imageExport))
    , m_grids(m_experiment, m_cells)
{
}

void ReportSections::addEmptyLine(PdfDocument& document)
{
    document.addText(L"");
}

void ReportSections::addTextLine(PdfDocument& document, const std::wstring& text, bool bold)
{
    PdfFont font = m_cells.valueFont(text);
    font.bold = bold;
    document.addText(text, font);
}

void ReportSections::writeTraceabilitySection(PdfDocument& document, const std::wstring& userFullName)
{
    addSectionTitle(document, wtr("User and software traceability information"));
    const auto signature = m_experiment.signature();
    if (!signature)
        throw LibUtils::RuntimeError(wtr("Cannot export pdf: no signature"));

    const Gui::TWInfos infos;
    const QString withTime = QStringLiteral("%1 (%2)");
    std::vector<ReportCells::LabelValue> rows{
        {wtr("Signature operator, date and time"),
         withTime.arg(q(signature->name), q(formatTimestamp(signature->date * 10'000))).toStdWString()},
        {wtr("Signature meaning"), signature->purpose},
        {wtr("Scan operator, date and time"),
         withTime.arg(q(m_firstChamberInfos.userName), q(m_firstChamberInfos.timestamp)).toStdWString()},
        {wtr("Report generation operator, date and time"),
         withTime.arg(q(userFullName), q(formatTimestamp(currentTicks()))).toStdWString()},
        {tr("%1 software version").arg(q(infos.softwareName)).toStdWString(), Gui::shortVersionText(infos.version)},
        {tr("%1 software version").arg(q(infos.controlSoftwareName)).toStdWString(),
         m_firstChamberInfos.softwareVersion.toWString()},
    };
    addArrayTable(document, m_cells.makeLabelValueTable(rows));
}

void ReportSections::writeSetupSection(PdfDocument& document)
{
    addSectionTitle(document, wtr("Experiment and analysis setup information"));
    const auto& infos = m_firstChamberInfos;
    const auto& zoning = m_experiment.appliedZoning();
    const QAbstractItemModel* samples = m_dataSet.chamberNameFilterModel();
    std::vector<ReportCells::LabelValue> rows{
        {wtr("Instrument type"), infos.scannerType},
        {wtr("Instrument SN"), infos.serialNumber},
        {wtr("Chip type"), LibLumet::chipTypeName(infos.chipType)},
        {wtr("Mix type"), infos.mixName},
        {wtr("Standard experiment"), infos.templateName},
        {wtr("Number of analyzed chambers"), std::to_wstring(m_experiment.chamberCount())},
        {wtr("Number of analyzed samples"), std::to_wstring(samples ? samples->rowCount() : 0)},
        {wtr("Spill-over compensation matrix applied?"), m_dataSet.isCompensated() ? wtr("yes") : wtr("no")},
        {wtr("Thresholding scope"), LibLumetQt::Zoning::areValuesLockedTogether(zoning) ? wtr("Common for all chambers")
                                                                                         : wtr("Individual per chamber")},
        {wtr("Thresholding type"), LibLumetQt::Zoning::isPolygonZoning(zoning) ? wtr("Polygons") : wtr("Lines")},
    };
    addArrayTable(document, m_cells.makeLabelValueTable(rows));
}

void ReportSections::writeReadingProgramSection(PdfDocument& document)
{
    addSectionTitle(document, wtr("Reading Program"));
    const auto& exposures = m_experiment.channelValues().exposureTimes;
    std::vector<std::array<std::wstring, 3>> rows;
    for (const auto& [id, channel] : m_experiment.channels()) {
        const auto exposure = exposures.find(id);
        if (exposure == exposures.end())
            throw LibUtils::RuntimeError(
                tr("Cannot export pdf: channel %1 has no exposure time").arg(static_cast<qulonglong>(id)).toStdWString());
        rows.push_back({channel.fluorophore, channel.targetId, std::to_wstring(exposure->second)});
    }
    addArrayTable(document, m_cells.makeArrayTable<3>({wtr("Fluorophore"), wtr("Target"), wtr("Exposure (ms)")}, rows));
}

void ReportSections::writeThermocyclingSection(PdfDocument& document)
{
    addSectionTitle(document, wtr("Thermocycling program"));
    bool first = true;
    for (const auto& entry : m_experiment.protocols()) {
        if (!first)
            addEmptyLine(document);
        first = false;
        writeProtocolBlock(document, entry);
    }
    addEmptyLine(document);
    writeChipHolderProtocols(document);
}

void ReportSections::writeProtocolBlock(PdfDocument& document, const ProtocolEntry& entry)
{
    addTextLine(document, tr("Protocol tag: %1").arg(q(LibLumetQt::ProtocolUtils::protocolTag(entry))).toStdWString(), true);
    const LibZavCore::Protocol* protocol = entry.second.get();
    addTextLine(document, tr("Protocol name: %1").arg(q(protocol ? protocol->name() : std::wstring())).toStdWString());
    const bool partitionOrRelease = protocol && (protocol->partitionProgram() || protocol->releaseProgram());
    const bool thermocycling = protocol && protocol->thermocyclingProgram();
    if (partitionOrRelease) {
        addTextLine(document, tr("Altitude profile: %1")
                                  .arg(LibLumetQt::ProtocolUtils::altitudeProfileText(
                                      static_cast<std::int32_t>(protocol->altitudeProfile())))
                                  .toStdWString());
    } else if (!thermocycling) {
        // Only when the protocol has none of the three programs: the sentence names them all.
        addTextLine(document, wtr("The program does not contain partition/release nor thermocycling steps"));
    }
    if (thermocycling) {
        addEmptyLine(document);
        writeThermocyclingSteps(document, entry);
    }
}

void ReportSections::writeThermocyclingSteps(PdfDocument& document, const ProtocolEntry& entry)
{
    const auto program = LibLumetQt::ProtocolUtils::convertProgram(*entry.second->thermocyclingProgram());
    if (hasNestedLoop(program))
        throw LibUtils::RuntimeError(tr("Cannot export pdf: the thermocycling program of protocol %1 holds a loop "
                                        "inside a loop, which the report cannot show")
                                         .arg(q(LibLumetQt::ProtocolUtils::protocolTag(entry)))
                                         .toStdWString());
    std::vector<PdfTableArrayModel<2>::Row> rows;
    for (const auto& element : program.elements)
        rows.push_back(m_cells.makeProtocolStepRow(element));
    addArrayTable<2>(document, PdfTableArrayModel<2>(std::move(rows)), std::array{110.0, 35.0});
}

void ReportSections::writeChipHolderProtocols(PdfDocument& document)
{
    std::vector<ChipGrids::ChipKey> keys;
    for (const Index chamber : m_grids.chamberIndices())
        keys.push_back(m_grids.chamberChipKey(chamber));
    bool first = true;
    for (const auto holder : m_grids.holderNumbers()) {
        if (!first)
            addEmptyLine(document);
        first = false;
        writeChipHolderProtocolTable(document, keys, holder);
    }
}

void ReportSections::writeChipHolderProtocolTable(PdfDocument& document, const std::vector<ChipGrids::ChipKey>& chambers,
                                                  std::uint64_t holder)
{
    std::array<std::wstring, 3> header;
    std::vector<std::array<std::wstring, 3>> rows(1);
    for (const auto& key : chambers) {
        // Chip positions count from 1: a chamber claiming position 0 sits on no chip slot.
        if (key.holder != holder || key.chipPosition == 0)
            continue;
        const auto column = (key.chipPosition - 1) % 3;
        header[column] = key.chipId;
        rows[0][column] = key.protocolTag;
    }
    addArrayTable(document, m_cells.makeArrayTable<3>(header, rows));
}

void ReportSections::writeChipLayoutSection(PdfDocument& document)
{
    addSectionTitle(document, wtr("Chip Layout"));
    for (const auto holder : m_grids.holderNumbers()) {
        const auto chipIds = m_grids.chipIdsOfHolder(holder);
        LibPdfGenerator::PdfBlockTableData table;
        std::vector<PdfTableBlock> header;
        for (const auto& chipId : chipIds)
            header.push_back(PdfTableBlock::cell(m_cells.makeHeaderCell(chipId)));
        table.push_back(std::move(header));
        for (auto& row : m_grids.chipLayoutRows(holder, chipIds))
            table.push_back(std::move(row));
        document.addBlockTable(table);
    }
}

void ReportSections::writePostProcessingSetupSection(PdfDocument&) {}

void ReportSections::writeQualityIndicatorsSection(PdfDocument&) {}

void ReportSections::writeResultTableSection(PdfDocument&) {}

void ReportSections::writePostProcessingResultSection(PdfDocument&) {}

void ReportSections::writeChamberReports(PdfDocument&) {}

void ReportSections::addChamberImages(PdfDocument& document, const QList<Index>& chambers)
{
    if (!m_imageExport)
        return;
    // Removed with the images when the images are placed, also when something fails.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw LibUtils::RuntimeError(wtr("Cannot export pdf: cannot create tmp dir"));
    try {
        const auto directories = m_imageExport(chambers, folder.path() + QDir::separator());
        const double height = document.usableHeight() / 3.0;
        for (const auto& directory : directories) {
            // In name order, so that a report shows its images the same way every time.
            const QDir images(directory);
            for (const auto& file : images.entryInfoList(QDir::Files, QDir::Name))
                document.addImage(file.absoluteFilePath().toStdWString(), std::nullopt, height, false,
                                  PdfAlignment::Center);
        }
    } catch (const LibUtils::RuntimeError& error) {
        throw LibUtils::RuntimeError(tr("Cannot export pdf: %1").arg(q(error.message())).toStdWString());
    }
}

void ReportSections::addPoolingImages(PdfDocument& document, LibLumetQt::PoolingIndex pooling)
{
    const auto& chambers = m_experiment.poolings().at(pooling.position);
    addChamberImages(document, QList<Index>(chambers.begin(), chambers.end()));
}

void ReportSections::writeAuditTrailSection(PdfDocument& document)
{
    addSectionTitle(document, wtr("Audit trail"));
    const std::wstring legend = wtr("[Timestamp] by Username:\nMessage\n\n");
    document.addText(legend, PdfFont{m_cells.familyFor(legend), 8.0, ReportCells::textColor, true, false});
    for (const auto& entry : m_experiment.auditTrail()) {
        document.addText(tr("[%1] by %2: ").arg(q(formatTimestamp(entry.timestamp * 10'000)), q(entry.username)).toStdWString(),
                         PdfFont{m_cells.familyFor(entry.username), 8.0, ReportCells::textColor, true, false});
        document.addText(entry.message + L"\n\n", PdfFont{m_cells.familyFor(entry.message), 8.0, ReportCells::textColor, false, false});
    }
}

} // namespace Korvan::Tarnwell
