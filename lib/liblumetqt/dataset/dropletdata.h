#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/compensation/compensationwithname.h"
#include "liblumetqt/dropletpipeline/pipelineset.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "libutils/polygon.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Korvan::LibLumetQt::Data {

// The loaded experiment and the droplet pipelines over its chambers, kept in step: chamber
// position i addresses both. Not thread-safe: the data set that derives from it holds the lock.
class DropletData
{
public:
    using ExclusionPolygons = std::vector<LibUtils::PolygonContainer_t>;
    // Writes the experiment file at the path; throws LibUtils::RuntimeError when it fails.
    using ExperimentFileWriter = std::function<void(Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                                                    const ExclusionPolygons& exclusionPolygons, const QString& path)>;
    // Per channel id, the lower and upper end of the plot axis.
    using AxisRanges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

    explicit DropletData(ExperimentFileWriter writer = {});
    DropletData(const DropletData&) = delete;
    DropletData& operator=(const DropletData&) = delete;
    virtual ~DropletData();

    void setExperimentFileWriter(ExperimentFileWriter writer) { m_writer = std::move(writer); }

    // Replaces the experiment and rebuilds every pipeline with the loaded compensation and
    // exclusion areas (an empty list: none). Throws LibUtils::RuntimeError, keeping the current
    // experiment, when a droplet lacks one of the experiment's channels or carries another, when
    // the exclusion list is neither empty nor one entry per chamber, or when the compensation does
    // not match the channels. The zoning is set by the caller afterwards.
    void setExperiment(Experiment experiment, LibLumet::CompensationWithName compensation, ExclusionPolygons exclusionPolygons);
    // Appends the experiment's chambers and poolings with their exclusion areas, under the current
    // compensation and applied zoning; the loaded compensation is dropped. The same refusals as
    // setExperiment, and those of Experiment::addExperiment, change nothing.
    void addExperiment(Experiment experiment, LibLumet::CompensationWithName compensation, ExclusionPolygons exclusionPolygons);
    // The same, from what a file reader hands over.
    void setExperiment(IO::LoadedExperiment loaded);
    void addExperiment(IO::LoadedExperiment loaded);
    // In the given order, which callers make descending so that every later position stays valid.
    void removeChambers(const std::vector<LibLumet::Index>& chambers);

    // At the experiment's path, a reader archive's path turned into the experiment file's
    // (".lmx" to ".lmr", ".zavdata" to ".zavresult"). On failure the path is restored and the
    // error passed on.
    void save();
    // At the path, taking the file's base name as the experiment's name; both are restored on
    // failure.
    void saveAs(const QString& path);

    // Audits and applies. Throws LibUtils::RuntimeError, auditing and changing nothing, when a
    // matrix other than an identity does not match the experiment's channel count.
    void setCompensation(const LibLumet::CompensationWithName& compensation);
    void setCompensationName(std::wstring name);
    bool isCompensated() const;
    // Replaces the chamber's exclusion areas and audits the excluded counts before and after.
    void setExclusionPolygons(LibLumet::Index chamber, const LibUtils::PolygonContainer_t& polygons);
    ExclusionPolygons exclusionPolygonsPerChamber() const;
    const LibUtils::PolygonContainer_t& exclusionPolygons(LibLumet::Index chamber) const;

    void setModified(bool modified) { m_experiment->setModified(modified); }
    bool isModified() const { return m_experiment->isModified(); }
    bool isSigned() const { return m_experiment->isSigned(); }
    void setPlotSets(std::optional<std::vector<PlotPage<HistogramPlotSet>>> histograms,
                     std::optional<std::vector<PlotPage<Dotplot1DSet>>> dotplots1D,
                     std::optional<std::vector<PlotPage<Dotplot2DSet>>> dotplots2D);
    PlotSets plotSets() const { return m_experiment->plotSets(); }

    // "---" without a name; a leading "*" while modified.
    QString experimentDisplayName() const;
    // A named experiment with at least one chamber.
    bool hasExperiment() const;

    // Per channel, ascending id, over every buffered droplet, widened by 15 % of the span on
    // both sides (the lower end only when it stays non-negative); 0 to 65535 before widening when
    // no droplet is buffered.
    AxisRanges axisRanges() const;
    QList<AxisParameter> axisParameters() const;

    // The largest chip position among the chambers, raised to a multiple of 3; 0 without chambers.
    std::uint64_t chipOffset() const;
    // The sample type letter of each of the chamber's channels, in channel order.
    QString channelTypeLetters(LibLumet::Index chamber) const;
    double dropletVolume() const;

    Experiment& experiment() { return *m_experiment; }
    const Experiment& experiment() const { return *m_experiment; }
    DropletPipeline::PipelineSet& pipeline() { return *m_pipelines; }
    const DropletPipeline::PipelineSet& pipeline() const { return *m_pipelines; }
    const LibLumet::ImageAnalysisConfig& imageAnalysisConfig() const { return m_experiment->imageAnalysisConfig(); }
    const std::wstring& experimentFilePath() const { return m_experiment->filePath; }
    const LibLumet::LumetInfos& chamberInfos(LibLumet::Index chamber) const { return m_experiment->chamberInfos(chamber); }
    const QImage& chamberImage(LibLumet::Index chamber, std::uint64_t channel) const { return m_experiment->chamberImage(chamber, channel); }
    QColor channelColor(std::uint64_t channel) const { return m_experiment->channelColor(channel); }
    const std::wstring& chamberQualityFlag(LibLumet::Index chamber) const { return m_experiment->chamberQualityFlag(chamber); }

private:
    void requireLoadable(const Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                         const ExclusionPolygons& exclusionPolygons) const;
    void requireCompensationFits(const LibLumet::Compensation& compensation, std::size_t channelCount) const;
    void addChambersFrom(std::size_t first, const ExclusionPolygons& exclusionPolygons);
    void write(const QString& path);

    // Declared first, destroyed last: the pipelines read its chambers and its zoning.
    std::unique_ptr<Experiment> m_experiment;
    std::unique_ptr<DropletPipeline::PipelineSet> m_pipelines;
    ExperimentFileWriter m_writer;
};

} // namespace Korvan::LibLumetQt::Data
