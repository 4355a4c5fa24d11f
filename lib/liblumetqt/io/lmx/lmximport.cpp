/*
 * Turns a reader experiment archive into a LoadedExperiment in one pass. The experiment-level
 * forms come first, then the optional root-level YAML analysis parameters and the regulatory
 * records, then one chamber for every AnalysisResults.json entry sorted by chip position, and
 * finally poolings, compensation, analysis and plot settings. Each entry read goes through
 * EntryReading, so a failure names both the entry and the archive. Chamber folders sit two levels
 * deep as chip\chamber, and the picture index is built once and shared by every chamber read.
 * Optional entries are found by suffix, and the first match in archive order wins.
 */
#include "liblumetqt/io/lmx/lmximport.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/io/lmx/chamberforms.h"
#include "liblumetqt/io/lmx/experimentforms.h"
#include "liblumetqt/io/lmx/formtree.h"
#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/io/settingsfiles/lmadocument.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "liblumetqt/io/zavdata/analysisresultsjson.h"
#include "liblumetqt/io/zavdata/importedexperimentsetup.h"
#include "liblumetqt/model/imageanalysisconfig.h"
#include "liblumetqt/model/plotsets.h"
#include "libelectronicrecords/regulatorydatafile.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace Korvan::LibLumetQt::IO {

namespace {

constexpr wchar_t separator = L'\\';

bool endsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Returns the first name in archive order that has the given suffix. With rootOnly, names
// containing a separator are skipped, so only top-level entries count; with two root .yaml files,
// the first one listed is used.
std::optional<std::wstring> firstEntryEndingWith(const LmxArchiveReader& archive, const std::wstring& end, bool rootOnly)
{
    for (const auto& name : archive.entryNames()) {
        if (endsWith(name, end) && (!rootOnly || name.find(separator) == std::wstring::npos))
            return name;
    }
    return std::nullopt;
}

// The file name up to its last ".": plate.final.lmx gives plate.final.
std::wstring experimentName(const QString& path)
{
    // A name without a dot is kept whole, and a file named only ".lmx" gives an empty name,
    // because rfind finds the dot at position 0.
    const std::wstring fileName = QFileInfo(path).fileName().toStdWString();
    const auto dot = fileName.rfind(L'.');
    return dot == std::wstring::npos ? fileName : fileName.substr(0, dot);
}

// Entries are read one by one; a reader's failure that is not already a message for the user
// becomes one naming the archive and the entry.
class EntryReading
{
public:
    explicit EntryReading(const LmxArchiveReader& archive)
        : m_archive(archive)
    {
    }

    // Runs read and returns its value. A RuntimeError keeps its message, with " (entry in path)"
    // appended; any other std::exception becomes a new message built from its decoded what().
    // Exceptions not derived from std::exception pass through untouched.
    template <typename Read>
    auto operator()(const std::wstring& entry, Read&& read) const
    {
        try {
            return read();
        } catch (const LibUtils::RuntimeError& error) {
            throw LibUtils::RuntimeError(error.message() + L" (" + entry + L" in " + m_archive.path().toStdWString() + L")");
        } catch (const std::exception& error) {
            throw LibUtils::RuntimeError(L"Unable to read " + entry + L" in " + m_archive.path().toStdWString() + L": "
                                         + LibUtils::fromUtf8Lossy(error.what()));
        }
    }

    std::wstring text(const std::wstring& entry) const
    {
        return (*this)(entry, [&] { return m_archive.readText(entry); });
    }

private:
    const LmxArchiveReader& m_archive;
};

// Starts from default parameters, or from the first root-level .yaml entry, whose name is kept in
// m_file_name. The channel list is then always rebuilt from the experiment form, replacing
// whatever the YAML held: channel 3 with fluorophore FAM becomes "Chan3-FAM".
LibLumet::ImageAnalysisConfig imageAnalysisParameters(const LmxArchiveReader& archive, const EntryReading& reading,
                                                      const ExperimentFormContent& form, const ExperimentFormHeader& header)
{
    LibLumet::ImageAnalysisConfig parameters;
    if (const auto entry = firstEntryEndingWith(archive, L".yaml", true)) {
        parameters = reading(*entry, [&] {
            std::istringstream stream(archive.readBytes(*entry));
            return LibLumet::imageAnalysisConfigFromYaml(stream);
        });
        parameters.m_file_name = *entry;
    }
    parameters.m_channels.clear();
    for (const auto& [id, channel] : form.channels)
        parameters.m_channels.emplace(id, LibLumet::ImageAnalysisConfig::Channel(
                                              "Chan" + std::to_string(id) + "-" + LibUtils::toUtf8Lossy(channel.fluorophore)));
    // Version-1 forms number their channels twice as high.
    if (header.isVersionOne)
        parameters.m_reference_channel *= 2;
    return parameters;
}

// Without RegulatoryData.json there are no records. A file that is present but does not parse logs
// the parser's message and then throws a generic error, so the import stops instead of opening
// without the records.
std::optional<LibElectronicRecords::RegulatoryData> regulatoryData(const LmxArchiveReader& archive, const EntryReading& reading)
{
    const std::wstring entry = L"RegulatoryData.json";
    if (!archive.holds(entry))
        return std::nullopt;
    auto parsed = LibElectronicRecords::parseRegulatoryData(reading.text(entry));
    if (!parsed) {
        LibUtils::log(L"Unable to load data in Premium edition : " + parsed.error().message, LibUtils::Severity::info);
        throw LibUtils::RuntimeError(L"Unable to load lmx file");
    }
    return std::move(*parsed);
}

// The pictures under each chamber folder ("chip\\chamber\\", separator included), in archive
// order, gathered in one pass over the names: an archive can hold tens of thousands of chambers.
// Names are views into the archive's list of names, which outlives the index.
using PicturesByFolder = std::unordered_map<std::wstring_view, std::vector<std::wstring_view>>;

// Only .png names with at least two separators are indexed, keyed by the text up to and including
// the second one: chip1\A_1\img0.png goes under chip1\A_1\. A deeper name such as
// chip1\A_1\sub\x.png lands under the same key.
PicturesByFolder picturesByFolder(const LmxArchiveReader& archive)
{
    PicturesByFolder pictures;
    for (const std::wstring& name : archive.entryNames()) {
        if (!endsWith(name, L".png"))
            continue;
        const auto first = name.find(separator);
        const auto second = first == std::wstring::npos ? std::wstring::npos : name.find(separator, first + 1);
        if (second != std::wstring::npos)
            pictures[std::wstring_view(name).substr(0, second + 1)].push_back(name);
    }
    return pictures;
}

// Reads the folder's pictures in archive order and converts each to 8-bit grey. A folder with no
// pictures gives an empty list, which readChamber rejects whenever the form lists any channel.
std::vector<QImage> chamberImages(const LmxArchiveReader& archive, const EntryReading& reading,
                                  const PicturesByFolder& pictures, const std::wstring& folderPath)
{
    std::vector<QImage> images;
    const auto found = pictures.find(folderPath);
    if (found == pictures.end())
        return images;
    for (const std::wstring_view view : found->second) {
        const std::wstring name(view);
        const std::string bytes = archive.readBytes(name);
        QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
        if (image.isNull())
            reading(name, []() -> int { throw LibUtils::RuntimeError(L"Unable to decode the image"); });
        images.push_back(image.convertToFormat(QImage::Format_Grayscale8));
    }
    return images;
}

// One chamber to read: the results entry's full name, its first two path components, and its
// chip's position, which serves as the sort key.
struct ResultsEntry
{
    std::wstring name;
    std::wstring chipFolder;
    std::wstring chamberFolder;
    std::uint64_t chipPosition = 0;
};

// Each results entry must lie at least two folders deep: chip1\A_1\AnalysisResults.json gives chip
// folder chip1 and chamber folder A_1. Any name ending in the suffix counts,
// OldAnalysisResults.json included. The chip's ChipDetails.xml is read here for the sort key and
// read again in readChamber.
std::vector<ResultsEntry> resultsEntries(const LmxArchiveReader& archive, const EntryReading& reading)
{
    std::vector<ResultsEntry> entries;
    for (const auto& name : archive.entryNames()) {
        if (!endsWith(name, L"AnalysisResults.json"))
            continue;
        const auto first = name.find(separator);
        const auto second = first == std::wstring::npos ? std::wstring::npos : name.find(separator, first + 1);
        if (second == std::wstring::npos)
            throw LibUtils::RuntimeError(L"Unable to read " + name + L" in " + archive.path().toStdWString()
                                         + L": the entry lies in no chamber folder");
        ResultsEntry entry{name, name.substr(0, first), name.substr(first + 1, second - first - 1), 0};
        const std::wstring chipDetails = entry.chipFolder + separator + L"ChipDetails.xml";
        entry.chipPosition = reading(chipDetails, [&] { return readChipPositions(archive.readText(chipDetails)).first; });
        entries.push_back(std::move(entry));
    }
    // The stable sort keeps archive order among chambers that share a chip position.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const ResultsEntry& a, const ResultsEntry& b) { return a.chipPosition < b.chipPosition; });
    return entries;
}

// Reads one chamber's form, results, pictures and display results, checks them against the
// experiment, and builds the chamber. The infos argument is shared across all chambers, and each
// call overwrites its chip and holder positions before passing it on.
Data::Chamber readChamber(const LmxArchiveReader& archive, const EntryReading& reading, const PicturesByFolder& pictures,
                          const ResultsEntry& entry, const Data::Experiment& experiment, LibLumet::LumetInfos& infos)
{
    const std::wstring folderPath = entry.chipFolder + separator + entry.chamberFolder;
    const std::wstring formEntry = folderPath + separator + L"ChamberForm.xml";
    const std::wstring formText = reading.text(formEntry);
    auto channelData = reading(formEntry, [&] { return readChamberFormChannels(formText); });
    // A form whose channels differ from the experiment's stops the whole import, and the message
    // carries the form's full text.
    if (!experiment.hasSameChannels(channelData))
        throw LibUtils::RuntimeError(L"Chamber datas incompatible with experiment: " + formText);
    // A form without SampleID is rejected, while a missing ChamberComment gives an empty context.
    // Tree errors are rewritten as RuntimeError with chamber-specific wording, which reading then
    // extends with the entry and the archive.
    const auto [context, sampleName] = reading(formEntry, [&] {
        try {
            const FormTree::Tree document = FormTree::parseForm(formText);
            const FormTree::Tree& root = document.get_child("ChamberForm");
            const auto sample = FormTree::optionalAttribute(root, "SampleID");
            if (!sample)
                throw LibUtils::RuntimeError(L"Unable to retrieve chamber data");
            return std::pair{LibUtils::fromUtf8(FormTree::optionalAttribute(root, "ChamberComment").value_or("")),
                             LibUtils::fromUtf8(*sample)};
        } catch (const boost::property_tree::ptree_error& error) {
            throw LibUtils::RuntimeError(L"Unable to retrieve chamber data for: " + LibUtils::fromUtf8Lossy(error.what()));
        }
    });

    std::string results = reading(entry.name, [&] { return archive.readBytes(entry.name); });
    auto images = chamberImages(archive, reading, pictures, folderPath + separator);
    // Extra pictures are accepted, but too few fail with both counts, for example "2 images for 3
    // channels".
    if (images.size() < channelData.size())
        throw LibUtils::RuntimeError(L"Unable to read " + folderPath + L" in " + archive.path().toStdWString() + L": "
                                     + std::to_wstring(images.size()) + L" images for "
                                     + std::to_wstring(channelData.size()) + L" channels");
    const std::wstring displayEntry = folderPath + separator + L"AnalysisResults.xml";
    const std::wstring displayText = reading.text(displayEntry);
    auto quality = reading(displayEntry, [&] { return readDisplayResults(displayText); });
    const std::wstring chipDetails = entry.chipFolder + separator + L"ChipDetails.xml";
    const auto [chipPosition, holderPosition] = reading(chipDetails, [&] { return readChipPositions(archive.readText(chipDetails)); });
    infos.chipPosition = chipPosition;
    infos.holderPosition = holderPosition;
    AnalysisResults parsed = reading(entry.name, [&] { return readDropletsAndArtifacts(results); });
    // The text can be many times the size of the droplets read from it.
    std::string().swap(results);
    const auto channels = experiment.channelIds();
    // Each droplet must carry exactly the experiment's channel ids, in the same order: ids 1,2
    // against a droplet holding 2,1 fail even though the sets match.
    for (const auto& droplet : parsed.droplets) {
        const bool same = droplet.fluo.size() == channels.size()
                          && std::equal(channels.begin(), channels.end(), droplet.fluo.begin(),
                                        [](std::uint64_t channel, const auto& value) { return value.first == channel; });
        if (!same)
            throw LibUtils::RuntimeError(L"Chamber datas incompatible with experiment: the droplets of " + entry.name
                                         + L" carry other channels than " + archive.path().toStdWString() + L" scans");
    }

    // The chamber id is the folder name up to its first underscore: A_1 gives A, and a name
    // without an underscore is kept whole.
    const auto underscore = entry.chamberFolder.find(L'_');
    return Data::Chamber(entry.chipFolder, entry.chamberFolder.substr(0, underscore), sampleName, context, std::move(parsed.droplets),
                         std::move(channelData), std::move(parsed.artifacts), std::move(images), archive.path().toStdWString(),
                         std::move(quality), infos, std::nullopt, std::nullopt);
}

// Matches each pooling's labels against chamber ids; a label with no chamber is dropped, and a
// pooling left with fewer than two members is skipped without a message. With chambers A and B
// loaded, the pooling {A, B, C} pools A and B. Only then can the experiment's refusal text fail
// the import.
void addPoolings(Data::Experiment& experiment, const std::vector<std::vector<std::wstring>>& poolings, const std::wstring& path)
{
    for (const auto& labels : poolings) {
        std::vector<LibLumet::Index> members;
        for (const auto& label : labels) {
            const auto found = std::find_if(experiment.chambersBegin(), experiment.chambersEnd(),
                                            [&label](const auto& chamber) { return chamber->chamberId == label; });
            if (found != experiment.chambersEnd())
                members.emplace_back(static_cast<std::size_t>(found - experiment.chambersBegin()));
        }
        if (members.size() < 2)
            continue;
        if (auto refusal = experiment.poolingRefusal(members); !refusal.empty())
            throw LibUtils::RuntimeError(L"Unable to pool the chambers named in ExperimentDetails.xml of " + path + L": "
                                         + refusal);
        experiment.addPooling(std::move(members));
    }
}

LoadedExperiment readArchive(const QString& path)
{
    const std::wstring name = experimentName(path);
    const LmxArchiveReader archive(path);
    const EntryReading reading(archive);

    // Both forms are read as text before any parsing, so a missing form fails first.
    const std::wstring experimentFormText = reading.text(L"ExperimentForm.xml");
    const std::wstring scanningFormText = reading.text(L"ScanningForm.xml");
    const ExperimentFormContent form = reading(L"ExperimentForm.xml", [&] { return readExperimentForm(experimentFormText); });

    ExperimentDetailsContent details;
    if (archive.holds(L"ExperimentDetails.xml"))
        details = readExperimentDetails(reading.text(L"ExperimentDetails.xml"));
    // The experiment form's chip type overrides the details; without ExperimentDetails.xml, the
    // details stay default-constructed.
    details.infos.chipType = static_cast<LibLumet::ChipType>(form.chipType);

    const ExperimentFormHeader header = reading(L"ExperimentForm.xml", [&] { return checkExperimentForm(archive); });
    auto parameters = imageAnalysisParameters(archive, reading, form, header);
    auto records = regulatoryData(archive, reading);
    const ScanningFormContent scanning = reading(L"ScanningForm.xml", [&] { return readScanningForm(scanningFormText); });

    // The experiment must exist before its chambers, because readChamber checks each one against
    // its channels.
    Data::Experiment experiment(name, form.channels, scanning, form.comments, std::move(parameters), path.toStdWString(),
                                std::move(records), {});
    const PicturesByFolder pictures = picturesByFolder(archive);
    for (const ResultsEntry& entry : resultsEntries(archive, reading))
        experiment.addChamber(readChamber(archive, reading, pictures, entry, experiment, details.infos));
    // Poolings are added after all chambers, since they are matched by chamber id.
    addPoolings(experiment, details.poolings, path.toStdWString());
    Data::assignDisplayPositions(experiment);

    // Without a .lmm entry, the compensation keeps an empty name and is sized by the number of
    // exposure times.
    LibLumet::CompensationWithName compensation{std::wstring(), LibLumet::Compensation(scanning.exposureTimes.size())};
    if (const auto entry = firstEntryEndingWith(archive, L".lmm", false)) {
        compensation.compensation = reading(*entry, [&] {
            return LibLumet::parseCompensation(archive.readBytes(*entry), scanning.exposureTimes);
        });
        // The name kept is the part after the last backslash or slash: a\b.lmm gives b.lmm.
        const auto slash = entry->find_last_of(L"\\/");
        compensation.name = slash == std::wstring::npos ? *entry : entry->substr(slash + 1);
    }

    const auto channelIds = experiment.channelIds();
    // A .lma entry supplies the zoning, populations and post-processor, with fresh thresholds for
    // every channel and chamber. Without one, the default analysis is built from the compensation.
    if (const auto entry = firstEntryEndingWith(archive, L".lma", false)) {
        auto document = readLmaDocument(archive.readBytes(*entry));
        if (!document)
            throw LibUtils::RuntimeError(L"Unable to load lma file");
        experiment.setThresholds(Zoning::PosNegThreshold(channelIds, experiment.chamberCount(), true));
        experiment.setZoningAndPopulations(ZoningAndPopulations{std::move(document->zoning), document->populations.populations()});
        experiment.setPostProcessor(std::move(document->postProcessor));
    } else {
        Data::setUpDefaultAnalysis(experiment, compensation.compensation, channelIds, experiment.channels());
    }

    // The default plot sets are set first, so they remain when the .lmp entry is missing, empty,
    // unparsable or refused; a refusal is only logged.
    experiment.setPlotSets(Data::makeDefaultPlotSets(channelIds));
    if (const auto entry = firstEntryEndingWith(archive, L".lmp", false)) {
        const std::string text = archive.readBytes(*entry);
        if (const auto plotSets = text.empty() ? std::nullopt : readPlotSettings(text)) {
            try {
                experiment.setPlotSets(*plotSets);
            } catch (const LibUtils::RuntimeError& error) {
                LibUtils::log(L"The plot settings " + *entry + L" are not used: " + error.message(), LibUtils::Severity::warning);
            }
        }
    }
    experiment.setRegulatoryUid(QString::fromStdWString(details.regulatoryUid));
    // Building it marked it modified; it holds what the archive holds, so opening it leaves nothing
    // unsaved.
    experiment.setModified(false);
    return LoadedExperiment(std::move(experiment), std::move(compensation), {});
}

} // namespace

LoadedExperiment loadLmxArchive(const QString& path)
{
    return readArchive(path);
}

} // namespace Korvan::LibLumetQt::IO
