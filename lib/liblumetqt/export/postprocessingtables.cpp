/*
 * Builds the two post-processing tables from the applied post-processor configuration, a variant
 * of None, Cnv, Maf, Gex and LinkageAnalysis. postProcessingSetupTable lists the configuration per
 * target, with header columns that depend on the variant. postProcessingResultTable sizes a
 * two-level header with layoutOf: the workbook header row holds each target's label over its
 * merged cells, and the first data row holds the column names. Each chamber in sorted order then
 * gets a row, preceded by a pooled row when a new pooling run starts, and addPostProcessingValues
 * fills both kinds with the same cell layout.
 */
#include "liblumetqt/export/postprocessingtables.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/exporttexts.h"
#include "liblumetqt/model/overloaded.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include "libutils/textconversion.h"

#include <gsl/narrow>

namespace Korvan::LibLumetQt::IO {

namespace {

using Percentage = XlsxWritter::Percentage;
namespace PP = PostProcessors;

std::wstring populationName(const Data::ExperimentDataSet& dataSet, Population::Index population)
{
    // A set-up may still name a population removed since; it has no name left to show.
    if (population.position >= dataSet.populationCount())
        return missingValue;
    return dataSet.population(population).name.toStdWString();
}

std::wstring protocolText(const Data::Experiment& experiment, LibLumet::Index chamber)
{
    const auto* protocol = experiment.chamberProtocol(chamber);
    // The name comes from the second member of the chamber's protocol entry; a chamber without a
    // protocol gives "n.a.".
    return protocol ? protocol->second->name() : missingValue;
}

// Cells per target and whether the configuration is a linkage analysis.
struct Layout
{
    std::size_t cellsPerTarget = 0;
    bool linkage = false;
    std::uint64_t targets = 0;
};

Layout layoutOf(const PP::PostProcessor& configuration)
{
    Layout layout;
    layout.targets = PP::targetCount(configuration);
    layout.linkage = std::holds_alternative<PP::LinkageAnalysis>(configuration);
    // Matches the cells addPostProcessingValues appends per target: CNV has CN ref, three values
    // and uncertainty = 5; MAF and GEX have three values and uncertainty = 4; linkage adds four
    // abundance cells to those = 8.
    layout.cellsPerTarget = std::visit(Overloaded{[](const PP::None&) { return std::size_t{0}; },
                                                  [](const PP::Cnv&) { return std::size_t{5}; },
                                                  [](const PP::Maf&) { return std::size_t{4}; },
                                                  [](const PP::Gex&) { return std::size_t{4}; },
                                                  [](const PP::LinkageAnalysis&) { return std::size_t{8}; }},
                                       configuration);
    return layout;
}

// Scales the value and both bounds by the same factor before rounding, adding three cells.
void appendRounded(XlsxWritter::Row& row, const Data::ConcentrationStatistics& value, double factor = 1.0)
{
    row.emplace_back(roundForDisplay(value.value * factor));
    row.emplace_back(roundForDisplay(value.lowerBound * factor));
    row.emplace_back(roundForDisplay(value.upperBound * factor));
}

Percentage percent(double fraction)
{
    // A fraction of 0.05 gives a percentage cell of 5 after rounding for display.
    return Percentage{roundForDisplay(fraction * 100)};
}

// The post-processing cells of a chamber (one entry) or a pooling (its chamber list).
void addPostProcessingValues(XlsxWritter::Row& row, const Data::ExperimentDataSet& dataSet,
                             const std::vector<LibLumet::Index>& chambers, bool pooled)
{
    const auto& configuration = dataSet.postProcessorManager().appliedPostProcessor();
    const auto layout = layoutOf(configuration);
    // A pooled row gets the combined value over all listed chambers; a chamber row uses the single
    // entry, so the list is never empty here.
    const auto value = [&](PP::TargetIndex target) {
        return pooled ? dataSet.postProcessingValueForChambers(target, chambers) : dataSet.postProcessingValue(target, chambers.front());
    };
    // A linkage row opens with four total-fragment cells, under the four extra lead columns of the
    // header.
    if (layout.linkage) {
        const auto total = pooled ? dataSet.totalFragmentForChambers(chambers) : dataSet.totalFragment(chambers.front());
        appendRounded(row, total);
        row.emplace_back(percent(total.relativeUncertainty));
    }
    const auto* cnv = std::get_if<PP::Cnv>(&configuration);
    const bool maf = std::holds_alternative<PP::Maf>(configuration);
    for (PP::TargetIndex t = 0; t < layout.targets; ++t) {
        // CNV rows start each target with the CN ref of the configured target at the same
        // position.
        if (cnv)
            row.emplace_back(cnv->targets.at(gsl::narrow<std::size_t>(t)).cnRef());
        const auto v = value(t);
        // MAF values are scaled to percent with the rounding for small values; e.g. 0.0042 gives
        // 0.42 before rounding.
        if (maf) {
            row.emplace_back(roundSmallForDisplay(v.value * 100));
            row.emplace_back(roundSmallForDisplay(v.lowerBound * 100));
            row.emplace_back(roundSmallForDisplay(v.upperBound * 100));
        } else {
            appendRounded(row, v);
        }
        // Every kind follows its three values with the relative uncertainty as a percentage.
        row.emplace_back(percent(v.relativeUncertainty));
        if (layout.linkage) {
            const auto r = pooled ? dataSet.relativeAbundanceForChambers(t, chambers) : dataSet.relativeAbundance(t, chambers.front());
            row.emplace_back(percent(r.value));
            row.emplace_back(percent(r.lowerBound));
            row.emplace_back(percent(r.upperBound));
            row.emplace_back(percent(r.relativeUncertainty));
        }
    }
}

} // namespace

ExportTable postProcessingSetupTable(const Data::ExperimentDataSet& dataSet)
{
    const auto name = [&](Population::Index population) { return populationName(dataSet, population); };
    // Starts as a single Type column; every branch but None replaces or extends the header.
    ExportTable table{L"PP_setup", {L"Type"}, {}, {}};
    std::visit(Overloaded{[&](const PP::None&) { table.rows.push_back({std::wstring(L"None")}); },
                          [&](const PP::Cnv& cnv) {
                              table.header = {L"Type", L"Target_pop", L"Ref_pop", L"CNRef"};
                              for (const auto& target : cnv.targets)
                                  table.rows.push_back({std::wstring(L"CNV"), name(target.target), name(target.reference),
                                                        LibUtils::fromUtf8(realText(target.cnRef()))});
                          },
                          [&](const PP::Maf& maf) {
                              table.header = {L"Type", L"Target_pop", L"Ref_pop"};
                              for (const auto& target : maf.targets)
                                  table.rows.push_back({std::wstring(L"MAF"), name(target.target), name(target.reference)});
                          },
                          [&](const PP::Gex& gex) {
                              table.header = {L"Type", L"Target_pop"};
                              // Targets can have different reference counts, so the header gets as
                              // many Ref_pop columns as the longest list and shorter rows are
                              // padded with "n.a."; e.g. counts 1 and 3 give three columns and the
                              // first row two "n.a." cells.
                              std::size_t references = 0;
                              for (const auto& target : gex.targets)
                                  references = std::max(references, target.references.size());
                              table.header.insert(table.header.end(), references, L"Ref_pop");
                              for (const auto& target : gex.targets) {
                                  XlsxWritter::Row row{std::wstring(L"GEX"), name(target.target)};
                                  for (std::size_t r = 0; r < references; ++r)
                                      row.emplace_back(r < target.references.size() ? name(target.references[r]) : missingValue);
                                  table.rows.push_back(std::move(row));
                              }
                          },
                          [&](const PP::LinkageAnalysis& linkage) {
                              // Linkage analysis gives one row: the type, then one ChannelN column
                              // per channel, numbered from 1.
                              XlsxWritter::Row row{std::wstring(L"Linkage Analysis")};
                              for (std::size_t i = 0; i < linkage.channels.size(); ++i) {
                                  table.header.push_back(L"Channel" + std::to_wstring(i + 1));
                                  row.emplace_back(dataSet.channelName(linkage.channels[i]).toStdWString());
                              }
                              table.rows.push_back(std::move(row));
                          }},
               dataSet.postProcessorManager().appliedPostProcessor());
    return table;
}

ExportTable postProcessingResultTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    const auto& configuration = dataSet.postProcessorManager().appliedPostProcessor();
    const auto layout = layoutOf(configuration);
    // Four lead columns (name, pool ID, protocol, droplet count), plus four total-fragment columns
    // for linkage; e.g. linkage with 2 targets gives 8 + 8 × 2 = 24 columns, CNV with 3 targets 4
    // + 5 × 3 = 19.
    const std::size_t lead = 4 + (layout.linkage ? 4 : 0);
    const std::size_t width = lead + layout.cellsPerTarget * gsl::narrow<std::size_t>(layout.targets);

    // The header starts as width empty texts; only the cell opening each group gets a label.
    ExportTable table{L"PP_result", XlsxWritter::Header(width), {}, {}};
    if (layout.linkage) {
        table.header[4] = L"Total Fragment";
        // Merges are 1-based: columns 5 to 8 of the header row cover the total-fragment cells at
        // 0-based positions 4 to 7.
        table.merges.push_back({5, 1, 8, 1});
    }
    for (std::size_t t = 0; t < layout.targets; ++t) {
        const auto first = lead + layout.cellsPerTarget * t;
        table.header[first] = dataSet.postProcessorTargetLabel(t).toStdWString();
        // The 0-based first becomes 1-based first + 1; e.g. CNV target 0 at first = 4 merges
        // columns 5 to 9.
        table.merges.push_back({gsl::narrow<std::uint32_t>(first + 1), 1, gsl::narrow<std::uint32_t>(first + layout.cellsPerTarget), 1});
    }

    // The column names fill the first data row under the merged labels; the inserts below bring
    // the row to width cells.
    std::vector<std::wstring> columns{L"Chamber Name", L"Pool ID", L"Protocol", L"Nb Droplets"};
    const std::vector<std::wstring> concentration{L"C (cp/uL)", L"C_min (cp/uL)", L"C_max (cp/uL)", L"Rel. Uncertainty CI95%"};
    if (layout.linkage)
        columns.insert(columns.end(), concentration.begin(), concentration.end());
    for (std::size_t t = 0; t < layout.targets; ++t) {
        std::visit(Overloaded{[](const PP::None&) {},
                              [&](const PP::Cnv&) {
                                  columns.insert(columns.end(), {L"CN ref", L"CNV", L"CNV_min", L"CNV_max",
                                                                 L"CNV_Relative Uncertainty (CI 95%)"});
                              },
                              [&](const PP::Maf&) {
                                  columns.insert(columns.end(), {L"MAF (%)", L"MAF_min (%)", L"MAF_max (%)",
                                                                 L"MAF_Relative Uncertainty (CI 95%)"});
                              },
                              [&](const PP::Gex&) {
                                  columns.insert(columns.end(),
                                                 {L"GEX", L"GEX_min", L"GEX_max", L"GEX_Relative Uncertainty (CI 95%)"});
                              },
                              [&](const PP::LinkageAnalysis&) {
                                  columns.insert(columns.end(), concentration.begin(), concentration.end());
                                  columns.insert(columns.end(), {L"Rel. Abundance (%)", L"Rel. Abundance Min (%)",
                                                                 L"Rel. Abundance Max (%)", L"Rel. Abundance CI95%"});
                              }},
                   configuration);
    }
    // The names become the text cells of that row.
    table.rows.emplace_back(columns.begin(), columns.end());

    // A pooled row goes before the first chamber of each run of chambers sharing a pooling in
    // sorted order; a pooling whose chambers are not adjacent after sorting gets one pooled row
    // per run.
    std::optional<std::size_t> previousPooling;
    bool first = true;
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto pooling = poolingOfChamber(experiment, position);
        if (pooling && (first || previousPooling != pooling)) {
            const auto& chambers = experiment.poolings()[*pooling];
            // The pooled row sums the droplets of all its chambers and takes the sample name and
            // protocol of the first chamber listed in the pooling.
            std::uint64_t droplets = 0;
            for (const auto c : chambers)
                droplets += dataSet.dropletCount(c);
            XlsxWritter::Row row{experiment.chamber(chambers.front()).sampleName, std::to_wstring(*pooling + 1),
                                 protocolText(experiment, chambers.front()), droplets};
            addPostProcessingValues(row, dataSet, chambers, true);
            table.rows.push_back(std::move(row));
        }
        first = false;
        previousPooling = pooling;
        // Every chamber gets its own row, pooled or not; its pool ID is empty when it is in no
        // pooling.
        XlsxWritter::Row row{experiment.chamber(position).displayName(), writePoolingId(experiment, position),
                             protocolText(experiment, position), dataSet.dropletCount(position)};
        addPostProcessingValues(row, dataSet, {position}, false);
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace Korvan::LibLumetQt::IO
