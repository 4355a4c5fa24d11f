#pragma once

#include "liblumetqt/axisparameter.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "liblumetqt/experiment.h"
#include "liblumetqt/loadedexperiment.h"

#include "libutils/polygon.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// The loaded experiment and the droplet chains over its chambers, kept in step: chamber position
// i addresses both. Takes no lock and emits no Qt signal; the data set around it does both.
class DropletData
{
public:
    // A default experiment without chambers and an empty pipeline set.
    DropletData();
    DropletData(const DropletData&) = delete;
    DropletData& operator=(const DropletData&) = delete;
    virtual ~DropletData();

    // Replaces the experiment and rebuilds one chain per chamber with its exclusion areas and
    // the loaded compensation. The zoning is left for the caller to set.
    void setExperiment(IO::LoadedExperiment loaded);
    // Merges the loaded experiment's chambers (the merge marks modified); the new chains get
    // their exclusion areas, the current compensation and the applied zoning. Throws, changing
    // nothing, when the experiment refuses the merge.
    void addExperiment(IO::LoadedExperiment loaded);
    // Positions in descending order, so that every later one stays valid.
    void removeChambers(const std::vector<LibLumet::Index>& chambers);
    // Audits the compensation and applies it to every chain.
    void setCompensation(const LibLumet::CompensationWithName& compensation);
    void setCompensationName(std::wstring name);
    // Replaces a chamber's exclusion areas and audits the excluded droplet counts.
    void setExclusionPolygons(LibLumet::Index chamber, const LibUtils::PolygonContainer_t& polygons);

    void setModified(bool modified) { m_experiment->setModified(modified); }
    bool isModified() const { return m_experiment->isModified(); }
    PlotSets plotSets() const { return m_experiment->plotSets(); }
    QList<AxisParameter> axisParameters() const;
    // "---" without a name, "*name" while modified, else the name.
    QString experimentDisplayName() const;
    bool hasExperiment() const;
    bool isCompensated() const;
    bool isSigned() const { return m_experiment->isSigned(); }
    std::vector<LibUtils::PolygonContainer_t> exclusionPolygonsPerChamber() const;
    const LibUtils::PolygonContainer_t& exclusionPolygons(LibLumet::Index chamber) const;
    // The first chip position free for a merged experiment: the largest chip position raised to
    // a multiple of 3; 0 without chambers.
    std::uint64_t chipOffset() const;
    QString channelTypeLetters(LibLumet::Index chamber) const;
    double dropletVolume() const;

    Experiment& experiment() { return *m_experiment; }
    const Experiment& experiment() const { return *m_experiment; }
    DropletPipeline::PipelineSet& pipeline() { return *m_pipeline; }
    const DropletPipeline::PipelineSet& pipeline() const { return *m_pipeline; }
    const LibLumet::ImageAnalysisConfig& imageAnalysisConfig() const { return m_experiment->imageAnalysisConfig(); }
    const std::wstring& experimentFilePath() const { return m_experiment->filePath; }
    const LibLumet::LumetInfos& chamberInfos(LibLumet::Index chamber) const { return m_experiment->chamberInfos(chamber); }
    const QImage& chamberImage(LibLumet::Index chamber, std::uint64_t channel) const
    {
        return m_experiment->chamberImage(chamber, channel);
    }
    QColor channelColor(std::uint64_t channel) const { return m_experiment->channelColor(channel); }
    const std::wstring& chamberQualityFlag(LibLumet::Index chamber) const
    {
        return m_experiment->chamberQualityFlag(chamber);
    }

private:
    void addChains(std::size_t firstPosition, const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons);

    // The chains read the chambers' droplets, so they are declared last and destroyed first.
    std::unique_ptr<Experiment> m_experiment;
    std::unique_ptr<DropletPipeline::PipelineSet> m_pipeline;
};

} // namespace Korvan::LibLumetQt::Data
