/*
 * Saves an experiment by handing ExperimentSaver a writer callback that builds the archive on
 * whatever device the saver supplies, plus getter and setter callbacks for the experiment's
 * regulatory identifier; the saver's result is then taken and any failure rethrown as a
 * RuntimeError.
 */
#include "liblumetqt/io/lmx/lmxfilewrite.h"

#include "liblumetqt/io/experimentsaver.h"
#include "liblumetqt/io/lmx/archivewriter.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt::IO::LmxFileWrite {

void write(ReaderExperiment::Experiment& experiment, const QString& path)
{
    Expects(!path.isEmpty());
    LibUtils::log(L"Saving experiment in " + path.toStdWString(), LibUtils::Severity::info);

    // The writer reads the experiment through this pointer only when the saver calls it, so the
    // archive reflects the experiment at that moment.
    const ReaderExperiment::Experiment* saved = &experiment;
    ExperimentSaver::Writer writer = [saved](QIODevice* device) -> std::expected<void, std::wstring> {
        Expects(device != nullptr);
        try {
            const auto archive = openArchiveForWriting(*saved, device);
            writeReaderExperimentArchive(*archive);
        } catch (const LibUtils::RuntimeError& error) {
            // Only RuntimeError becomes the writer's error text; other exceptions leave the writer
            // unchanged.
            return std::unexpected(error.message());
        }
        return {};
    };

    ExperimentSaver saver([&experiment] { return experiment.regulatoryUid(); },
                          [&experiment](const std::wstring& uid) { experiment.setRegulatoryUid(uid); });
    // The result is taken with get() before write returns, while experiment, which the callbacks
    // reference, is still alive.
    const auto result = saver.saveFile(path, std::move(writer)).get();
    if (!result.has_value())
        throw LibUtils::RuntimeError(result.error());
}

} // namespace Korvan::LibLumetQt::IO::LmxFileWrite
