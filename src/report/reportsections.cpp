/*
 * Writes each body section of the PDF report from the experiment data set: label/value tables,
 * protocol texts, chip layouts, the landscape quality and result tables, and per-chamber pages
 * with images. ReportCells gives the cell styles, m_grids the chip and holder layout, and m_tables
 * the result rows and blocks; the constructor builds all of them over the same experiment.
 * m_startedPage and m_startedAt record where the last page began, so that newPageUnlessEmpty never
 * leaves a blank page. A missing signature, chamber, exposure time or channel data throws
 * LibUtils::RuntimeError with a "Cannot export pdf" text, while tables the document cannot show
 * whole get a note in the text instead.
 */
#include "report/reportsections.h"

#include "report/addarraytable.h"
#include "report/reporttexts.h"

#include "libpdfgenerator/pdfdocument.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/twinfos.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/numbertext.h"
#include "libutils/runtimeerror.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gsl/assert>

#include <map>
#include <set>
#include <type_traits>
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
namespace PostProcessors = LibLumetQt::PostProcessors;

namespace {

// The "PdfReport" context is the same one used by the placeholder of the cells, so report texts
// share one set of translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("PdfReport", text);
}

QString q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

// The label blocks of a row followed by its value blocks.
ResultTables::Row joined(ResultTables::Row label, ResultTables::Row values)
{
    // The value blocks are moved in after the labels, so each wide row reads label columns first,
    // then value columns, and no block is copied.
    label.insert(label.end(), std::make_move_iterator(values.begin()), std::make_move_iterator(values.end()));
    return label;
}

// "%f" of the C library, without its dependence on the process's locale.
std::wstring sixDecimals(double value)
{
    return LibUtils::fixedWideText(value);
}

bool hasNestedLoop(const LibLumetQt::ThermocyclingProgram& program)
{
    // Only one level is inspected: a loop directly inside a top-level loop. Any deeper nesting has
    // such a pair too, so it is found as well.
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

// The reading details of the whole experiment are those of its first chamber; none without one.
const LibLumet::LumetInfos* firstChamberInfos(const LibLumetQt::Data::Experiment& experiment)
{
    // Index(0) is only formed when the experiment has at least one chamber; otherwise the null
    // result is refused later by writeTraceabilitySection.
    return experiment.chamberCount() > 0 ? &experiment.chamberInfos(Index(0)) : nullptr;
}

} // namespace

// m_experiment, m_firstChamberInfos, m_cells, m_grids and m_tables depend on each other in this
// order. Members are initialised in declaration order, so the declarations must keep m_experiment
// and m_cells before the members that use them.
ReportSections::ReportSections(const LibLumetQt::Data::ExperimentDataSet& dataSet, ChamberImageExport imageExport)
    : m_dataSet(dataSet)
    , m_experiment(dataSet.experiment())
    , m_firstChamberInfos(firstChamberInfos(m_experiment))
    , m_imageExport(std::move(imageExport))
    , m_grids(m_experiment, m_cells)
    , m_tables(dataSet, m_cells, m_grids)
{
}

void ReportSections::addEmptyLine(PdfDocument& document)
{
    // The empty text serves as a blank line between blocks.
    document.addText(L"");
}

void ReportSections::newPageUnlessEmpty(PdfDocument& document)
{
    // When neither the page count nor the cursor has moved since the last start, the current page
    // is still empty and no page is added. This is why writeChamberReports records the frame's
    // page first: the first chamber then does not open a second, blank page.
    if (document.pageCount() == m_startedPage && document.cursorY() == m_startedAt)
        return;
    document.newPage();
    m_startedPage = document.pageCount();
    m_startedAt = document.cursorY();
}

void ReportSections::addTextLine(PdfDocument& document, const std::wstring& text, bool bold)
{
    // The family is chosen for this exact text from the shared cache; only the weight differs from
    // a value cell.
    PdfFont font = m_cells.valueFont(text);
    font.bold = bold;
    document.addText(text, font);
}

void ReportSections::addBlockTable(PdfDocument& document, const LibPdfGenerator::PdfBlockTableData& table)
{
    // A reader must see that the table is not whole; the document has logged why.
    switch (document.addBlockTable(table)) {
    // Rows dropped at the end and rows too tall for a page each get their own note under the
    // table; a table that is whole, or one with only cut texts, gets none.
    case LibPdfGenerator::PdfBlockTableOutcome::RowsLeftOut:
        addTextLine(document, reportText("The table continues beyond what this report can show."));
        break;
    case LibPdfGenerator::PdfBlockTableOutcome::RowsSkipped:
        addTextLine(document, reportText("Rows of this table taller than a page are not shown."));
        break;
    case LibPdfGenerator::PdfBlockTableOutcome::Whole:
    case LibPdfGenerator::PdfBlockTableOutcome::TextsCut:
        break;
    }
}

void ReportSections::writeTraceabilitySection(PdfDocument& document, const std::wstring& userFullName)
{
    addSectionTitle(document, reportText("User and software traceability information"));
    // Both checks run before any row is built, so a refused report writes nothing past the section
    // title.
    const auto signature = m_experiment.signature();
    if (!signature)
        throw LibUtils::RuntimeError(reportText("Cannot export pdf: no signature"));
    // Only a signed experiment is offered a report, and it has chambers; an empty one is refused
    // before anything reads chamber details.
    if (!m_firstChamberInfos)
        throw LibUtils::RuntimeError(reportText("Cannot export pdf: the experiment has no chamber"));

    // The local software name and version come from TWInfos; the control software version comes
    // from the first chamber's reading details.
    const Gui::TWInfos infos;
    const QString withTime = QStringLiteral("%1 (%2)");
    std::vector<ReportCells::LabelValue> rows{
        {reportText("Signature operator, date and time"),
         withTime.arg(q(signature->name), q(formatTimestamp(signature->date * 10'000))).toStdWString()},
        {reportText("Signature meaning"), signature->purpose},
        {reportText("Scan operator, date and time"),
         withTime.arg(q(m_firstChamberInfos->userName), q(m_firstChamberInfos->timestamp)).toStdWString()},
        {reportText("Report generation operator, date and time"),
         withTime.arg(q(userFullName), q(formatTimestamp(currentTicks()))).toStdWString()},
        {tr("%1 software version").arg(q(infos.softwareName)).toStdWString(), Gui::shortVersionText(infos.version)},
        {tr("%1 software version").arg(q(infos.controlSoftwareName)).toStdWString(),
         m_firstChamberInfos->softwareVersion.toWString()},
    };
    addArrayTable(document, m_cells.makeLabelValueTable(rows));
}

void ReportSections::writeSetupSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Experiment and analysis setup information"));
    // The dereference relies on writeTraceabilitySection having run first, because it throws when
    // there is no first chamber.
    const auto& infos = *m_firstChamberInfos;
    const auto& zoning = m_experiment.appliedZoning();
    // Without a chamber-name filter model the sample count is shown as 0.
    const QAbstractItemModel* samples = m_dataSet.chamberNameFilterModel();
    std::vector<ReportCells::LabelValue> rows{
        {reportText("Instrument type"), infos.scannerType},
        {reportText("Instrument SN"), infos.serialNumber},
        {reportText("Chip type"), LibLumet::chipTypeName(infos.chipType)},
        {reportText("Mix type"), infos.mixName},
        {reportText("Standard experiment"), infos.templateName},
        {reportText("Number of analyzed chambers"), std::to_wstring(m_experiment.chamberCount())},
        {reportText("Number of analyzed samples"), std::to_wstring(samples ? samples->rowCount() : 0)},
        {reportText("Spill-over compensation matrix applied?"), m_dataSet.isCompensated() ? reportText("yes") : reportText("no")},
        {reportText("Thresholding scope"), LibLumetQt::Zoning::areValuesLockedTogether(zoning) ? reportText("Common for all chambers")
                                                                                         : reportText("Individual per chamber")},
        {reportText("Thresholding type"), LibLumetQt::Zoning::isPolygonZoning(zoning) ? reportText("Polygons") : reportText("Lines")},
    };
    addArrayTable(document, m_cells.makeLabelValueTable(rows));
}

void ReportSections::writeReadingProgramSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Reading Program"));
    const auto& exposures = m_experiment.channelValues().exposureTimes;
    std::vector<std::array<std::wstring, 3>> rows;
    for (const auto& [id, channel] : m_experiment.channels()) {
        // Every channel must have an exposure time; one missing entry stops the whole report and
        // names the channel's id.
        const auto exposure = exposures.find(id);
        if (exposure == exposures.end())
            throw LibUtils::RuntimeError(
                tr("Cannot export pdf: channel %1 has no exposure time").arg(static_cast<qulonglong>(id)).toStdWString());
        rows.push_back({channel.fluorophore, channel.targetId, std::to_wstring(exposure->second)});
    }
    addArrayTable(document, m_cells.makeArrayTable<3>({reportText("Fluorophore"), reportText("Target"), reportText("Exposure (ms)")}, rows));
}

void ReportSections::writeThermocyclingSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Thermocycling program"));
    // Protocol blocks are separated by one blank line, with none before the first. One more blank
    // line always follows the last block, before the chip-holder tables.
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
    // A protocol may be missing. It then shows an empty name and the "does not contain" line, and
    // no steps, since both flags below need a protocol.
    const LibZavCore::Protocol* protocol = entry.second.get();
    addTextLine(document, tr("Protocol name: %1").arg(q(protocol ? protocol->name() : std::wstring())).toStdWString());
    const bool partitionOrRelease = protocol && (protocol->partitionProgram() || protocol->releaseProgram());
    const bool thermocycling = protocol && protocol->thermocyclingProgram();
    if (partitionOrRelease) {
        addTextLine(document, tr("Altitude profile: %1")
                                  .arg(LibLumetQt::ProtocolUtils::altitudeProfileText(
                                      static_cast<std::int32_t>(protocol->altitudeProfile()),
                                      LibLumetQt::ProtocolUtils::Wording::english))
                                  .toStdWString());
    } else {
        // Decided by the partition and release programs alone: a thermocycling-only protocol
        // gets this line too, followed by its steps.
        addTextLine(document, reportText("The program does not contain partition/release nor thermocycling steps"));
    }
    if (thermocycling) {
        addEmptyLine(document);
        writeThermocyclingSteps(document, entry);
    }
}

void ReportSections::writeThermocyclingSteps(PdfDocument& document, const ProtocolEntry& entry)
{
    // This dereference is only reached when writeProtocolBlock found both a protocol and a
    // thermocycling program.
    const auto program = LibLumetQt::ProtocolUtils::convertProgram(*entry.second->thermocyclingProgram());
    std::vector<PdfTableArrayModel<2>::Row> rows;
    for (const auto& element : program.elements)
        rows.push_back(m_cells.makeProtocolStepRow(element)); // leaves a nested loop out and logs it
    // The fixed widths give the step text 110 and the repeat text 35.
    addArrayTable<2>(document, PdfTableArrayModel<2>(std::move(rows)), std::array{110.0, 35.0});
    // The table shows a shorter program than the one that ran: the reader is told.
    if (hasNestedLoop(program))
        addTextLine(document, reportText("A loop inside a loop of this program is not shown."));
}

void ReportSections::writeChipHolderProtocols(PdfDocument& document)
{
    // The chip keys of all chambers are collected once and reused for every holder's table.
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
    // Each holder table has one header row of chip ids and one row of protocol tags, three columns
    // wide. Slots that no chamber fills stay empty, so they show "n.a." in the value row.
    std::vector<std::array<std::wstring, 3>> rows(1);
    for (const auto& key : chambers) {
        // Chip positions count from 1: a chamber claiming position 0 sits on no chip slot.
        if (key.holder != holder || key.chipPosition == 0)
            continue;
        // Positions wrap onto three columns: position 1 goes to column 0, position 3 to column 2,
        // and position 4 to column 0 again. When two chambers land on the same column, the later
        // one in the list wins.
        const auto column = (key.chipPosition - 1) % 3;
        header[column] = key.chipId;
        rows[0][column] = key.protocolTag;
    }
    addArrayTable(document, m_cells.makeArrayTable<3>(header, rows));
}

void ReportSections::writeChipLayoutSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Chip Layout"));
    for (const auto holder : m_grids.holderNumbers()) {
        const auto chipIds = m_grids.chipIdsOfHolder(holder);
        LibPdfGenerator::PdfBlockTableData table;
        std::vector<PdfTableBlock> header;
        // The header row has one cell per chip of the holder, in the order chipIdsOfHolder returns
        // them; the layout rows from m_grids follow beneath it.
        for (const auto& chipId : chipIds)
            header.push_back(PdfTableBlock::cell(m_cells.makeHeaderCell(chipId)));
        table.push_back(std::move(header));
        for (auto& row : m_grids.chipLayoutRows(holder, chipIds))
            table.push_back(std::move(row));
        addBlockTable(document, table);
    }
}

void ReportSections::writePostProcessingSetupSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Post Processing setup"));
    // The branch is chosen at compile time by the type held in the applied configuration. Any
    // other alternative writes the fixed English "No post processing set." in the document's
    // default font.
    std::visit(
        [&](const auto& configuration) {
            using Type = std::decay_t<decltype(configuration)>;
            if constexpr (std::is_same_v<Type, PostProcessors::Cnv>)
                writeCnvSetupTable(document, configuration);
            else if constexpr (std::is_same_v<Type, PostProcessors::Maf>)
                writeMafSetupTable(document, configuration);
            else if constexpr (std::is_same_v<Type, PostProcessors::Gex>)
                writeGexSetupTable(document, configuration);
            else if constexpr (std::is_same_v<Type, PostProcessors::LinkageAnalysis>)
                writeLinkageSetupTable(document, configuration);
            else
                document.addText(L"No post processing set.");
        },
        m_tables.applied());
}

void ReportSections::writeCnvSetupTable(PdfDocument& document, const PostProcessors::Cnv& configuration)
{
    std::vector<std::array<std::wstring, 4>> rows;
    for (const auto& target : configuration.targets)
        rows.push_back({L"CNV", m_tables.populationNameText(target.target), m_tables.populationNameText(target.reference),
                        sixDecimals(target.cnRef())});
    addArrayTable(document, m_cells.makeArrayTable<4>({reportText("Type"), reportText("Target Population"), reportText("Reference Population"),
                                                       reportText("CNRef")},
                                                      rows));
}

void ReportSections::writeMafSetupTable(PdfDocument& document, const PostProcessors::Maf& configuration)
{
    std::vector<std::array<std::wstring, 3>> rows;
    for (const auto& target : configuration.targets)
        rows.push_back({L"MAF", m_tables.populationNameText(target.target), m_tables.populationNameText(target.reference)});
    addArrayTable(document,
                  m_cells.makeArrayTable<3>({reportText("Type"), reportText("Target Population"), reportText("Reference Population")}, rows));
}

void ReportSections::writeGexSetupTable(PdfDocument& document, const PostProcessors::Gex& configuration)
{
    std::vector<std::array<std::wstring, 3>> rows;
    for (const auto& target : configuration.targets) {
        std::wstring references;
        for (const auto& reference : target.references)
            references += (references.empty() ? L"" : L", ") + m_tables.populationNameText(reference);
        rows.push_back({L"GEX", m_tables.populationNameText(target.target), references});
    }
    addArrayTable(document,
                  m_cells.makeArrayTable<3>({reportText("Type"), reportText("Target Population"), reportText("Reference(s) Population")}, rows));
}

void ReportSections::writeLinkageSetupTable(PdfDocument& document, const PostProcessors::LinkageAnalysis& configuration)
{
    std::wstring channels;
    for (const auto channel : configuration.channels)
        channels += (channels.empty() ? L"" : L", ") + m_experiment.channelName(channel).toStdWString();
    // The linkage analysis always produces exactly one data row.
    addArrayTable(document, m_cells.makeArrayTable<2>({reportText("Type"), reportText("Channels")}, {{L"Linkage Analysis", channels}}));
}

LibPdfGenerator::PdfBlockTableData ReportSections::wideTable(std::vector<ResultTables::Row> header,
                                                             const std::function<ResultTables::Row(Index, std::size_t)>& poolingRow,
                                                             const std::function<ResultTables::Row(Index)>& chamberRow) const
{
    // The header rows come first and take no part in the shading; only the rows added below
    // alternate.
    LibPdfGenerator::PdfBlockTableData table = std::move(header);
    std::set<std::size_t> written;
    bool shaded = false;
    // Shading alternates over every added row, pooling rows included. With chambers A and B in
    // pooling 0 and C in none, the rows are: pooling 0 white, A grey, B white, C grey.
    const auto add = [&](ResultTables::Row row) {
        table.push_back(ReportCells::shadeRow(std::move(row), shaded));
        shaded = !shaded;
    };
    for (const Index chamber : m_experiment.sortedChamberPositions()) {
        const auto pooling = m_tables.poolingOf(chamber);
        // A pooling row appears once, just before the first chamber of that pooling in sorted
        // position order. An empty poolingRow function yields chamber rows only.
        if (poolingRow && pooling && written.insert(*pooling).second)
            add(poolingRow(chamber, *pooling));
        add(chamberRow(chamber));
    }
    return table;
}

void ReportSections::writeWideTable(PdfDocument& document, const std::wstring& title,
                                    const LibPdfGenerator::PdfBlockTableData& table)
{
    onLandscapePages(document, [&] {
        addSectionTitle(document, title);
        addBlockTable(document, table);
    });
}

LibPdfGenerator::PdfBlockTableData ReportSections::qualityIndicatorsTable() const
{
    // The empty function means the quality table has no pooling rows.
    return wideTable(m_tables.qualityIndicatorsHeader(100.0, 3, 80.0), {},
                     [this](Index chamber) { return m_tables.qualityIndicatorsRow(chamber); });
}

LibPdfGenerator::PdfBlockTableData ReportSections::resultTable() const
{
    // The same width is passed for both the label blocks and the value blocks of every row.
    constexpr double width = 150.0;
    return wideTable(
        {m_tables.resultTableHeader(width, width)},
        [this](Index chamber, std::size_t pooling) {
            return joined(m_tables.poolingLabelBlocks(width, chamber, pooling), m_tables.poolingResultBlocks(chamber, width, pooling));
        },
        [this](Index chamber) {
            return joined(m_tables.chamberLabelBlocks(chamber, width), m_tables.chamberResultBlocks(chamber, width));
        });
}

LibPdfGenerator::PdfBlockTableData ReportSections::postProcessingResultTable() const
{
    constexpr double width = 150.0;
    return wideTable(
        {m_tables.postProcessingResultHeader(width, width)},
        [this](Index chamber, std::size_t pooling) {
            return joined(m_tables.poolingLabelBlocks(width, chamber, pooling), m_tables.poolingPostProcessingBlocks(width, pooling));
        },
        [this](Index chamber) {
            return joined(m_tables.chamberLabelBlocks(chamber, width), m_tables.chamberPostProcessingBlocks(chamber, width));
        });
}

void ReportSections::writeQualityIndicatorsSection(PdfDocument& document)
{
    writeWideTable(document, reportText("Quality Indicators"), qualityIndicatorsTable());
}

void ReportSections::writeResultTableSection(PdfDocument& document)
{
    writeWideTable(document, reportText("Result Table"), resultTable());
}

void ReportSections::writePostProcessingResultSection(PdfDocument& document)
{
    // Without post-processing the section is left out entirely, including its title and its
    // landscape page.
    if (m_tables.hasPostProcessing())
        writeWideTable(document, reportText("Post Processing Result Table"), postProcessingResultTable());
}

void ReportSections::writeGroups(PdfDocument& document, const std::vector<std::vector<ReportCells::LabelValue>>& groups)
{
    addArrayTable(document, m_cells.makeGroupedLabelValueTable(groups));
}

void ReportSections::writeChamberReports(PdfDocument& document)
{
    // The frame has just started this page.
    m_startedPage = document.pageCount();
    m_startedAt = document.cursorY();
    // Holds the poolings already written, so each pooling's pages come once, before the first of
    // its chambers.
    std::set<std::size_t> written;
    for (const Index chamber : m_experiment.sortedChamberPositions()) {
        // Each chamber, and any pooling before it, starts on a fresh portrait page unless the
        // current page is still empty.
        newPageUnlessEmpty(document);
        const auto pooling = m_tables.poolingOf(chamber);
        if (pooling && written.insert(*pooling).second) {
            // The pooling's first chamber supplies the sample name and, in
            // writePoolingSampleDetails, the context, protocol tag and channel rows.
            const Index firstChamber = m_experiment.poolings().at(*pooling).front();
            addSectionTitle(document, reportText("Pooling sample Name"));
            addTextLine(document, m_experiment.chamber(firstChamber).sampleName);
            writePoolingSampleDetails(document, *pooling);
            writePoolingResult(document, *pooling);
            if (m_tables.hasPostProcessing()) {
                newPageUnlessEmpty(document);
                writePoolingPostProcessingResult(document, *pooling);
            }
            addPoolingImages(document, LibLumetQt::PoolingIndex(*pooling), true);
            // A new page is started after the pooling images, so the chamber report that follows
            // never shares their page.
            newPageUnlessEmpty(document);
        }
        writeChamberReport(document, chamber);
    }
}

void ReportSections::writeChamberReport(PdfDocument& document, Index chamber)
{
    addSectionTitle(document, reportText("Chamber Name"));
    addTextLine(document, m_experiment.chamber(chamber).displayName());
    writeChamberDetails(document, chamber);
    writeChamberResult(document, chamber);
    // The post-processing groups get a page of their own, and the images that follow begin on a
    // new page too.
    if (m_tables.hasPostProcessing()) {
        newPageUnlessEmpty(document);
        addSectionTitle(document, reportText("Chamber Post Processing Result"));
        writeGroups(document, m_tables.chamberPostProcessingGroups(chamber));
    }
    addChamberImages(document, {chamber}, true);
}

void ReportSections::writeChamberDetails(PdfDocument& document, Index chamber)
{
    addSectionTitle(document, reportText("Chamber details"));
    const auto& record = m_experiment.chamber(chamber);
    const auto pooling = m_tables.poolingOf(chamber);
    // The pooling id is shown counting from 1, so pooling 0 reads "1"; a chamber in no pooling
    // gets an empty text, which shows "n.a.".
    std::vector<std::vector<ReportCells::LabelValue>> groups{{
        {reportText("Chamber ID"), record.label()},
        {reportText("Sample name"), record.sampleName},
        {reportText("Chamber context"), record.context()},
        {reportText("Pooling id"), pooling ? std::to_wstring(*pooling + 1) : std::wstring()},
        {reportText("Protocol tag"), m_grids.chamberProtocolTag(chamber)},
    }};
    // The map orders the quality flags by name. emplace keeps the first entry when a name repeats.
    std::map<std::wstring, std::wstring> flags;
    for (const auto& [name, indicator] : record.quality().indicators)
        flags.emplace(name, indicator.first);
    groups.push_back(qualityFlagLines(flags));
    for (auto& group : chamberChannelGroups(chamber))
        groups.push_back(std::move(group));
    writeGroups(document, groups);
}

std::vector<ReportCells::LabelValue> ReportSections::channelSampleRows(Index chamber, std::uint64_t channel) const
{
    const auto& channelData = m_experiment.chamber(chamber).channelData;
    const auto data = channelData.find(channel);
    // The chamber must carry data for the channel and the experiment must list the channel;
    // otherwise the report stops and names the channel's id.
    if (data == channelData.end() || !m_experiment.channels().contains(channel))
        throw LibUtils::RuntimeError(
            tr("Cannot export pdf: channel %1 cannot be retrieved").arg(static_cast<qulonglong>(channel)).toStdWString());
    const std::wstring prefix = m_experiment.channelName(channel).toStdWString() + L" / ";
    const auto& types = LibLumetQt::channelTypeNames;
    const auto type = data->second.sampleType;
    // Negative or too-large sample types show an empty type, which becomes "n.a." in the table.
    const bool known = type >= 0 && static_cast<std::size_t>(type) < types.size();
    std::vector<ReportCells::LabelValue> rows{{prefix + reportText("sample Type"), known ? types[static_cast<std::size_t>(type)] : std::wstring()}};
    if (type == 3)
        rows.emplace_back(prefix + reportText("reference concentration"), formatOptionalConcentration(data->second.referenceConcentration));
    // The dilution factor is printed with five decimals.
    rows.emplace_back(prefix + reportText("dilution"), formatFixed(data->second.dilutionFactor, 5));
    return rows;
}

std::vector<std::vector<ReportCells::LabelValue>> ReportSections::chamberChannelGroups(Index chamber) const
{
    std::vector<std::vector<ReportCells::LabelValue>> groups;
    for (const auto channel : m_experiment.channelIds())
        groups.push_back(channelSampleRows(chamber, channel));
    return groups;
}

std::vector<ReportCells::LabelValue> ReportSections::populationResultRows(Index chamber,
                                                                          LibLumetQt::Population::Index population) const
{
    const std::wstring prefix = m_tables.populationNameText(population) + L" / ";
    // An unknown dilution gives an empty text, which the value cell shows as "n.a.".
    const auto dilution = m_dataSet.dilutionFactor(chamber, population);
    const auto statistics = m_dataSet.populationStatistics(chamber, population);
    return {
        {prefix + reportText("dilution"), dilution ? formatFixed(*dilution, 5) : std::wstring()},
        {prefix + reportText("concentration"), formatConcentration(statistics.dilutedConcentration)},
        {prefix + reportText("number of positive droplets"), std::to_wstring(statistics.positives)},
        {prefix + reportText("number of negative droplets"), std::to_wstring(statistics.negatives)},
        {prefix + reportText("min concentration"), formatConcentration(statistics.dilutedConcentrationMin)},
        {prefix + reportText("max concentration"), formatConcentration(statistics.dilutedConcentrationMax)},
        {prefix + reportText("relative uncertainty"), formatPercent(statistics.dilutedRelativeUncertainty)},
        {prefix + reportText("separability"), formatFixed(statistics.separability, 1)},
    };
}

void ReportSections::writeChamberResult(PdfDocument& document, Index chamber)
{
    addSectionTitle(document, reportText("Chamber Result"));
    const auto& record = m_experiment.chamber(chamber);
    std::vector<std::vector<ReportCells::LabelValue>> groups{{
        {reportText("Validity"), ResultTables::validityText(record.validity)},
        {reportText("Total number of droplets"), std::to_wstring(m_dataSet.dropletCount(chamber))},
    }};
    // The validity and droplet rows form the first group, followed by one group per population in
    // index order.
    for (std::size_t population = 0; population < m_dataSet.populationCount(); ++population)
        groups.push_back(populationResultRows(chamber, LibLumetQt::Population::Index(population)));
    writeGroups(document, groups);
}

void ReportSections::writePoolingSampleDetails(PdfDocument& document, std::size_t pooling)
{
    addSectionTitle(document, reportText("Pooling sample details"));
    const Index first = m_experiment.poolings().at(pooling).front();
    std::vector<std::vector<ReportCells::LabelValue>> groups{{
        {reportText("Sample context"), m_experiment.chamber(first).context()},
        {reportText("Pooling id"), std::to_wstring(pooling + 1)},
        {reportText("Protocol tag"), m_grids.chamberProtocolTag(first)},
        {reportText("Quality flag"), pdfQualityLevelText(m_experiment.poolingQualityFlag(pooling))},
    }};
    for (auto& group : chamberChannelGroups(first))
        groups.push_back(std::move(group));
    writeGroups(document, groups);
}

void ReportSections::writePoolingResult(PdfDocument& document, std::size_t pooling)
{
    addSectionTitle(document, reportText("Pooling Result"));
    const auto& chambers = m_experiment.poolings().at(pooling);
    // The droplet counts of all the pooling's chambers are summed in 64 bits.
    std::uint64_t droplets = 0;
    for (const Index chamber : chambers)
        droplets += m_dataSet.dropletCount(chamber);
    std::vector<std::vector<ReportCells::LabelValue>> groups{{
        {reportText("Validity"), ResultTables::validityText(m_tables.poolingValidity(chambers))},
        {reportText("Total number of droplets"), std::to_wstring(droplets)},
    }};
    for (std::size_t population = 0; population < m_dataSet.populationCount(); ++population)
        groups.push_back(m_tables.pooledPopulationDetails(pooling, LibLumetQt::Population::Index(population)));
    writeGroups(document, groups);
}

void ReportSections::writePoolingPostProcessingResult(PdfDocument& document, std::size_t pooling)
{
    addSectionTitle(document, reportText("Pooling Post Processing Result"));
    writeGroups(document, m_tables.poolingPostProcessingGroups(pooling));
}

bool ReportSections::addChamberImages(PdfDocument& document, const QList<Index>& chambers, bool onNewPage)
{
    // Without an image exporter nothing is placed, no folder is made, and false is returned.
    if (!m_imageExport)
        return false;
    bool placed = false;
    // Removed with the images when the images are placed, also when something fails.
    const QTemporaryDir folder;
    if (!folder.isValid())
        throw LibUtils::RuntimeError(reportText("Cannot export pdf: cannot create tmp dir"));
    try {
        // The folder path ends in a separator, so the exporter can append its own names. The
        // exporter returns the directories it wrote into, and they are read in that order.
        const auto directories = m_imageExport(chambers, folder.path() + QDir::separator());
        // Each image is scaled to a third of the page's usable height, so up to three fit one
        // above another.
        const double height = document.usableHeight() / 3.0;
        for (const auto& directory : directories) {
            // In name order, so that a report shows its images the same way every time.
            const QDir images(directory);
            for (const auto& file : images.entryInfoList(QDir::Files, QDir::Name)) {
                // A new page is only considered before the first image, so an export with no files
                // starts no page and returns false.
                if (onNewPage && !placed)
                    newPageUnlessEmpty(document);
                document.addImage(file.absoluteFilePath().toStdWString(), std::nullopt, height, false,
                                  PdfAlignment::Center);
                placed = true;
            }
        }
    } catch (const LibUtils::RuntimeError& error) {
        // Errors from the exporter get the "Cannot export pdf: " prefix here. The folder error is
        // thrown before the try block, so its text is not prefixed twice.
        throw LibUtils::RuntimeError(tr("Cannot export pdf: %1").arg(q(error.message())).toStdWString());
    }
    return placed;
}

bool ReportSections::addPoolingImages(PdfDocument& document, LibLumetQt::PoolingIndex pooling, bool onNewPage)
{
    const auto& chambers = m_experiment.poolings().at(pooling.position);
    // The pooling's chambers are copied into the list form the exporter takes.
    return addChamberImages(document, QList<Index>(chambers.begin(), chambers.end()), onNewPage);
}

void ReportSections::writeAuditTrailSection(PdfDocument& document)
{
    addSectionTitle(document, reportText("Audit trail"));
    const std::wstring legend = reportText("[Timestamp] by Username:\nMessage\n\n");
    // The legend shows the layout of every entry below it, in bold.
    document.addText(legend, PdfFont{m_cells.familyFor(legend), 8.0, ReportCells::textColor, true, false});
    for (const auto& entry : m_experiment.auditTrail()) {
        // The family of the bold entry header is chosen by the user name only, not by the
        // timestamp or the translated pattern around it.
        document.addText(tr("[%1] by %2: ").arg(q(formatTimestamp(entry.timestamp * 10'000)), q(entry.username)).toStdWString(),
                         PdfFont{m_cells.familyFor(entry.username), 8.0, ReportCells::textColor, true, false});
        // Each message is followed by two newlines, matching the blank line in the legend.
        document.addText(entry.message + L"\n\n", PdfFont{m_cells.familyFor(entry.message), 8.0, ReportCells::textColor, false, false});
    }
}

} // namespace Korvan::Tarnwell
