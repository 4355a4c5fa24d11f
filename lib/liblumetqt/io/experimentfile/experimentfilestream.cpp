/*
 * Reads and writes the whole experiment file: a format version, the image-analysis configuration
 * as YAML with its name, the experiment body, the compensation with its name, then one list of
 * exclusion polygons per chamber. The reader refuses versions outside
 * [oldestReadableFormatVersion, currentFormatVersion] before reading anything else. The version
 * then selects which optional fields are read, and the writer always emits the current version's
 * full layout.
 */
#include "liblumetqt/io/experimentfile/experimentfilestream.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/io/experimentfile/experimentbody.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QPolygon>

#include <sstream>
#include <utility>

namespace Korvan::LibLumetQt::IO {

namespace {

// An empty polygon is its point count alone.
constexpr std::uint64_t minPolygonBytes = 4;
constexpr std::uint64_t minPolygonListBytes = 4;

// The configuration name is set after YAML parsing, which overwrites any m_file_name the parse
// produced.
LibLumet::ImageAnalysisConfig parseImageAnalysisConfig(const std::string& yaml, std::wstring configurationName)
{
    std::istringstream text(yaml);
    LibLumet::ImageAnalysisConfig config = LibLumet::imageAnalysisConfigFromYaml(text);
    config.m_file_name = std::move(configurationName);
    return config;
}

LibUtils::Polygon toPolygon(const QPolygon& stored)
{
    std::vector<LibUtils::Polygon::Point> points;
    points.reserve(static_cast<std::size_t>(stored.size()));
    for (const QPoint& point : stored)
        points.push_back({point.x(), point.y()});
    return LibUtils::Polygon(points);
}

QPolygon toStored(const LibUtils::Polygon& polygon)
{
    const auto points = polygon.points();
    QPolygon stored;
    // gsl::narrow throws if the polygon has more points than a QPolygon's int size can hold.
    stored.reserve(gsl::narrow<int>(points.size()));
    for (const auto& point : points)
        stored.append(QPoint(point.x, point.y));
    return stored;
}

} // namespace

// The outer count is taken from the file, not from the experiment; the writer's precondition is
// what ties it to the chamber count.
std::vector<LibUtils::PolygonContainer_t> readExclusionPolygons(QDataStream& stream)
{
    const std::size_t chamberCount = readContainerCount(stream, minPolygonListBytes, L"the exclusion-area list count");
    std::vector<LibUtils::PolygonContainer_t> lists(chamberCount);
    for (LibUtils::PolygonContainer_t& list : lists) {
        const std::size_t count = readContainerCount(stream, minPolygonBytes, L"the exclusion-area count");
        list.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(toPolygon(readPolygon(stream, L"an exclusion area")));
    }
    return lists;
}

void writeExclusionPolygons(QDataStream& stream, const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons)
{
    writeContainerCount(stream, exclusionPolygons.size());
    for (const LibUtils::PolygonContainer_t& list : exclusionPolygons) {
        writeContainerCount(stream, list.size());
        for (const LibUtils::Polygon& polygon : list)
            writePolygon(stream, toStored(polygon));
    }
}

LoadedExperiment readExperimentFileStream(QDataStream& stream)
{
    const quint64 version = readUInt64(stream, L"the format version");
    LibUtils::log(L"lmr version : " + std::to_wstring(version), LibUtils::Severity::info);
    // Both bounds are checked before any other field is read, so an unreadable version consumes
    // only the version itself.
    if (version < oldestReadableFormatVersion)
        throw LibUtils::RuntimeError(L"format is too old : " + std::to_wstring(version));
    if (version > currentFormatVersion)
        throw LibUtils::RuntimeError(L"Software version too old to read this file.");

    const std::string configurationText = readUtf8Text(stream, L"the image-analysis configuration");
    // Files older than firstFormatVersionWithConfigurationName get the name "config.yaml".
    std::wstring configurationName = version >= firstFormatVersionWithConfigurationName
                                         ? readWideText(stream, L"the configuration name")
                                         : std::wstring(L"config.yaml");
    // Parsed before the experiment is built around it; files older than version 20 have it
    // rebuilt on their renumbered channels there.
    Data::Experiment experiment =
        readExperimentBody(stream, version, parseImageAnalysisConfig(configurationText, std::move(configurationName)));

    LibLumet::CompensationWithName compensation;
    if (version >= firstFormatVersionWithCompensationName)
        compensation.name = readWideText(stream, L"the compensation name");
    // The matrix is parsed after the experiment is built because it is checked against the
    // experiment's exposure times.
    compensation.compensation =
        LibLumet::parseCompensation(readUtf8Text(stream, L"the compensation"), experiment.channelValues().exposureTimes);

    std::vector<LibUtils::PolygonContainer_t> exclusionPolygons = readExclusionPolygons(stream);
    // Extra bytes after the polygons are logged as a warning and ignored rather than refusing the
    // file.
    if (!stream.atEnd())
        LibUtils::log(L"The experiment file goes on after its last record; the rest is not read.", LibUtils::Severity::warning);
    return LoadedExperiment(std::move(experiment), std::move(compensation), std::move(exclusionPolygons));
}

LibLumet::Compensation compensationToSave(const Data::Experiment& experiment, const LibLumet::Compensation& compensation)
{
    // The reader checks the matrix against the exposure times; so does the save.
    const std::size_t channels = experiment.channelValues().exposureTimes.size();
    // For an experiment with 3 exposure times, a 3-channel matrix is kept, a 2-channel identity
    // becomes a 3-channel identity, and a 2-channel non-identity matrix throws.
    if (compensation.size() == channels)
        return compensation;
    if (compensation.isIdentity())
        return LibLumet::Compensation(channels);
    throw LibUtils::RuntimeError(L"Unable to write matrix: the compensation has " + std::to_wstring(compensation.size()) +
                                 L" channels, the experiment " + std::to_wstring(channels));
}

void writeExperimentFileStream(QDataStream& stream, const Data::Experiment& experiment, const std::wstring& compensationName,
                               const LibLumet::Compensation& compensation,
                               const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons)
{
    Expects(exclusionPolygons.size() == experiment.chamberCount());
    // Checked before the first byte is written, so a refused compensation leaves the stream
    // untouched.
    const LibLumet::Compensation written = compensationToSave(experiment, compensation);
    writeInt64(stream, static_cast<qint64>(currentFormatVersion));
    writeUtf8Text(stream, LibLumet::imageAnalysisConfigToYaml(experiment.imageAnalysisConfig()));
    writeWideText(stream, experiment.imageAnalysisConfig().m_file_name);
    writeExperimentBody(stream, experiment);
    writeWideText(stream, compensationName);
    writeUtf8Text(stream, LibLumet::compensationToJson(written));
    writeExclusionPolygons(stream, exclusionPolygons);
}

} // namespace Korvan::LibLumetQt::IO
