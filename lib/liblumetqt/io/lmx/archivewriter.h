#pragma once

#include <memory>

class QIODevice;

namespace Korvan::LibLumetQt::ReaderExperiment {
class Experiment;
}

namespace Korvan::LibLumetQt::IO {

// One write of a reader experiment as a reader experiment archive (.lmx) on a device that is
// already open. The zip never closes the device: the save sequence still reads the file (its
// checksum) after the archive is complete.
class ArchiveWriter
{
public:
    // Throws LibUtils::RuntimeError "unable to create file..." when no zip can be created on the
    // device. The device must be open for writing (contract).
    ArchiveWriter(const ReaderExperiment::Experiment& experiment, QIODevice* device);
    // Closes an unfinished zip without looking at the outcome: the caller discards the file.
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    const ReaderExperiment::Experiment& experiment() const { return m_experiment; }
    // The zip library's handle (a zipFile).
    void* zip() { return m_zip; }
    // Writes the central directory and releases the handle; false when the directory could not
    // be written whole. The device stays open.
    bool finish();

private:
    const ReaderExperiment::Experiment& m_experiment;
    QIODevice* m_device;
    void* m_zip = nullptr;
};

std::unique_ptr<ArchiveWriter> openArchiveForWriting(const ReaderExperiment::Experiment& experiment, QIODevice* device);

// Writes every entry and finishes the zip (its central directory). Throws LibUtils::RuntimeError
// "unable to write " + the entry's name when an entry or the directory cannot be written whole,
// "unexpected number of images" when a chamber's results hold another number of images than
// there are enabled channels, and a refusal naming the chip or sample whose name gives no usable
// entry name.
void writeReaderExperimentArchive(ArchiveWriter& writer);

} // namespace Korvan::LibLumetQt::IO
