/*
 * Builds the Results sheet from a header laid out by columnsOf and one row per chamber in sorted
 * position order. A pooling row comes before any chamber that starts a new run of its pooling.
 * Both kinds of row hold six leading cells and then, per population, an optional sample-type cell
 * followed by eight value cells. The sampleTypeChannel list built with the header tells both loops
 * whether a population has the sample-type cell and which channel to read it from. Chamber values
 * come from per-chamber population statistics, and pooled values from a PooledConcentration over
 * the pooling's chambers.
 */
#include "liblumetqt/export/resultstable.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exporttexts.h"
#include "liblumetqt/statistics/pooledconcentration.h"

namespace Korvan::LibLumetQt::IO {

namespace {

using Percentage = XlsxWritter::Percentage;

std::wstring populationColumn(const Population::Population& population)
{
    // The column name gets a trailing "*" for a population with specific negative zones.
    return columnNameOf(population.name) + (population.specificNegativeZones ? L"*" : L"");
}

// The sample-type letter of the chamber in the channel of a default channel population.
std::wstring sampleTypeOf(const Data::Chamber& chamber, std::optional<std::uint64_t> channel)
{
    // Gives the missing value when the population has no single positive channel, when the chamber
    // has no data for that channel, or when the stored type is negative or past the end of
    // channelTypeNames, so channelTypeToString only sees a valid index.
    if (!channel)
        return missingValue;
    const auto found = chamber.channelData.find(*channel);
    if (found == chamber.channelData.end() || found->second.sampleType < 0
        || static_cast<std::size_t>(found->second.sampleType) >= channelTypeNames.size())
        return missingValue;
    return channelTypeToString(found->second.sampleType);
}

// Header and per-population sample-type layout, built once and shared by the pooling rows and
// chamber rows.
struct Columns
{
    XlsxWritter::Header header;
    // Per population: the channel of its sample-type column, when it has one.
    std::vector<std::optional<std::optional<std::uint64_t>>> sampleTypeChannel;
};

Columns columnsOf(const Data::ExperimentDataSet& dataSet)
{
    Columns columns;
    columns.header = {L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext", L"PoolingID", L"TotalNumberOfDroplets"};
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
        const Population::Index index(p);
        const auto name = populationColumn(dataSet.population(index));
        // Only default channel populations get a _SampleType column; the outer optional records
        // that, and the inner one holds singlePositiveChannel, which may still be empty and then
        // yields the missing value in rows.
        if (dataSet.isDefaultChannelPopulation(index)) {
            columns.sampleTypeChannel.emplace_back(dataSet.singlePositiveChannel(index));
            columns.header.push_back(name + L"_SampleType");
        } else {
            columns.sampleTypeChannel.emplace_back(std::nullopt);
        }
        // The eight suffixes match, in order, the eight cells of chamberPopulationCells and of the
        // pooling row.
        for (const auto* suffix : {L"_ProcessedDilutionStock", L"_Concentration", L"_NumberOfPositiveDroplets",
                                   L"_NumberOfNegativeDroplets", L"_SeparabilityScore", L"_ConcentrationStock_Min",
                                   L"_ConcentrationStock_Max", L"_ConcentrationStock_RelativeUncertainty"})
            columns.header.push_back(name + suffix);
    }
    return columns;
}

} // namespace

// Concentrations and bounds are rounded for display; the relative uncertainty is scaled to percent
// before rounding, e.g. 0.053 becomes 5.3, which the writer divides back by 100 and shows in
// percentage format.
std::vector<XlsxWritter::CellValue> chamberPopulationCells(const Data::PopulationStatistics& statistics, double dilution)
{
    return {dilution,
            roundForDisplay(statistics.dilutedConcentration),
            statistics.positives,
            statistics.negatives,
            statistics.separability,
            roundForDisplay(statistics.dilutedConcentrationMin),
            roundForDisplay(statistics.dilutedConcentrationMax),
            Percentage{roundForDisplay(statistics.dilutedRelativeUncertainty * 100)}};
}

ExportTable resultsTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    const auto columns = columnsOf(dataSet);
    ExportTable table{L"Results", columns.header, {}, {}};

    // The pooling's first listed chamber supplies the names, context and dilution; droplets are
    // summed over all its chambers, and the pooling index is shown one-based.
    const auto poolingRow = [&](std::size_t pooling) {
        const auto& chambers = experiment.poolings()[pooling];
        const auto first = chambers.front();
        const auto& chamber = experiment.chamber(first);
        std::uint64_t droplets = 0;
        for (const auto c : chambers)
            droplets += dataSet.dropletCount(c);
        // The sample name fills both the ChamberName and SampleName columns, and ChamberID stays
        // empty.
        XlsxWritter::Row row{chamber.sampleName, std::wstring(), chamber.sampleName, chamber.context(),
                             std::to_wstring(pooling + 1), droplets};
        for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
            const Population::Index population(p);
            if (columns.sampleTypeChannel[p])
                row.emplace_back(sampleTypeOf(chamber, *columns.sampleTypeChannel[p]));
            const Data::PooledConcentration pooled(&dataSet, population, &chambers);
            // Dilution defaults to 1.0 when the first chamber has none for this population.
            row.emplace_back(dataSet.dilutionFactor(first, population).value_or(1.0));
            row.emplace_back(roundForDisplay(pooled.concentration()));
            row.emplace_back(pooled.positiveCount());
            row.emplace_back(pooled.negativeCount());
            // No separability is given for a pooling, so its cell stays empty.
            row.emplace_back(std::wstring());
            row.emplace_back(roundForDisplay(pooled.concentrationMin()));
            row.emplace_back(roundForDisplay(pooled.concentrationMax()));
            row.emplace_back(Percentage{roundForDisplay(pooled.relativeUncertainty() * 100)});
        }
        return row;
    };

    std::optional<std::size_t> previousPooling;
    bool first = true;
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto pooling = poolingOfChamber(experiment, position);
        // A pooling row is written when the chamber has a pooling that differs from the previous
        // chamber's. Example: sorted chambers in poolings 0, 0, none, 0 get a pooling row before
        // the first chamber and before the fourth only.
        if (pooling && (first || !previousPooling || *previousPooling != *pooling))
            table.rows.push_back(poolingRow(*pooling));
        first = false;
        previousPooling = pooling;

        const auto& chamber = experiment.chamber(position);
        const auto identification = chamberIdentification(chamber);
        XlsxWritter::Row row(identification.begin(), identification.end());
        // PoolingID and droplet count follow the identification cells, under the fifth and sixth
        // header columns.
        row.emplace_back(writePoolingId(experiment, position));
        row.emplace_back(dataSet.dropletCount(position));
        for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
            const Population::Index population(p);
            if (columns.sampleTypeChannel[p])
                row.emplace_back(sampleTypeOf(chamber, *columns.sampleTypeChannel[p]));
            const auto cells = chamberPopulationCells(dataSet.populationStatistics(position, population),
                                                      dataSet.dilutionFactor(position, population).value_or(1.0));
            row.insert(row.end(), cells.begin(), cells.end());
        }
        table.rows.push_back(std::move(row));
    }
    return table;
}

} // namespace Korvan::LibLumetQt::IO
