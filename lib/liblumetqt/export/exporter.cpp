/*
 * Public face of the export: every write method forwards to an Impl::Exporter that holds the data
 * set, the directory and the workbook, so the header needs only a forward declaration of that
 * class.
 */
#include "liblumetqt/export/exporter.h"

#include "liblumetqt/export/exporterimpl.h"
#include "liblumetqt/export/exportpaths.h"

#include <QFileInfo>

namespace Korvan::LibLumetQt::IO {

Exporter::Exporter(const Data::ExperimentDataSet* dataSet, QDir directory, bool csvOutput, bool workbookOutput)
    : m_impl(std::make_unique<Impl::Exporter>(dataSet, std::move(directory), csvOutput, workbookOutput))
{
}

// Defined here, where Impl::Exporter is a complete type, because the unique_ptr's deleter needs
// its full definition.
Exporter::~Exporter() = default;

void Exporter::writeAdvancedQcData() { m_impl->writeAdvancedQcData(); }
void Exporter::writeQcIndicators() { m_impl->writeQcIndicators(); }
void Exporter::writeChamberContextData(const Gui::TWInfos& infos) { m_impl->writeChamberContextData(infos); }
void Exporter::writeExperimentContextData(const Gui::TWInfos& infos) { m_impl->writeExperimentContextData(infos); }
void Exporter::writeSignature() { m_impl->writeSignature(); }
void Exporter::writeResults() { m_impl->writeResults(); }
void Exporter::writePopulationData() { m_impl->writePopulationData(); }
void Exporter::writeZoningData() { m_impl->writeZoningData(); }
void Exporter::writePostProcessingSetup() { m_impl->writePostProcessingSetup(); }
void Exporter::writePostProcessingResults() { m_impl->writePostProcessingResults(); }
void Exporter::writeDropletLevelData() { m_impl->writeDropletLevelData(); }
void Exporter::save() { m_impl->save(); }

QString Exporter::sanitizeFilePath(const QString& path)
{
    // Only the file name goes through cleanNamePart; e.g. "out/a:b.csv" gives the absolute path of
    // "out" followed by "/a_b.csv", and characters in the folder part stay as they are.
    const QFileInfo info(path);
    return info.absolutePath() + QLatin1Char('/') + QString::fromStdWString(cleanNamePart(info.fileName().toStdWString()));
}

} // namespace Korvan::LibLumetQt::IO
