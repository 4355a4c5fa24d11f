#pragma once

#include "liblumetqt/export/exporttable.h"
#include "liblumetqt/export/xlsxwritter.h"

#include <QDir>

#include <memory>

namespace Korvan::Gui {
struct TWInfos;
}

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO::Impl {

// The work behind IO::Exporter: gathers each table from the data set and writes it through
// writeSheet to the CSV file and the workbook.
class Exporter
{
public:
    Exporter(const Data::ExperimentDataSet* dataSet, QDir directory, bool csvOutput, bool workbookOutput);
    ~Exporter();

    void writeAdvancedQcData();
    void writeQcIndicators();
    void writeChamberContextData(const Gui::TWInfos& infos);
    void writeExperimentContextData(const Gui::TWInfos& infos);
    void writeSignature();
    void writeResults();
    void writePopulationData();
    void writeZoningData();
    void writePostProcessingSetup();
    void writePostProcessingResults();
    void writeDropletLevelData();
    void save();

    // Writes one table: "<experiment>_<title>.csv" in the directory when CSV output is on, a
    // worksheet of that title when the workbook is on.
    void writeSheet(const ExportTable& table);

    const QDir& directory() const { return m_directory; }

private:
    void writeCsv(const ExportTable& table);

    const Data::ExperimentDataSet* m_dataSet;
    QDir m_directory;
    bool m_csvOutput;
    std::unique_ptr<XlsxWritter> m_workbook;
};

} // namespace Korvan::LibLumetQt::IO::Impl
