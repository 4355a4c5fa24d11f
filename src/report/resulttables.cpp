/*
 * Builds the blocks and label-value rows of the report's result tables for one experiment: quality
 * indicators, per-population results of a chamber or a pooling, and post-processing results. The
 * columns of the post-processing results depend on the kind of the applied post-processor: 0 none,
 * 1 CNV, 2 MAF, 3 GEX, and 4 linkage, which is handled as the default case. Each row is a list of
 * blocks, where a block is either a single cell or a column of cells with one line per population
 * or per target. Chamber and pooling variants share code through a Subject, which holds the list
 * of chambers and whether results are pooled across them.
 */
#include "report/resulttables.h"

#include "report/chipgrids.h"
#include "report/reporttexts.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/statistics/pooledconcentration.h"

#include <QCoreApplication>
#include <QString>

#include <gsl/narrow>

#include <array>
#include <set>
#include <variant>

namespace Korvan::Tarnwell {

using LibLumet::Index;
using LibLumetQt::Data::ConcentrationStatistics;
using LibLumetQt::Data::PooledConcentration;
using LibLumetQt::Data::PopulationStatistics;
using LibPdfGenerator::PdfAlignment;
namespace PostProcessors = LibLumetQt::PostProcessors;

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PdfReport", text);
}

// The translated text with %1 replaced by the argument.
std::wstring withArgument(const char* text, const QString& argument)
{
    return tr(text).arg(argument).toStdWString();
}

std::wstring countText(std::uint64_t count)
{
    // Counts go through numberText, so 42 reads "42", in the same style as the other numeric
    // cells.
    return numberText(static_cast<double>(count));
}

} // namespace

// Keeps references to the data set, the cells and the grids, which must outlive this object. The
// experiment is fetched once here, and every later call reads that same experiment.
ResultTables::ResultTables(const LibLumetQt::Data::ExperimentDataSet& dataSet, const ReportCells& cells, const ChipGrids& grids)
    : m_dataSet(dataSet)
    , m_experiment(dataSet.experiment())
    , m_cells(cells)
    , m_grids(grids)
{
}

const PostProcessors::PostProcessor& ResultTables::applied() const
{
    return m_experiment.appliedPostProcessor();
}

bool ResultTables::hasPostProcessing() const
{
    // Kind 0 means no post-processor is applied.
    return PostProcessors::kind(applied()) != 0;
}

bool ResultTables::isLinkagePostProcessing() const
{
    return PostProcessors::kind(applied()) == 4;
}

bool ResultTables::isMafPostProcessing() const
{
    return PostProcessors::kind(applied()) == 2;
}

ResultTables::Block ResultTables::listBlock(Cells cells, std::optional<double> width) const
{
    return Block::column(std::move(cells), width);
}

ResultTables::Block ResultTables::textColumn(std::size_t lines, const std::function<std::wstring(std::size_t)>& text,
                                             std::optional<double> width) const
{
    // Calls text once per line, from 0 to lines - 1 in order. With lines equal to 0 the block is
    // an empty column.
    Cells cells;
    cells.reserve(lines);
    for (std::size_t line = 0; line < lines; ++line)
        cells.push_back(m_cells.makeValueCell(text(line)));
    return listBlock(std::move(cells), width);
}

std::vector<ResultTables::Row> ResultTables::qualityIndicatorsHeader(double a, std::size_t b, double c) const
{
    const auto header = [this](const char* text, std::optional<double> width = std::nullopt) {
        return Block::cell(m_cells.makeHeaderCell(reportText(text)), width);
    };
    // The first three headings take width a, the global QC heading takes 80, and the two indicator
    // headings are left free.
    Row first{header("ChamberID", a),
              header("Sample Name", a),
              header("Chamber Context", a),
              header("Nb Analyzable\nDroplets"),
              header("Nb Saturated\nObjects"),
              header("Global QC\nChamber", 80.0)};
    // A blank cell spanning a × b sits under the first b headings (300 for a = 100 and b = 3). A
    // QC Flag and Score pair follows under each indicator heading, then a blank of width c under
    // the last heading.
    Row second{Block::cell(m_cells.makeHeaderCell(L""), a * static_cast<double>(b)),
               header("QC Flag"),
               header("Score"),
               header("QC Flag"),
               header("Score"),
               Block::cell(m_cells.makeHeaderCell(L""), c)};
    return {std::move(first), std::move(second)};
}

ResultTables::Row ResultTables::qualityIndicatorsRow(Index chamber) const
{
    const auto& record = m_experiment.chamber(chamber);
    const auto& indicators = record.quality().indicators;
    const auto value = [this](const std::wstring& text, std::optional<double> width = std::nullopt) {
        return Block::cell(m_cells.makeValueCell(text), width);
    };
    Row row{value(record.label(), 100.0), value(record.sampleName, 100.0), value(record.context(), 100.0)};
    // Each indicator fills two cells, level and score. A missing indicator still gives two empty
    // cells, so the row keeps the header's column count.
    for (const wchar_t* name : {L"Nb Analyzable Droplets", L"Nb Saturated Objects"}) {
        const auto found = indicators.find(name);
        // The first member of the pair is translated to High, Medium, Low or error; the second is
        // shown as is.
        row.push_back(value(found == indicators.end() ? std::wstring() : pdfQualityLevelText(found->second.first)));
        row.push_back(value(found == indicators.end() ? std::wstring() : found->second.second));
    }
    row.push_back(value(pdfQualityLevelText(record.qualityFlag()), 80.0));
    return row;
}

ResultTables::Row ResultTables::resultTableHeader(double labelWidth, double populationWidth) const
{
    // The label and population cells take the given widths; the eight value headings share the
    // rest.
    Row row{Block::cell(m_cells.makeHeaderCell(L""), labelWidth),
            Block::cell(m_cells.makeHeaderCell(reportText("Population")), populationWidth)};
    for (const char* text : {"Dilution\nStock", "C (cp/\u03bcl)", "Number of\npositive\ndroplets", "Number of\nnegative\ndroplets",
                             "Separability\nScore", "C min\n(cp/\u03bcl)", "C max\n(cp/\u03bcl)", "Relative\nUncertainty\n(%)"})
        row.push_back(Block::cell(m_cells.makeHeaderCell(reportText(text))));
    return row;
}

std::optional<std::size_t> ResultTables::poolingOf(Index chamber) const
{
    const auto pooling = m_experiment.poolingOf(chamber);
    if (!pooling)
        return std::nullopt;
    return pooling->position;
}

std::int32_t ResultTables::poolingValidity(const std::vector<Index>& chambers) const
{
    std::set<std::int32_t> validities;
    for (const Index chamber : chambers)
        validities.insert(m_experiment.chamber(chamber).validity);
    // A pooling is Valid or Invalid only when all its chambers agree. Mixed validities, or an
    // empty chamber list, give 0, which is shown as Undefined.
    return validities.size() == 1 ? *validities.begin() : 0;
}

std::wstring ResultTables::validityText(std::int32_t validity)
{
    if (validity == 1)
        return reportText("Valid");
    if (validity == 2)
        return reportText("Invalid");
    return reportText("Undefined");
}

ResultTables::Row ResultTables::poolingLabelBlocks(double width, Index chamber, std::size_t pooling) const
{
    const auto& chambers = m_experiment.poolings().at(pooling);
    // Pooling numbers are shown from 1: position 0 with three chambers reads "Pooling ID: 1 (3
    // chambers)". The sample name and protocol tag come from the given chamber; the validity comes
    // from all the pooling's chambers.
    const std::wstring text =
        tr("Pooling ID: %1 (%2 chambers)").arg(static_cast<qulonglong>(pooling + 1)).arg(static_cast<qulonglong>(chambers.size())).toStdWString() +
        L"\n" + m_experiment.chamber(chamber).sampleName + L"\n" +
        withArgument("Validity: %1", QString::fromStdWString(validityText(poolingValidity(chambers)))) + L"\n" +
        withArgument("Protocol tag: %1", QString::fromStdWString(m_grids.chamberProtocolTag(chamber)));
    return {Block::cell(m_cells.makeAlignedValueCell(PdfAlignment::Left, text), width)};
}

ResultTables::Row ResultTables::chamberLabelBlocks(Index chamber, double width) const
{
    const auto& record = m_experiment.chamber(chamber);
    const auto pooling = poolingOf(chamber);
    std::wstring text = record.label() + L"\n" + record.sampleName + L"\n";
    if (pooling)
        text += tr("Pooling ID: %1").arg(static_cast<qulonglong>(*pooling + 1)).toStdWString() + L"\n";
    text += withArgument("Validity: %1", QString::fromStdWString(validityText(record.validity))) + L"\n" +
            withArgument("Protocol tag: %1", QString::fromStdWString(m_grids.chamberProtocolTag(chamber)));
    const auto label = m_cells.makeAlignedValueCell(PdfAlignment::Left, text);
    if (!pooling)
        return {Block::cell(label, width)};
    // A pooled chamber is indented by a blank cell 10 wide, and its label shrinks by the same
    // amount, so both variants span the same width: 100 gives 10 + 90.
    return {Block::cell(m_cells.makeHeaderCell(L""), 10.0), Block::cell(label, width - 10.0)};
}

std::wstring ResultTables::populationNameText(LibLumetQt::Population::Index population) const
{
    // A population index past the data set's count names nothing and leaves the cell empty.
    if (population.position >= m_dataSet.populationCount())
        return {};
    return m_experiment.population(population).name.toStdWString();
}

ResultTables::Row ResultTables::chamberResultBlocks(Index chamber, double width) const
{
    const std::size_t populations = m_dataSet.populationCount();
    // Fetched afresh for every line, as the statistics may be computed on demand.
    const auto statistic = [this, chamber](std::size_t line) -> PopulationStatistics {
        return m_dataSet.populationStatistics(chamber, LibLumetQt::Population::Index(line));
    };
    // Nine columns, each with one line per population in index order; only the name column takes
    // the given width. The lambdas capture statistic by reference, which holds because textColumn
    // calls them before it returns.
    return {
        textColumn(populations, [this](std::size_t t) { return populationNameText(LibLumetQt::Population::Index(t)); }, width),
        textColumn(populations,
                   [this, chamber](std::size_t t) {
                       const auto dilution = m_dataSet.dilutionFactor(chamber, LibLumetQt::Population::Index(t));
                       // A population with no dilution factor gets an empty cell.
                       return dilution ? numberText(*dilution) : std::wstring();
                   }),
        textColumn(populations, [&](std::size_t t) { return formatConcentration(statistic(t).dilutedConcentration); }),
        textColumn(populations, [&](std::size_t t) { return countText(statistic(t).positives); }),
        textColumn(populations, [&](std::size_t t) { return countText(statistic(t).negatives); }),
        textColumn(populations, [&](std::size_t t) { return numberText(statistic(t).separability); }),
        textColumn(populations, [&](std::size_t t) { return formatConcentration(statistic(t).dilutedConcentrationMin); }),
        textColumn(populations, [&](std::size_t t) { return formatConcentration(statistic(t).dilutedConcentrationMax); }),
        textColumn(populations, [&](std::size_t t) { return formatPercent(statistic(t).dilutedRelativeUncertainty); }),
    };
}

ResultTables::Row ResultTables::poolingResultBlocks(Index chamber, double width, std::size_t pooling) const
{
    const std::size_t populations = m_dataSet.populationCount();
    const auto& chambers = m_experiment.poolings().at(pooling);
    std::vector<PooledConcentration> pooled;
    pooled.reserve(populations);
    // One pooled object per population over the pooling's chambers. Each holds pointers to the
    // data set and to the chamber list inside the experiment, both of which outlive this
    // function's use of them.
    for (std::size_t t = 0; t < populations; ++t)
        pooled.emplace_back(&m_dataSet, LibLumetQt::Population::Index(t), &chambers);
    Row row = chamberResultBlocks(chamber, width);
    // Only the name and dilution columns of the given chamber are kept; the seven value columns
    // pushed next take the place of the chamber's own values.
    row.resize(2);
    row.push_back(textColumn(populations, [&](std::size_t t) { return formatConcentration(pooled[t].concentration()); }));
    row.push_back(textColumn(populations, [&](std::size_t t) { return countText(pooled[t].positiveCount()); }));
    row.push_back(textColumn(populations, [&](std::size_t t) { return countText(pooled[t].negativeCount()); }));
    // Separability has no pooled value, so this column keeps its place in the table with empty
    // cells.
    row.push_back(textColumn(populations, [](std::size_t) { return std::wstring(); }));
    row.push_back(textColumn(populations, [&](std::size_t t) { return formatConcentration(pooled[t].concentrationMin()); }));
    row.push_back(textColumn(populations, [&](std::size_t t) { return formatConcentration(pooled[t].concentrationMax()); }));
    row.push_back(textColumn(populations, [&](std::size_t t) { return formatPercent(pooled[t].relativeUncertainty()); }));
    return row;
}

std::vector<ReportCells::LabelValue> ResultTables::pooledPopulationDetails(std::size_t pooling,
                                                                          LibLumetQt::Population::Index population) const
{
    const auto& chambers = m_experiment.poolings().at(pooling);
    const PooledConcentration pooled(&m_dataSet, population, &chambers);
    const std::wstring prefix = populationNameText(population) + L" / ";
    // The dilution shown is the first chamber's for this population. Counts are written with
    // std::to_wstring rather than countText.
    const auto dilution = m_dataSet.dilutionFactor(chambers.front(), population);
    return {
        {prefix + reportText("dilution"), dilution ? formatFixed(*dilution, 5) : std::wstring()},
        {prefix + reportText("concentration"), formatConcentration(pooled.concentration())},
        {prefix + reportText("number of positive droplets"), std::to_wstring(pooled.positiveCount())},
        {prefix + reportText("number of negative droplets"), std::to_wstring(pooled.negativeCount())},
        {prefix + reportText("min concentration"), formatConcentration(pooled.concentrationMin())},
        {prefix + reportText("max concentration"), formatConcentration(pooled.concentrationMax())},
        {prefix + reportText("relative uncertainty"), formatPercent(pooled.relativeUncertainty())},
    };
}

ResultTables::Row ResultTables::postProcessingResultHeader(double w0, double w1) const
{
    std::vector<const char*> texts;
    const char* second = "Post Processing";
    switch (PostProcessors::kind(applied())) {
    // With no post-processor applied, the header row has no cells.
    case 0:
        return {};
    case 1:
        texts = {"CN Ref", "CNV", "CNV min", "CNV max", "Relative\nUncertainty\n(%)"};
        break;
    case 2:
        texts = {"MAF (%)", "MAF min (%)", "MAF max (%)", "Relative\nUncertainty\n(%)"};
        break;
    case 3:
        // The header has always read so; the closing parenthesis is kept as written.
        texts = {"GEX", "GEX min)", "GEX max", "Relative\nUncertainty\n(%)"};
        break;
    default:
        second = "Fragments";
        texts = {"C (cp/\u03bcl)",
                 "C min\n(cp/\u03bcl)",
                 "C max\n(cp/\u03bcl)",
                 "Relative\nUncertainty\n(%)",
                 "Relative\nAbundance\n(%)",
                 "Relative\nAbundance\nMin(%)",
                 "Relative\nAbundance\nMax(%)",
                 "Rel.Abundance\nRel.\nUncertainty\n(%)"};
        break;
    }
    // Two cells with given widths lead the row; the second names the post-processing, or
    // "Fragments" for linkage. The kind's value headings follow with free widths.
    Row row{Block::cell(m_cells.makeHeaderCell(L""), w0), Block::cell(m_cells.makeHeaderCell(reportText(second)), w1)};
    for (const char* text : texts)
        row.push_back(Block::cell(m_cells.makeHeaderCell(reportText(text))));
    return row;
}

ResultTables::Cells ResultTables::targetNameCells() const
{
    Cells cells;
    if (!hasPostProcessing())
        return cells;
    // For linkage a Total Fragment line comes first, matching the total that addLinkageBlocks puts
    // before the targets.
    if (isLinkagePostProcessing())
        cells.push_back(m_cells.makeValueCell(reportText("Total Fragment")));
    const auto count = PostProcessors::targetCount(applied());
    for (std::uint64_t t = 0; t < count; ++t)
        cells.push_back(m_cells.makeValueCell(m_dataSet.postProcessorTargetLabel(t).toStdWString()));
    return cells;
}

ResultTables::Cells ResultTables::cnRefCells() const
{
    Cells cells;
    if (const auto* cnv = std::get_if<PostProcessors::Cnv>(&applied())) {
        for (const auto& target : cnv->targets)
            cells.push_back(m_cells.makeValueCell(target.cn_ref ? numberText(*target.cn_ref) : std::wstring()));
    }
    return cells;
}

void ResultTables::addCnvReferenceBlock(Row& row) const
{
    // The CN Ref column is added only for CNV, matching the CN Ref heading.
    if (std::holds_alternative<PostProcessors::Cnv>(applied()))
        row.push_back(listBlock(cnRefCells()));
}

ResultTables::Subject ResultTables::chamberSubject(Index chamber) const
{
    // A chamber subject is a one-chamber list that is read without pooling.
    return {{chamber}, false};
}

ResultTables::Subject ResultTables::poolingSubject(std::size_t pooling) const
{
    return {m_experiment.poolings().at(pooling), true};
}

std::optional<ConcentrationStatistics> ResultTables::targetResult(const Subject& subject, std::uint64_t target) const
{
    // A target that namesExistingPopulations rejects for the current population count has no
    // result. Callers then leave its cells empty or use a default result.
    if (!PostProcessors::namesExistingPopulations(applied(), target, m_dataSet.populationCount()))
        return std::nullopt;
    // Pooled subjects use the values across all their chambers; a single chamber uses its own
    // value.
    return subject.pooled ? m_dataSet.postProcessingValueForChambers(target, subject.chambers)
                          : m_dataSet.postProcessingValue(target, subject.chambers.front());
}

ConcentrationStatistics ResultTables::linkageTotal(const Subject& subject) const
{
    return subject.pooled ? m_dataSet.totalFragmentForChambers(subject.chambers)
                          : m_dataSet.totalFragment(subject.chambers.front());
}

ConcentrationStatistics ResultTables::relativeAbundance(const Subject& subject, std::uint64_t target) const
{
    return subject.pooled ? m_dataSet.relativeAbundanceForChambers(target, subject.chambers)
                          : m_dataSet.relativeAbundance(target, subject.chambers.front());
}

void ResultTables::addLinkageBlocks(Row& row, const Subject& subject) const
{
    const auto count = PostProcessors::targetCount(applied());
    // The total fragment comes first, so results has targetCount + 1 entries: with 2 targets, the
    // total, then target 0, then target 1.
    std::vector<ConcentrationStatistics> results{linkageTotal(subject)};
    std::vector<ConcentrationStatistics> abundances;
    for (std::uint64_t t = 0; t < count; ++t) {
        // A target without a result is shown with a default ConcentrationStatistics.
        results.push_back(targetResult(subject, t).value_or(ConcentrationStatistics{}));
        abundances.push_back(relativeAbundance(subject, t));
    }
    using Member = double ConcentrationStatistics::*;
    // member picks the field a column shows. dash puts "-" on the first line of the abundance
    // columns, which have no total-fragment entry, so all eight columns line up with the target
    // names.
    const auto column = [this](const std::vector<ConcentrationStatistics>& list, Member member, bool percent, bool dash) {
        Cells cells;
        if (dash)
            cells.push_back(m_cells.makeValueCell(L"-"));
        for (const auto& result : list)
            cells.push_back(m_cells.makeValueCell(percent ? formatPercent(result.*member) : formatConcentration(result.*member)));
        return listBlock(std::move(cells));
    };
    // Four concentration columns of the total and the targets come first, with relative
    // uncertainty as a percent. Four percent columns of relative abundance follow.
    row.push_back(column(results, &ConcentrationStatistics::value, false, false));
    row.push_back(column(results, &ConcentrationStatistics::lowerBound, false, false));
    row.push_back(column(results, &ConcentrationStatistics::upperBound, false, false));
    row.push_back(column(results, &ConcentrationStatistics::relativeUncertainty, true, false));
    row.push_back(column(abundances, &ConcentrationStatistics::value, true, true));
    row.push_back(column(abundances, &ConcentrationStatistics::lowerBound, true, true));
    row.push_back(column(abundances, &ConcentrationStatistics::upperBound, true, true));
    row.push_back(column(abundances, &ConcentrationStatistics::relativeUncertainty, true, true));
}

void ResultTables::addPoolingLinkageBlocks(Row& row, std::size_t pooling) const
{
    addLinkageBlocks(row, poolingSubject(pooling));
}

void ResultTables::addChamberLinkageBlocks(Row& row, Index chamber) const
{
    addLinkageBlocks(row, chamberSubject(chamber));
}

ResultTables::Row ResultTables::postProcessingBlocks(const Subject& subject, double width) const
{
    // The target-name column takes the given width, and for CNV the CN Ref column follows it,
    // before the value columns.
    Row row{listBlock(targetNameCells(), width)};
    addCnvReferenceBlock(row);
    // Linkage replaces the four value columns with its eight columns.
    if (isLinkagePostProcessing()) {
        addLinkageBlocks(row, subject);
        return row;
    }
    const auto count = PostProcessors::targetCount(applied());
    std::vector<std::optional<ConcentrationStatistics>> results;
    for (std::uint64_t t = 0; t < count; ++t)
        results.push_back(targetResult(subject, t));
    const bool maf = isMafPostProcessing();
    using Member = double ConcentrationStatistics::*;
    const auto column = [&](Member member, bool percent) {
        // Targets without a result get empty cells. Value, min and max are shown as small percents
        // for MAF and with one decimal otherwise (2.46 gives "2.5"); relative uncertainty is
        // always a percent.
        return textColumn(results.size(), [&](std::size_t t) -> std::wstring {
            if (!results[t])
                return {};
            const double value = (*results[t]).*member;
            if (percent)
                return formatPercent(value);
            return maf ? formatSmallPercent(value) : numberText(value);
        });
    };
    row.push_back(column(&ConcentrationStatistics::value, false));
    row.push_back(column(&ConcentrationStatistics::lowerBound, false));
    row.push_back(column(&ConcentrationStatistics::upperBound, false));
    row.push_back(column(&ConcentrationStatistics::relativeUncertainty, true));
    return row;
}

std::vector<std::vector<ReportCells::LabelValue>> ResultTables::postProcessingGroups(const Subject& subject) const
{
    using Pairs = std::vector<ReportCells::LabelValue>;
    const auto concentrationRows = [](const std::wstring& prefix, const ConcentrationStatistics& r) {
        return Pairs{{prefix + reportText("C (cp/\u03bcl)"), formatConcentration(r.value)},
                     {prefix + reportText("C min (cp/\u03bcl)"), formatConcentration(r.lowerBound)},
                     {prefix + reportText("C max (cp/\u03bcl)"), formatConcentration(r.upperBound)},
                     {prefix + reportText("Relative Uncertainty (%)"), formatPercent(r.relativeUncertainty)}};
    };
    // Four values of a result, empty (shown "n.a.") for a target without one.
    const auto fourRows = [](const std::wstring& prefix, const std::array<const char*, 4>& labels,
                             const std::optional<ConcentrationStatistics>& r,
                             const std::function<std::wstring(double)>& format) {
        const auto text = [&](double ConcentrationStatistics::*member, const std::function<std::wstring(double)>& f) {
            return r ? f((*r).*member) : std::wstring();
        };
        // The relative uncertainty row always uses formatPercent, whatever format the other three
        // rows use.
        return Pairs{{prefix + reportText(labels[0]), text(&ConcentrationStatistics::value, format)},
                     {prefix + reportText(labels[1]), text(&ConcentrationStatistics::lowerBound, format)},
                     {prefix + reportText(labels[2]), text(&ConcentrationStatistics::upperBound, format)},
                     {prefix + reportText(labels[3]), text(&ConcentrationStatistics::relativeUncertainty, formatPercent)}};
    };

    std::vector<Pairs> groups;
    // For linkage the Total Fragment group comes first, then one group per target.
    if (isLinkagePostProcessing())
        groups.push_back(concentrationRows(L"Total Fragment / ", linkageTotal(subject)));
    const auto count = PostProcessors::targetCount(applied());
    for (std::uint64_t t = 0; t < count; ++t) {
        const std::wstring prefix = m_dataSet.postProcessorTargetLabel(t).toStdWString() + L" / ";
        const auto result = targetResult(subject, t);
        Pairs group;
        switch (PostProcessors::kind(applied())) {
        case 1: {
            // A CNV group starts with the target's CN Ref, read from the applied configuration by
            // target index (narrowed to size_t), followed by its four values as one-decimal
            // numbers.
            const auto& target = std::get<PostProcessors::Cnv>(applied()).targets.at(gsl::narrow<std::size_t>(t));
            group.emplace_back(prefix + reportText("CN Ref"), target.cn_ref ? numberText(*target.cn_ref) : std::wstring());
            const auto values = fourRows(prefix, {"CNV", "CNV min", "CNV max", "Rel. Uncertainty (%)"}, result, numberText);
            group.insert(group.end(), values.begin(), values.end());
            break;
        }
        case 2:
            group = fourRows(prefix, {"MAF (%)", "MAF min (%)", "MAF max (%)", "Rel. Uncertainty (%)"}, result, formatSmallPercent);
            break;
        case 3:
            group = fourRows(prefix, {"GEX", "GEX min", "GEX max", "Rel. Uncertainty (%)"}, result, numberText);
            break;
        default: {
            // A linkage target without a result shows a default ConcentrationStatistics rather
            // than empty cells. Its four relative-abundance rows follow as percents.
            group = concentrationRows(prefix, result.value_or(ConcentrationStatistics{}));
            const auto abundance = fourRows(prefix,
                                            {"Relative Abundance (%)", "Relative Abundance Min (%)", "Relative Abundance Max (%)",
                                             "Rel.Abundance Rel.\nUncertainty (%)"},
                                            relativeAbundance(subject, t), formatPercent);
            group.insert(group.end(), abundance.begin(), abundance.end());
            break;
        }
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

std::vector<std::vector<ReportCells::LabelValue>> ResultTables::chamberPostProcessingGroups(Index chamber) const
{
    // The chamber and pooling variants below differ only in the Subject they build; a pooling is
    // looked up by its position.
    return postProcessingGroups(chamberSubject(chamber));
}

std::vector<std::vector<ReportCells::LabelValue>> ResultTables::poolingPostProcessingGroups(std::size_t pooling) const
{
    return postProcessingGroups(poolingSubject(pooling));
}

ResultTables::Row ResultTables::poolingPostProcessingBlocks(double width, std::size_t pooling) const
{
    return postProcessingBlocks(poolingSubject(pooling), width);
}

ResultTables::Row ResultTables::chamberPostProcessingBlocks(Index chamber, double width) const
{
    return postProcessingBlocks(chamberSubject(chamber), width);
}

} // namespace Korvan::Tarnwell
