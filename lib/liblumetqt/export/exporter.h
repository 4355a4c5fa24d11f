#pragma once

#include <QDir>
#include <QString>

#include <memory>

namespace Korvan::Gui {
struct TWInfos;
}

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::IO {

namespace Impl {
class Exporter;
}

// Writes the loaded experiment's result tables into an export folder: each table as a worksheet
// of the workbook "<folder>/<folder name>.xlsx" (written by save), as the CSV file
// "<experiment>_<title>.csv", or both; and the droplet-level data files. One exporter serves one
// export run on one thread. Every failure is an exception: LibUtils::RuntimeError for files and
// folders, std::runtime_error from the workbook, gsl::narrowing_error for a value a workbook cell
// cannot hold. CSV files written before a failure stay.
class Exporter
{
public:
    // Contract: the directory exists. Nothing is written yet.
    Exporter(const Data::ExperimentDataSet* dataSet, QDir directory, bool csvOutput, bool workbookOutput);
    ~Exporter();
    Exporter(const Exporter&) = delete;
    Exporter& operator=(const Exporter&) = delete;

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
    // Always CSV; afterwards the exporter's directory is the "droplet-level-data" folder, so no
    // table may follow it.
    void writeDropletLevelData();

    // Writes the workbook when it is on; does nothing otherwise.
    void save();

    // The path with the characters < > : | ? * and the double quote (and separators or control
    // characters) of its file name replaced by "_", made absolute; the folder part is kept.
    static QString sanitizeFilePath(const QString& path);

private:
    std::unique_ptr<Impl::Exporter> m_impl;
};

} // namespace Korvan::LibLumetQt::IO
