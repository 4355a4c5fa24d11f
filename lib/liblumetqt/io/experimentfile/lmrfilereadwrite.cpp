/*
 * Opens and saves experiment files by wrapping the stream codec with file handling, logging and
 * error text that names the path. Reading opens the file read-only and formats the stream, then
 * decodes it. It then stamps the path and clears the modified flag. Writing first vets the
 * compensation, then hands a writer closure to ExperimentSaver and blocks until the save reports
 * back. save forwards to writeAtOwnPath, which forwards to write with the experiment's stored
 * path.
 */
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include "liblumetqt/io/experimentfile/experimentfilestream.h"
#include "liblumetqt/io/experimentsaver.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>

#include <QDataStream>
#include <QFile>

#include <chrono>
#include <utility>

namespace Korvan::LibLumetQt::IO {

namespace {

using Clock = std::chrono::steady_clock;

// A steady clock, so changes to the wall clock during a load or save do not distort the figure;
// the duration is truncated to whole milliseconds.
std::wstring elapsedMilliseconds(Clock::time_point start)
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
    return std::to_wstring(elapsed.count()) + L"ms";
}

} // namespace

LoadedExperiment LmrFileReadWrite::read(const QString& path)
{
    const std::wstring widePath = path.toStdWString();
    LibUtils::log(L"Loading experiment " + widePath, LibUtils::Severity::info);
    const auto start = Clock::now();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw LibUtils::RuntimeError(L"Unable to open file " + widePath);
    QDataStream stream(&file);
    setLmrStreamFormat(stream);

    // Only RuntimeError is rewrapped to carry the path; any other exception leaves unchanged.
    LoadedExperiment loaded = [&] {
        try {
            return readExperimentFileStream(stream);
        } catch (const LibUtils::RuntimeError& error) {
            throw LibUtils::RuntimeError(L"Unable to open file " + widePath + L": " + error.message());
        }
    }();
    // Set after a successful decode, to the path the file was opened from.
    loaded.experiment.filePath = widePath;
    loaded.experiment.setModified(false);

    LibUtils::log(L"Loading experiment done in " + elapsedMilliseconds(start), LibUtils::Severity::trace);
    return loaded;
}

void LmrFileReadWrite::write(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                             const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons, const QString& path)
{
    Expects(!path.isEmpty());
    Expects(exclusionPolygons.size() == experiment.chamberCount());
    LibUtils::log(L"Saving experiment in " + path.toStdWString(), LibUtils::Severity::info);
    const auto start = Clock::now();

    // A matrix the reader would refuse is refused before any file is touched.
    LibLumet::Compensation matrix = [&] {
        try {
            return compensationToSave(experiment, compensation.compensation);
        } catch (const LibUtils::RuntimeError& error) {
            throw LibUtils::RuntimeError(error.message() + L": " + path.toStdWString());
        }
    }();

    // The writer holds a pointer, not a copy of the experiment. The pointer stays valid because
    // the call below waits on get() until the save has ended.
    const Data::Experiment* saved = &experiment;
    // The name, the vetted matrix and a copy of the exclusion lists travel inside the closure.
    // Errors go back as values: an encoding RuntimeError becomes the unexpected message.
    ExperimentSaver::Writer writer = [saved, compensationName = compensation.name, matrix = std::move(matrix),
                                      exclusionPolygons](QIODevice* device) -> std::expected<void, std::wstring> {
        QDataStream stream(device);
        setLmrStreamFormat(stream);
        try {
            writeExperimentFileStream(stream, *saved, compensationName, matrix, exclusionPolygons);
        } catch (const LibUtils::RuntimeError& error) {
            return std::unexpected(error.message());
        }
        // A full disk shows here, not as an exception; the saver adds the path.
        if (stream.status() != QDataStream::Ok)
            return std::unexpected(std::wstring(L"Unable to write in file"));
        return {};
    };

    // The saver receives a getter and a setter of the experiment's regulatory uid, the only part
    // of the experiment a save may change.
    ExperimentSaver saver([&experiment] { return experiment.regulatoryUid().toStdWString(); },
                          [&experiment](const std::wstring& uid) { experiment.setRegulatoryUid(QString::fromStdWString(uid)); });
    // get() waits for the save to finish; a failed step comes back as its text and is thrown as a
    // RuntimeError.
    const auto result = saver.saveFile(path, std::move(writer)).get();
    if (!result.has_value())
        throw LibUtils::RuntimeError(result.error());

    LibUtils::log(L"Saving experiment done in " + elapsedMilliseconds(start), LibUtils::Severity::trace);
}

void LmrFileReadWrite::writeAtOwnPath(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                                      const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons)
{
    // An empty filePath fails write's first contract.
    write(experiment, compensation, exclusionPolygons, QString::fromStdWString(experiment.filePath));
}

void LmrFileReadWrite::save(Data::Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                            const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons)
{
    writeAtOwnPath(experiment, compensation, exclusionPolygons);
}

} // namespace Korvan::LibLumetQt::IO
