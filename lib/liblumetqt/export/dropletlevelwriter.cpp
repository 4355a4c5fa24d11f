/*
 * Writes the droplet-level CSV files of an experiment. writeDropletLevelFiles makes a fresh
 * "droplet-level-data" folder and calls writeDataFolder for the raw data and, when compensated,
 * again for the compensated data; each call hands a fresh subfolder to a FolderWriter, which
 * writes the chambers in index order. For each chamber, writeChamber opens one file of all
 * droplets plus a positive and a negative file per population, each an OutputFile whose temporary
 * file is committed only after every line is written. Each droplet line is formatted once into a
 * shared string and appended as a raw line to every file it belongs to.
 */
#include "liblumetqt/export/dropletlevelwriter.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/csvwriter.h"
#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/io/savefile.h"
#include "liblumetqt/zoning/zoneset.h"

#include "libutils/runtimeerror.h"

#include <charconv>
#include <filesystem>

namespace Korvan::LibLumetQt::IO {

namespace {

// Formats the value with std::to_chars, which uses no locale, and appends the characters up to the
// end pointer it returns.
template <typename Number>
void appendNumber(std::string& line, Number value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    line.append(digits, end);
}

// One output file: the temporary file that replaces its target and the writer on it.
struct OutputFile
{
    explicit OutputFile(const QString& path, const std::vector<std::wstring>& header)
        : file(openOutputFile(path))
        , writer(*file, header)
    {
    }
    // A file that commit never reached is cancelled, so an exception anywhere in writeChamber
    // leaves the file earlier at the target path in place.
    ~OutputFile()
    {
        if (!committed)
            file->cancel();
    }
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    void commit()
    {
        writer.finish();
        // committed is set before commitOutputFile because that call cancels the file itself on
        // failure, so the destructor does not cancel it a second time; if finish throws, committed
        // stays false and the destructor cancels.
        committed = true;
        commitOutputFile(*file);
    }
    // Declared before writer so the file exists when the writer is built on it and is destroyed
    // after the writer.
    std::unique_ptr<SaveFile> file;
    CsvWriter writer;
    bool committed = false;
};

struct PopulationFiles
{
    std::unique_ptr<OutputFile> positives;
    std::unique_ptr<OutputFile> negatives;
    ZoneSet zones;
    // Empty when the population has no specific negative zones; then every droplet outside its
    // zones is negative.
    std::optional<ZoneSet> negativeZones;
};

class FolderWriter
{
public:
    FolderWriter(const Data::ExperimentDataSet& dataSet, QDir folder, std::wstring folderName, bool compensated)
        : m_dataSet(dataSet)
        , m_folder(std::move(folder))
        , m_folderName(std::move(folderName))
        , m_compensated(compensated)
        , m_channels(dataSet.channelIds())
    {
        // Two coordinate columns, one ChanN_FluoValue column per channel numbered from 1 in
        // channelIds order, then the index; with two channels that makes 5 columns.
        m_header = {L"x-coordinate_in_pixel", L"y-coordinate_in_pixel"};
        for (std::size_t i = 1; i <= m_channels.size(); ++i)
            m_header.push_back(L"Chan" + std::to_wstring(i) + L"_FluoValue");
        m_header.emplace_back(L"index");
    }

    void writeChamber(LibLumet::Index position)
    {
        const auto& experiment = m_dataSet.experiment();
        const auto& chamber = experiment.chamber(position);
        const auto& buffered = m_dataSet.pipeline().bufferModel().buffer(position.position).droplets();
        // Shared start of every file name of the chamber, e.g. experiment E, chip C1 and chamber A
        // give E_C1_A_; pathInside cleans the whole name later.
        const auto stem = experiment.name + L"_" + chamber.chipId + L"_" + chamber.chamberId + L"_";

        OutputFile all(pathInside(m_folder, stem + m_folderName + L".csv"), m_header);
        std::vector<PopulationFiles> populations;
        for (std::size_t p = 0; p < m_dataSet.populationCount(); ++p) {
            const auto& population = m_dataSet.population(Population::Index(p));
            const auto name = stem + population.name.toStdWString();
            PopulationFiles files{std::make_unique<OutputFile>(pathInside(m_folder, name + L"_POS_" + m_folderName + L".csv"), m_header),
                                  std::make_unique<OutputFile>(pathInside(m_folder, name + L"_NEG_" + m_folderName + L".csv"), m_header),
                                  ZoneSet(population.zones),
                                  std::nullopt};
            if (population.specificNegativeZones)
                files.negativeZones.emplace(population.negativeZones);
            populations.push_back(std::move(files));
        }

        std::string line;
        // Every written droplet goes to the all file; per population a droplet in its zones is
        // positive, otherwise negative only when the population has no specific negative zones or
        // the droplet lies in them, so a droplet in neither zone set goes to neither file.
        const auto writeLine = [&](const LibLumet::DropletZoneList& zones) {
            all.writer.writeRawLine(line);
            for (auto& files : populations) {
                if (files.zones.intersects(zones))
                    files.positives->writer.writeRawLine(line);
                else if (!files.negativeZones || files.negativeZones->intersects(zones))
                    files.negatives->writer.writeRawLine(line);
            }
        };
        // Builds "x,y,value per channel,index" plus a line feed, each fluorescence value cast to
        // an unsigned 64-bit integer; a missing channel throws, which cancels every file of this
        // chamber.
        const auto format = [&](const LibLumet::Droplet& droplet, std::size_t index) {
            line.clear();
            appendNumber(line, droplet.x);
            line.push_back(',');
            appendNumber(line, droplet.y);
            for (const auto channel : m_channels) {
                const auto value = droplet.fluo.find(channel);
                if (value == droplet.fluo.end())
                    throw LibUtils::RuntimeError(L"The droplets of chamber " + chamber.label() + L" have no value for channel "
                                                 + std::to_wstring(channel));
                line.push_back(',');
                appendNumber(line, static_cast<std::uint64_t>(value->second));
            }
            line.push_back(',');
            appendNumber(line, index);
            line.push_back('\n');
        };

        // Compensated droplets come straight from the buffer, whose fields and zones share
        // positions, so the index written is the buffer position.
        if (m_compensated) {
            for (std::size_t i = 0; i < buffered.size(); ++i) {
                format(buffered.fields()[i], i);
                writeLine(buffered.zones()[i]);
            }
        } else {
            // Raw droplets inside any exclusion polygon are skipped; the index written is the
            // count of kept droplets before this one, which is its buffer position.
            const auto& exclusions = m_dataSet.exclusionPolygons(position);
            std::size_t kept = 0;
            for (const auto& droplet : chamber.droplets()) {
                const bool excluded = std::any_of(exclusions.begin(), exclusions.end(),
                                                  [&](const LibUtils::Polygon& polygon) { return polygon.contains(droplet.x, droplet.y); });
                if (excluded)
                    continue;
                // The buffer holds the kept droplets in raw order; a mismatch would give lines
                // the zones of other droplets.
                if (kept >= buffered.size())
                    throw keptCountMismatch(chamber.label());
                format(droplet, kept);
                writeLine(buffered.zones()[kept]);
                ++kept;
            }
            if (kept != buffered.size())
                throw keptCountMismatch(chamber.label());
        }
        // Commits happen only after every line is written; if a later commit fails, the files
        // committed before it stay.
        all.commit();
        for (auto& files : populations) {
            files.positives->commit();
            files.negatives->commit();
        }
    }

private:
    static LibUtils::RuntimeError keptCountMismatch(const std::wstring& label)
    {
        return LibUtils::RuntimeError(L"The droplets kept in chamber " + label
                                      + L" do not match its analysed droplets; export the droplet data again after the analysis is updated");
    }

    const Data::ExperimentDataSet& m_dataSet;
    QDir m_folder;
    std::wstring m_folderName;
    bool m_compensated;
    std::vector<std::uint64_t> m_channels;
    std::vector<std::wstring> m_header;
};

void writeDataFolder(const Data::ExperimentDataSet& dataSet, const QDir& parent, const std::wstring& name, bool compensated)
{
    // Each call replaces the subfolder, so files from an earlier export under this name are
    // removed first.
    FolderWriter writer(dataSet, createSubDirectory(parent, name), name, compensated);
    for (std::size_t c = 0; c < dataSet.chamberCount(); ++c)
        writer.writeChamber(LibLumet::Index(c));
}

} // namespace

QDir createSubDirectory(const QDir& directory, const std::wstring& name)
{
    const auto path = pathInside(directory, name);
    const std::filesystem::path target(path.toStdString());
    std::error_code ec;
    // remove_all removes a link itself and never what it points to.
    if (std::filesystem::is_symlink(target, ec) || std::filesystem::exists(target, ec))
        std::filesystem::remove_all(target, ec);
    // ec carries any error from the checks and the removal above; create_directory returns false
    // when something still exists at the path, and either case throws.
    if (ec || !std::filesystem::create_directory(target, ec) || ec)
        throw LibUtils::RuntimeError(L"Unable to create directory " + path.toStdWString());
    return QDir(path);
}

QDir writeDropletLevelFiles(const Data::ExperimentDataSet& dataSet, const QDir& directory)
{
    // RawData is always written; CompensatedData only when the data set reports a compensation.
    const auto folder = createSubDirectory(directory, L"droplet-level-data");
    writeDataFolder(dataSet, folder, L"RawData", false);
    if (dataSet.isCompensated())
        writeDataFolder(dataSet, folder, L"CompensatedData", true);
    return folder;
}

} // namespace Korvan::LibLumetQt::IO
