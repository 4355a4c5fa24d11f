/*
 * Builds two quality sheets of the export as ExportTables. Each has one row per chamber in sorted
 * position order, and each row starts with the chamber's identification cells. The indicators
 * table looks up fixed indicator names in each chamber's quality record and turns colour flags
 * into level words through qualityLevelText. The advanced table adds threshold columns to its
 * header only under threshold zoning, plus six columns per population. It then fills each row in
 * that same order from the stored and zoning thresholds and from the separability statistics
 * computed per chamber.
 */
#include "liblumetqt/export/qualitytables.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/exporttexts.h"
#include "liblumetqt/statistics/populationseparability.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/textconversion.h"

#include <array>
#include <map>

namespace Korvan::LibLumetQt::IO {

namespace {

// Fixed order of the indicator columns: each name yields a level cell and a score cell, in the
// order of the header pairs of qcIndicatorsTable.
const std::array<std::wstring, 3> indicatorNames{L"Image Sharpness", L"Nb Analyzable Droplets", L"Nb Saturated Objects"};

// One real cell for one value, else "(v1; v2; ...)" with "%f" values.
XlsxWritter::CellValue meansCell(const std::vector<double>& means)
{
    // Example: {1.5, 2.0} gives the text "(" + realText(1.5) + "; " + realText(2.0) + ")"; an
    // empty vector skips the loop and yields the text "()".
    if (means.size() == 1)
        return means.front();
    std::string text = "(";
    for (std::size_t i = 0; i < means.size(); ++i)
        text += (i == 0 ? "" : "; ") + realText(means[i]);
    return LibUtils::fromUtf8(text + ")");
}

// Adds one cell per entry of channels, in that order, so the i-th threshold column belongs to the
// i-th listed channel id; a channel absent from the map gets the missing value. Example: channels
// {0, 2} with thresholds {0: 120} append "120" and then the missing value.
void appendThresholds(XlsxWritter::Row& row, const std::map<std::size_t, std::size_t>& thresholds,
                      const std::vector<std::uint64_t>& channels)
{
    for (const auto channel : channels) {
        const auto found = thresholds.find(channel);
        row.emplace_back(found == thresholds.end() ? missingValue : std::to_wstring(found->second));
    }
}

} // namespace

// Used both for a chamber's global flag and for each indicator's colour.
std::wstring qualityLevelText(const std::wstring& colour)
{
    if (colour == L"Green")
        return L"High";
    if (colour == L"Yellow")
        return L"Medium";
    if (colour == L"Red")
        return L"Low";
    return L"error";
}

ExportTable qcIndicatorsTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    ExportTable table{L"QC_Indicators",
                      {L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext", L"Global_QC_Chamber",
                       L"QC_Image_Sharpness", L"Score_Image_Sharpness", L"QC_Nb_Analyzable Droplets",
                       L"Score_Nb_Analyzable Droplets", L"QC_Nb_Saturated_Objects", L"Score_Nb_Saturated_Objects"},
                      {},
                      {}};
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto& chamber = experiment.chamber(position);
        const auto identification = chamberIdentification(chamber);
        XlsxWritter::Row row(identification.begin(), identification.end());
        // The global level comes right after the identification cells, under Global_QC_Chamber.
        row.emplace_back(qualityLevelText(chamber.quality().flag));
        // By name, so that a record with other indicators never shifts a score into another column.
        for (const auto& name : indicatorNames) {
            const auto found = chamber.quality().indicators.find(name);
            if (found == chamber.quality().indicators.end()) {
                row.emplace_back(missingValue);
                row.emplace_back(missingValue);
            } else {
                // Each indicator entry pairs its colour text (first) with its score (second).
                row.emplace_back(qualityLevelText(found->second.first));
                row.emplace_back(found->second.second);
            }
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

ExportTable advancedQcTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    const auto& zoning = experiment.appliedZoning();
    // Decided once for the whole table; threshold columns and threshold cells are both added only
    // when it holds, so header and rows keep the same width.
    const bool thresholds = Zoning::isThresholdZoning(zoning);
    const auto channels = dataSet.channelIds();

    ExportTable table{L"QC_Advanced", {L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext"}, {}, {}};
    if (thresholds) {
        // Columns are numbered 1..n by position in channelIds(), not by the channel ids
        // themselves.
        for (std::size_t i = 1; i <= channels.size(); ++i)
            table.header.push_back(L"Analysis_LED" + std::to_wstring(i) + L"_AutomatedThreshold");
        for (std::size_t i = 1; i <= channels.size(); ++i)
            table.header.push_back(L"Analysis_LED" + std::to_wstring(i) + L"_ManualThreshold");
    }
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
        const auto name = columnNameOf(dataSet.population(Population::Index(p)).name);
        // Six columns per population, in the order the row loop below fills them.
        for (const auto* suffix : {L"_dimensions", L"_separability", L"_mu_pos", L"_mu_neg", L"_std_dev_pos", L"_std_dev_neg"})
            table.header.push_back(name + suffix);
    }

    // The populations' channels are the same in every chamber.
    const auto populationChannels = experiment.chamberCount() == 0 ? std::vector<std::vector<std::size_t>>{}
                                                                   : Data::populationChannelLists(dataSet);
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto& chamber = experiment.chamber(position);
        const auto identification = chamberIdentification(chamber);
        XlsxWritter::Row row(identification.begin(), identification.end());
        if (thresholds) {
            // Stored thresholds first, then those held by the applied zoning, matching the
            // Automated and Manual header blocks; std::get takes the PosNegThreshold alternative
            // that isThresholdZoning was checked for.
            appendThresholds(row, experiment.thresholds().thresholds(position), channels);
            appendThresholds(row, std::get<Zoning::PosNegThreshold>(zoning).thresholds(position), channels);
        }
        // Computed per chamber from the shared channel lists and read below by population index.
        const auto separabilities = Data::populationSeparabilities(dataSet, position, populationChannels);
        for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
            std::wstring dimensions;
            // Zero-based channels are shown one-based and comma-joined, e.g. channels {0, 2} give
            // "1,3"; a population without channels gives an empty cell.
            for (const auto channel : populationChannels[p])
                dimensions += (dimensions.empty() ? L"" : L",") + std::to_wstring(channel + 1);
            const auto& separability = separabilities[p];
            row.emplace_back(dimensions);
            row.emplace_back(separability.separability);
            // One mean stays a numeric cell; several become a single text cell.
            row.push_back(meansCell(separability.positiveMeans));
            row.push_back(meansCell(separability.negativeMeans));
            row.emplace_back(separability.positiveStandardDeviation);
            row.emplace_back(separability.negativeStandardDeviation);
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace Korvan::LibLumetQt::IO
