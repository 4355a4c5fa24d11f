/*
 * Writes a reader experiment as a zip archive straight onto an open QIODevice. The zip library is
 * given callbacks that route every read, write, tell and seek to that device. ArchiveWriter opens
 * the archive on the device and closes it in finish(). writeReaderExperimentArchive uses an
 * EntryWriter to add the experiment-level XML forms, settings files and regulatory data. Then, for
 * every holder and chip, it adds a ChipDetails form, and for each chamber its forms, analysis
 * results and images, in folders named after the chip and chamber. Any entry that fails throws
 * LibUtils::RuntimeError.
 */
#include "liblumetqt/io/lmx/archivewriter.h"

#include "liblumetqt/display/imageconversion.h"
#include "liblumetqt/io/lmx/formtree.h"
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libelectronicrecords/regulatorydatafile.h"
#include "libutils/filenamecomponent.h"
#include "libutils/log.h"
#include "libutils/numbertext.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QBuffer>
#include <QImage>
#include <QIODevice>

#include <zip.h>

#include <gsl/assert>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace Korvan::LibLumetQt::IO {

namespace {

using FormTree::Tree;
using ReaderExperiment::Experiment;
using ReaderExperiment::FullChamberCoord;

// Written as the Version of every form this file produces.
const std::string formVersion = "2";

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// The zip library writes through these onto the device; "closing" leaves the device open, so that
// the save sequence can still read the file for its checksum.
voidpf ZCALLBACK openDevice(voidpf opaque, const void*, int)
{
    // The device given as the opaque pointer of the function table becomes the stream that every
    // other callback receives.
    return opaque;
}

uLong ZCALLBACK readDevice(voidpf, voidpf stream, void* buffer, uLong size)
{
    // A failed read (-1) is reported as 0 bytes transferred, since the callback returns an
    // unsigned count; writeDevice does the same.
    const qint64 read = static_cast<QIODevice*>(stream)->read(static_cast<char*>(buffer), static_cast<qint64>(size));
    return read < 0 ? 0 : static_cast<uLong>(read);
}

uLong ZCALLBACK writeDevice(voidpf, voidpf stream, const void* buffer, uLong size)
{
    const qint64 written = static_cast<QIODevice*>(stream)->write(static_cast<const char*>(buffer), static_cast<qint64>(size));
    return written < 0 ? 0 : static_cast<uLong>(written);
}

ZPOS64_T ZCALLBACK tellDevice(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<QIODevice*>(stream)->pos());
}

long ZCALLBACK seekDevice(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* device = static_cast<QIODevice*>(stream);
    qint64 position = static_cast<qint64>(offset);
    // Offsets from the current position or from the end are turned into an absolute position for
    // QIODevice::seek; seeking 0 from the end of a 1000-byte device goes to 1000. The result is 0
    // on success and -1 on failure.
    if (origin == ZLIB_FILEFUNC_SEEK_CUR)
        position += device->pos();
    else if (origin == ZLIB_FILEFUNC_SEEK_END)
        position += device->size();
    return device->seek(position) ? 0 : -1;
}

int ZCALLBACK closeDevice(voidpf, voidpf)
{
    return 0;
}

// Always reports no error, so device failures reach the zip library only through short reads or
// writes and failed seeks.
int ZCALLBACK deviceError(voidpf, voidpf)
{
    return 0;
}

// Stamps each entry with the current local time; tm_year counts years from 1900 and is turned into
// the full year, while the month is passed on 0-based as std::tm holds it.
zip_fileinfo entryTime()
{
    zip_fileinfo info{};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills this local struct instead of the shared one that std::localtime returns.
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = static_cast<uInt>(local.tm_sec);
    info.tmz_date.tm_min = static_cast<uInt>(local.tm_min);
    info.tmz_date.tm_hour = static_cast<uInt>(local.tm_hour);
    info.tmz_date.tm_mday = static_cast<uInt>(local.tm_mday);
    info.tmz_date.tm_mon = static_cast<uInt>(local.tm_mon);
    info.tmz_date.tm_year = static_cast<uInt>(local.tm_year + 1900);
    return info;
}

// Deflate at the default level, with the current time; every step of the entry is checked.
void writeArchiveEntry(void* zip, const std::wstring& name, const char* bytes, std::size_t size)
{
    // Bit 11 of an entry's general-purpose flags marks its name as UTF-8.
    constexpr uLong utf8NamesFlag = 1U << 11;
    const std::string utf8Name = LibUtils::toUtf8(name);
    const zip_fileinfo info = entryTime();
    // Raw deflate (negative window bits) at the default level and strategy, with no password; the
    // last argument enables zip64, so sizes beyond 4 GiB can be recorded.
    const bool opened = zipOpenNewFileInZip4_64(zip, utf8Name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                                Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0,
                                                0, utf8NamesFlag, 1)
                        == ZIP_OK;
    bool written = opened;
    // The zip library takes at most 4 GiB - 1 per call.
    constexpr std::size_t chunk = 1U << 30;
    // Stops at the first piece that fails, yet an opened entry is still closed below, so no entry
    // is left open in the archive.
    for (std::size_t offset = 0; written && offset < size; offset += chunk) {
        const auto length = static_cast<unsigned>(std::min(chunk, size - offset));
        written = zipWriteInFileInZip(zip, bytes + offset, length) == ZIP_OK;
    }
    const bool closed = opened && zipCloseFileInZip(zip) == ZIP_OK;
    // A failed open, write or close all give the same message, which names the entry.
    if (!written || !closed)
        throw LibUtils::RuntimeError(L"unable to write " + name);
}

void writeArchiveEntry(void* zip, const std::wstring& name, const std::string& bytes)
{
    writeArchiveEntry(zip, name, bytes.data(), bytes.size());
}

void writeXmlEntry(void* zip, const std::wstring& name, const Tree& document)
{
    writeArchiveEntry(zip, name, FormTree::documentText(document));
}

// The entry-name form of a text from the experiment; the forms keep the text itself.
std::wstring entryNameComponent(const std::wstring& text, const std::wstring& what)
{
    std::wstring component = LibUtils::fileNameComponent(text);
    // A text from which no usable component remains cannot name an entry, and this stops the whole
    // save.
    if (component.empty())
        throw LibUtils::RuntimeError(L"unable to write " + what + L" '" + text + L"': the name can not name an archive entry");
    return component;
}

// Writes the entries of one experiment into an open archive; it holds only references, so the
// experiment and the zip handle must outlive it.
class EntryWriter
{
public:
    EntryWriter(const Experiment& experiment, void* zip)
        : m_experiment(experiment)
        , m_zip(zip)
    {
    }

    void writeExperimentEntries();
    void writeChipDetails(std::uint64_t holder, std::uint64_t chip);
    void writeChamberEntries(const FullChamberCoord& coord);

private:
    Tree experimentDetails() const;
    Tree experimentForm() const;
    Tree scanningForm() const;
    void writeSideFile(const std::optional<LibUtils::TextPair>& file);
    Tree chamberDetails(const FullChamberCoord& coord) const;
    Tree chamberForm(const FullChamberCoord& coord) const;
    void writeChamberImages(const FullChamberCoord& coord, const std::wstring& folderPath);
    std::wstring chipFolder(std::uint64_t holder, std::uint64_t chip) const;
    std::wstring chamberFolder(const FullChamberCoord& coord) const;

    const Experiment& m_experiment;
    void* m_zip;
};

void EntryWriter::writeExperimentEntries()
{
    // The three XML forms come first, then each settings file the experiment has, then the
    // regulatory data when it is present.
    writeXmlEntry(m_zip, L"ExperimentDetails.xml", experimentDetails());
    writeXmlEntry(m_zip, L"ExperimentForm.xml", experimentForm());
    writeXmlEntry(m_zip, L"ScanningForm.xml", scanningForm());
    writeSideFile(m_experiment.compensationFile());
    writeSideFile(m_experiment.imageAnalysisConfigFile());
    writeSideFile(m_experiment.plotSettingsFile());
    writeSideFile(m_experiment.analysisSettingsFile());
    if (const auto& records = m_experiment.regulatoryData())
        writeArchiveEntry(m_zip, L"RegulatoryData.json", LibUtils::toUtf8(LibElectronicRecords::serializeRegulatoryData(*records)));
}

Tree EntryWriter::experimentDetails() const
{
    Tree document = FormTree::newFormTree("ExperimentDetails");
    Tree& root = FormTree::root(document, "ExperimentDetails");
    const auto& software = m_experiment.softwareBlock();
    // Optional fields are left out entirely when empty, rather than written as empty elements.
    const auto putWhenNotEmpty = [&root](const std::string& name, const std::wstring& text) {
        if (!text.empty())
            FormTree::putText(root, name, text);
    };
    FormTree::putText(root, "Version", LibUtils::fromUtf8(formVersion));
    FormTree::putText(root, "ExperimentID", m_experiment.experimentId());
    FormTree::putText(root, "SerialNumber", software.serialNumber);
    FormTree::putText(root, "ScannerResolution", software.scannerResolution);
    FormTree::putText(root, "SoftwareVersion", software.softwareVersion.toWString());
    FormTree::putText(root, "SoftwareCommercialName", software.softwareCommercialName);
    const auto& timeStamp = m_experiment.timeStamp();
    // A present time stamp is written after a leading space; an absent one is written as "--".
    FormTree::putText(root, "Timestamp", timeStamp ? L" " + *timeStamp : std::wstring(L"--"));
    putWhenNotEmpty("UserName", software.userName);
    putWhenNotEmpty("ScannerType", m_experiment.scannerType());
    putWhenNotEmpty("MixName", m_experiment.mixName());
    putWhenNotEmpty("TemplateName", m_experiment.templateName());
    if (m_experiment.isOfficialTemplate())
        FormTree::putText(root, "IsOfficialTemplate", L"true");
    putWhenNotEmpty("KitName", m_experiment.kitName());
    putWhenNotEmpty("ChipHolderID", m_experiment.chipHolderId());
    // Each pooling becomes a Pooling element that lists its chambers by their text coordinates; no
    // Poolings element is written when there are none.
    if (!m_experiment.poolings().empty()) {
        Tree& poolings = FormTree::addChild(root, "Poolings");
        for (const auto& pooling : m_experiment.poolings()) {
            Tree& element = FormTree::addChild(poolings, "Pooling");
            for (const FullChamberCoord& coord : pooling)
                FormTree::putText(element, "Chamber", coord.toString(m_experiment));
        }
    }
    putWhenNotEmpty("RegulatoryUid", m_experiment.regulatoryUid());
    return document;
}

Tree EntryWriter::experimentForm() const
{
    Tree document = FormTree::newFormTree("ExperimentForm");
    Tree& root = FormTree::root(document, "ExperimentForm");
    FormTree::putAttribute(root, "Version", formVersion);
    FormTree::putAttribute(root, "ChipType",
                           LibLumet::chipTypeName(static_cast<LibLumet::ChipType>(m_experiment.chipType())));
    FormTree::putAttribute(root, "Comments", m_experiment.comments());
    Tree& fluorophores = FormTree::addChild(root, "Fluorophores");
    for (const std::uint64_t channel : m_experiment.enabledChannelIds()) {
        Tree& fluorophore = FormTree::addChild(fluorophores, "Fluorophore");
        FormTree::putAttribute(fluorophore, "ColorName", m_experiment.channelColorName(channel));
        FormTree::putAttribute(fluorophore, "ColorID", m_experiment.channelColorId(channel));
        FormTree::putAttribute(fluorophore, "Name", m_experiment.channelName(channel));
        // Channel ids are 0-based in the experiment and 1-based in the forms: channel 0 is
        // FluorophoreID 1, and channel 4 is 5.
        FormTree::putAttribute(fluorophore, "FluorophoreID", number(channel + 1));
        FormTree::putAttribute(fluorophore, "TargetID", m_experiment.channelTargetId(channel));
    }
    return document;
}

Tree EntryWriter::scanningForm() const
{
    Tree document = FormTree::newFormTree("ScanningForm");
    Tree& root = FormTree::root(document, "ScanningForm");
    FormTree::putAttribute(root, "Version", formVersion);
    FormTree::putAttribute(root, "ZValue", FormTree::zValueText(m_experiment.zValue()));
    Tree& channels = FormTree::addChild(root, "Channels");
    for (const std::uint64_t channel : m_experiment.enabledChannelIds()) {
        Tree& element = FormTree::addChild(channels, "Channel");
        // Uses the same 1-based numbering as the experiment form, so an IlluminationID equals the
        // FluorophoreID of the same channel.
        FormTree::putAttribute(element, "IlluminationID", number(channel + 1));
        FormTree::putAttribute(element, "ExposureTime", number(m_experiment.exposureTime(channel)));
    }
    return document;
}

void EntryWriter::writeSideFile(const std::optional<LibUtils::TextPair>& file)
{
    // A settings file becomes an entry at the archive root, named after its own file name, with
    // its text stored as UTF-8.
    if (file)
        writeArchiveEntry(m_zip, entryNameComponent(file->name, L"the settings file"), LibUtils::toUtf8(file->text));
}

std::wstring EntryWriter::chipFolder(std::uint64_t holder, std::uint64_t chip) const
{
    const std::wstring chipId = m_experiment.chipId(holder, chip);
    // A chip without an ID cannot get a folder; since every chip of every holder is written, one
    // missing ID fails the save.
    if (chipId.empty())
        throw LibUtils::RuntimeError(L"unable to write the chip of holder " + std::to_wstring(holder) + L" and position "
                                     + std::to_wstring(chip) + L": it has no chip ID");
    return entryNameComponent(chipId, L"the chip");
}

std::wstring EntryWriter::chamberFolder(const FullChamberCoord& coord) const
{
    const std::wstring& sampleName = m_experiment.chamber(coord).sampleName;
    // An unnamed sample is named after the chamber's absolute number, as in "Sample_7"; a named
    // one must yield a usable entry name.
    const std::wstring sample = sampleName.empty() ? L"Sample_" + std::to_wstring(coord.absoluteNumber(m_experiment))
                                                   : entryNameComponent(sampleName, L"the sample");
    return coord.toString(m_experiment) + L"_" + sample;
}

void EntryWriter::writeChipDetails(std::uint64_t holder, std::uint64_t chip)
{
    Tree document = FormTree::newFormTree("ChipDetails");
    Tree& root = FormTree::root(document, "ChipDetails");
    FormTree::putAttribute(root, "Version", formVersion);
    // ChipID keeps the raw text, while the folder uses its entry-name form.
    FormTree::putAttribute(root, "ChipID", m_experiment.chipId(holder, chip));
    // Positions are written 1-based: chip 0 of holder 1 becomes ChipPositionNo 1 and
    // HolderPositionNo 2.
    FormTree::putAttribute(root, "ChipPositionNo", number(chip + 1));
    FormTree::putAttribute(root, "HolderPositionNo", number(holder + 1));
    // Chip and holder types are written as fixed texts, whatever chipType() holds.
    FormTree::putAttribute(root, "ChipType", std::string("V3"));
    FormTree::putAttribute(root, "ChipHolderType", std::string("V3"));
    // Entry paths use backslashes as folder separators.
    writeXmlEntry(m_zip, chipFolder(holder, chip) + L"\\ChipDetails.xml", document);
}

Tree EntryWriter::chamberDetails(const FullChamberCoord& coord) const
{
    Tree document = FormTree::newFormTree("ChamberDetails");
    Tree& root = FormTree::root(document, "ChamberDetails");
    const auto& chamber = m_experiment.chamber(coord);
    FormTree::putAttribute(root, "Version", formVersion);
    FormTree::putAttribute(root, "ChamberComment", chamber.context);
    FormTree::putAttribute(root, "SampleID", chamber.sampleName);
    FormTree::putAttribute(root, "ChamberID", coord.toString(m_experiment));
    FormTree::putAttribute(root, "TimeStamp", chamber.timeStamp);
    FormTree::putAttribute(root, "ChamberPositionNo", number(coord.absoluteNumber(m_experiment)));
    // The enabled flag is written as "1" or "0".
    FormTree::putAttribute(root, "IsEnabled", std::string(chamber.enabled ? "1" : "0"));
    return document;
}

Tree EntryWriter::chamberForm(const FullChamberCoord& coord) const
{
    Tree document = FormTree::newFormTree("ChamberForm");
    Tree& root = FormTree::root(document, "ChamberForm");
    const auto& chamber = m_experiment.chamber(coord);
    FormTree::putAttribute(root, "Version", formVersion);
    FormTree::putAttribute(root, "ChamberComment", chamber.context);
    FormTree::putAttribute(root, "SampleID", chamber.sampleName);
    Tree& fluorophores = FormTree::addChild(root, "Fluorophores");
    for (const std::uint64_t channel : m_experiment.enabledChannelIds()) {
        const auto data = m_experiment.chamberChannelData(coord, channel);
        Tree& fluorophore = FormTree::addChild(fluorophores, "Fluorophore");
        FormTree::putAttribute(fluorophore, "FluorophoreID", number(channel + 1));
        FormTree::putAttribute(fluorophore, "SampleType", channelTypeToString(data.sampleType));
        // A channel without a reference concentration is written with 100.
        FormTree::putAttribute(fluorophore, "StandardConcentration", FormTree::realText(data.referenceConcentration.value_or(100.0)));
        FormTree::putAttribute(fluorophore, "DilutionFactor", FormTree::realText(data.dilutionFactor));
    }
    return document;
}

void EntryWriter::writeChamberEntries(const FullChamberCoord& coord)
{
    // The chip and chamber folder names are also repeated in each image's file name.
    const std::wstring chip = chipFolder(coord.holder, coord.chip);
    const std::wstring chamber = chamberFolder(coord);
    const std::wstring folderPath = chip + L"\\" + chamber + L"\\";
    writeXmlEntry(m_zip, folderPath + L"ChamberDetails.xml", chamberDetails(coord));
    writeXmlEntry(m_zip, folderPath + L"ChamberForm.xml", chamberForm(coord));
    const auto& results = m_experiment.chamberResults(coord);
    // A chamber without results gets only its two forms.
    if (!results)
        return;
    // Both analysis texts are decoded with fromUtf8Lossy and encoded back with toUtf8 before they
    // are stored.
    writeArchiveEntry(m_zip, folderPath + L"AnalysisResults.json", LibUtils::toUtf8(LibUtils::fromUtf8Lossy(results->analysisResultsJson)));
    writeArchiveEntry(m_zip, folderPath + L"AnalysisResults.xml", LibUtils::toUtf8(LibUtils::fromUtf8Lossy(results->analysisResultsXml)));

    const auto channels = m_experiment.enabledChannelIds();
    // There must be one image per enabled channel, in the same order, since image i is named after
    // channels[i].
    if (channels.size() != results->images.size())
        throw LibUtils::RuntimeError(L"unexpected number of images");
    // Raw TIFF files are written only when there is one per image; otherwise none of them is
    // stored.
    const bool withRawFiles = results->rawImageFiles.size() == results->images.size();
    for (std::size_t i = 0; i < results->images.size(); ++i) {
        // For chip folder C, chamber folder K and channel 2, the entries are C\K\C_K_3.tif and
        // C\K\C_K_3.png.
        const std::wstring base = folderPath + chip + L"_" + chamber + L"_" + std::to_wstring(channels[i] + 1);
        if (withRawFiles)
            writeArchiveEntry(m_zip, base + L".tif", results->rawImageFiles[i]);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // Each image is converted to a QImage and encoded in memory as PNG with quality 80 before
        // it becomes an entry.
        if (!imageToQImage(results->images[i]).save(&buffer, "PNG", 80))
            throw LibUtils::RuntimeError(L"unable to write " + base + L".png");
        writeArchiveEntry(m_zip, base + L".png", png.constData(), static_cast<std::size_t>(png.size()));
    }
}

} // namespace

ArchiveWriter::ArchiveWriter(const Experiment& experiment, QIODevice* device)
    : m_experiment(experiment)
    , m_device(device)
{
    // The device must already be open, since openDevice only hands it on and closeDevice leaves it
    // as it is.
    Expects(device != nullptr && device->isOpen());
    zlib_filefunc64_def functions{openDevice, readDevice, writeDevice, tellDevice, seekDevice, closeDevice, deviceError, device};
    // APPEND_STATUS_CREATE starts a new archive on the device instead of appending to an existing
    // one.
    m_zip = zipOpen2_64(device, APPEND_STATUS_CREATE, nullptr, &functions);
    if (m_zip == nullptr)
        throw LibUtils::RuntimeError(L"unable to create file...");
}

ArchiveWriter::~ArchiveWriter()
{
    // The result is dropped here; a caller that needs to know whether the directory was written
    // calls finish() itself.
    finish();
}

bool ArchiveWriter::finish()
{
    // Resetting m_zip makes a second call, such as the one from the destructor, return true
    // without touching the zip library.
    if (m_zip == nullptr)
        return true;
    const bool closed = zipClose(m_zip, nullptr) == ZIP_OK;
    m_zip = nullptr;
    return closed;
}

std::unique_ptr<ArchiveWriter> openArchiveForWriting(const Experiment& experiment, QIODevice* device)
{
    return std::make_unique<ArchiveWriter>(experiment, device);
}

void writeReaderExperimentArchive(ArchiveWriter& writer)
{
    // The time is taken only for the trace log at the end.
    const auto start = std::chrono::steady_clock::now();
    const Experiment& experiment = writer.experiment();
    EntryWriter entries(experiment, writer.zip());
    entries.writeExperimentEntries();
    // Entries are written holder by holder, each chip's details before its chambers; the chip's
    // folder name is worked out again for every chamber.
    for (std::uint64_t holder = 0; holder < experiment.holderCount(); ++holder) {
        for (std::uint64_t chip = 0; chip < ReaderExperiment::chipsPerHolder; ++chip) {
            entries.writeChipDetails(holder, chip);
            for (std::uint64_t chamber = 0; chamber < experiment.chambersPerChip(); ++chamber)
                entries.writeChamberEntries({holder, chip, chamber});
        }
    }
    // finish() is called here rather than left to the destructor, so a failure to write the
    // directory becomes an exception.
    if (!writer.finish())
        throw LibUtils::RuntimeError(L"unable to write the archive's directory");

    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    LibUtils::log(L"ziping done in " + LibUtils::fixedWideText(elapsed.count()) + L"s", LibUtils::Severity::trace);
}

} // namespace Korvan::LibLumetQt::IO
