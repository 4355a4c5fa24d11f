/*
 * Each write method builds one ExportTable from the data set with a table function and passes it
 * to writeSheet, which writes it as a CSV file, a worksheet or both. The workbook is created in
 * the constructor but written to disk only by save, so its sheets gather in memory until then.
 * writeDropletLevelData bypasses writeSheet and moves the directory into the droplet-level folder;
 * the workbook path, fixed at construction, does not move with it.
 */
#include "liblumetqt/export/exporterimpl.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/contexttables.h"
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/dropletlevelwriter.h"
#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/export/postprocessingtables.h"
#include "liblumetqt/export/qualitytables.h"
#include "liblumetqt/export/resultstable.h"
#include "liblumetqt/export/zoningtables.h"
#include "liblumetqt/io/savefile.h"

#include <QDateTime>

#include <gsl/assert>

namespace Korvan::LibLumetQt::IO::Impl {

Exporter::Exporter(const Data::ExperimentDataSet* dataSet, QDir directory, bool csvOutput, bool workbookOutput)
    : m_dataSet(dataSet)
    , m_directory(std::move(directory))
    , m_csvOutput(csvOutput)
{
    Expects(m_dataSet != nullptr);
    Expects(m_directory.exists());
    if (workbookOutput) {
        // The workbook takes the folder's name, e.g. a folder "run1" gives "run1/run1.xlsx".
        const auto name = m_directory.dirName().toStdWString() + L".xlsx";
        m_workbook = std::make_unique<XlsxWritter>(pathInside(m_directory, name).toStdWString());
    }
}

Exporter::~Exporter() = default;

void Exporter::writeSheet(const ExportTable& table)
{
    // CSV comes first, so a CSV failure throws before the worksheet is added.
    if (m_csvOutput)
        writeCsv(table);
    if (m_workbook) {
        auto sheet = m_workbook->addSheet(table.title, table.header);
        for (const auto& row : table.rows)
            sheet.addRow(row);
        for (const auto& range : table.merges)
            sheet.mergeCells(range.firstColumn, range.firstRow, range.lastColumn, range.lastRow);
    }
}

void Exporter::writeCsv(const ExportTable& table)
{
    // e.g. experiment E and title PP_setup give E_PP_setup.csv; pathInside cleans the name.
    const auto path = pathInside(m_directory, m_dataSet->experiment().name + L"_" + table.title + L".csv");
    const auto file = openOutputFile(path);
    try {
        std::vector<std::wstring> fields;
        fields.reserve(table.header.size());
        // Header texts get the same formula guard as text cells.
        for (const auto& text : table.header)
            fields.push_back(csvSafeText(text));
        CsvWriter writer(*file, fields);
        for (const auto& row : table.rows) {
            fields.clear();
            for (const auto& cell : row)
                fields.push_back(toCsvText(cell));
            writer.writeRow(fields);
        }
        writer.finish();
    } catch (...) {
        // The temporary file is cancelled so whatever the path held before stays, and the
        // exception goes on to the caller.
        file->cancel();
        throw;
    }
    // Outside the try because commitOutputFile cancels the file itself when the commit fails.
    commitOutputFile(*file);
}

void Exporter::writeAdvancedQcData()
{
    writeSheet(advancedQcTable(*m_dataSet));
}

void Exporter::writeQcIndicators()
{
    writeSheet(qcIndicatorsTable(*m_dataSet));
}

void Exporter::writeChamberContextData(const Gui::TWInfos& infos)
{
    writeSheet(chamberDetailsTable(*m_dataSet, infos));
}

void Exporter::writeExperimentContextData(const Gui::TWInfos& infos)
{
    writeSheet(experimentDetailsTable(*m_dataSet, infos, QDateTime::currentDateTime()));
}

void Exporter::writeSignature()
{
    writeSheet(signatureTable(*m_dataSet));
}

void Exporter::writeResults()
{
    writeSheet(resultsTable(*m_dataSet));
}

void Exporter::writePopulationData()
{
    writeSheet(populationDetailsTable(*m_dataSet));
}

void Exporter::writeZoningData()
{
    writeSheet(zoneDetailsTable(*m_dataSet));
}

void Exporter::writePostProcessingSetup()
{
    writeSheet(postProcessingSetupTable(*m_dataSet));
}

void Exporter::writePostProcessingResults()
{
    writeSheet(postProcessingResultTable(*m_dataSet));
}

void Exporter::writeDropletLevelData()
{
    // From here on every CSV table of this exporter would be written inside droplet-level-data.
    m_directory = writeDropletLevelFiles(*m_dataSet, m_directory);
}

void Exporter::save()
{
    if (m_workbook)
        m_workbook->save();
}

} // namespace Korvan::LibLumetQt::IO::Impl
