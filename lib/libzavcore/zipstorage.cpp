/*
 * Implements IDataStorage over one zip archive file through ZipArchive. State sits behind a
 * pointer and holds the handle, the path as wide text and as UTF-8 for libzip and the filesystem,
 * the mode, and an error kept when an archive for reading did not open. Most public methods take
 * State's mutex and forward to helpers that work on UTF-8 entry names. Folder lookups compare name
 * prefixes, and names are decoded back to wide text. In Update mode each change is followed by
 * commitChanges, which closes the archive to write it and reopens it, so the change is on disk
 * before the call returns.
 */
#include "libzavcore/zipstorage.h"

#include "libutils/log.h"
#include "libzavcore/textutils.h"
#include "libzavcore/ziparchive.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace Korvan::LibZavCore::IO {

namespace {

bool endsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Names sort in the order of their UTF-16 code units, whatever the width of wchar_t here.
std::u16string utf16Key(const std::wstring& text)
{
    // A character above U+FFFF becomes a surrogate pair. For example, U+1F600 becomes 0xD83D
    // 0xDE00, which sorts below U+FFFD, whereas comparing wide code points would put it above.
    std::u16string key;
    key.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code >= 0x10000 && code <= 0x10FFFF) {
            key.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            key.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            // Smaller values pass unchanged. With a 16-bit wchar_t a surrogate pair is already two
            // units and passes as it is.
            key.push_back(static_cast<char16_t>(code));
        }
    }
    return key;
}

// An empty folder means the archive root and gets no slash. "data" becomes "data/", so it cannot
// match "database.xml".
std::string folderPrefix(const std::string& folder)
{
    if (folder.empty() || folder.back() == '/')
        return folder;
    return folder + "/";
}

} // namespace

struct ZipStorage::State
{
    std::mutex mutex;
    ZipArchive archive;
    std::wstring path;
    std::string utf8Path;
    Mode mode;
    std::optional<Error> openError; // a storage for reading whose archive did not open

    // Only a storage for reading keeps the failure. An Update storage that fails to open keeps an
    // empty handle, so its lists come back empty and its writes fail.
    void open()
    {
        auto opened = ZipArchive::open(utf8Path, mode == Mode::Read ? ZipArchive::Mode::ReadOnly : ZipArchive::Mode::Update);
        if (opened) {
            archive = std::move(*opened);
            openError.reset();
            return;
        }
        Korvan::LibUtils::log(L"Failed to open the file " + path, Korvan::LibUtils::Severity::error);
        if (mode == Mode::Read)
            openError = Error(ErrorCodes::OpenFileError, L"Failed to open the file " + path + L": " + Text::decodeLenient(opened.error()));
    }

    Error missingFolder(const std::wstring& folder) const
    {
        return Error(ErrorCodes::FileDoesNotExist, L"The directory " + folder + L" does not exist");
    }

    // The names below a folder, relative to it, at every depth, in archive order.
    Result<std::vector<std::wstring>> entriesUnder(const std::wstring& folder) const
    {
        if (openError)
            return std::unexpected(*openError);
        std::vector<std::wstring> relative;
        const auto encoded = Text::encodeUtf8(folder);
        // A folder that cannot be encoded can match no entry, so the list is empty.
        if (!encoded)
            return relative;
        const auto prefix = folderPrefix(*encoded);
        for (const auto& name : archive.entryNames()) {
            // With an empty prefix every entry matches. Otherwise a name must start with the
            // prefix and be longer than it, so the folder entry "data/" itself is left out. For
            // example, folder "data" gives "data/", and "data/run1/a.xml" yields "run1/a.xml".
            if (!prefix.empty() && (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0))
                continue;
            auto decoded = Text::decodeUtf8(name.substr(prefix.size()));
            // One name that cannot be decoded fails the whole listing rather than being dropped.
            if (!decoded)
                return makeUnknownError(L"The archive " + path + L" holds an entry whose name is not valid UTF-8 below the folder " + folder);
            relative.push_back(std::move(*decoded));
        }
        return relative;
    }

    // As entriesUnder, with a folder that holds nothing reported as missing.
    Result<std::vector<std::wstring>> existingEntriesUnder(const std::wstring& folder) const
    {
        auto entries = entriesUnder(folder);
        // A zip has no folders of its own, only name prefixes, so a folder is taken to exist only
        // when some entry lies below it.
        if (entries && entries->empty())
            return std::unexpected(missingFolder(folder));
        return entries;
    }

    Result<std::vector<char>> readEntry(const std::wstring& entry) const
    {
        if (openError)
            return std::unexpected(*openError);
        const auto missing = [&] {
            return makeError(ErrorCodes::FileDoesNotExist, L"The file " + entry + L" does not exist in " + path);
        };
        const auto name = Text::encodeUtf8(entry);
        // An empty name, or one ending in '/', is a folder entry rather than a file, so it is
        // reported as missing.
        if (!name || name->empty() || name->back() == '/')
            return missing();
        const auto index = archive.locate(*name);
        if (!index)
            return missing();
        // The default maxEntryBytes limit applies.
        auto bytes = archive.read(*index);
        if (!bytes)
            return makeUnknownError(L"Unable to read the file " + entry + L" in " + path + L": " + Text::decodeLenient(bytes.error()));
        return std::move(*bytes);
    }

    Result<void> commitChanges()
    {
        // Closing writes the pending change to disk, and reopening in Update mode gives the next
        // change a live handle. If close fails the handle is already gone, and if reopening fails
        // archive stays closed, so later writes fail.
        if (!archive.close())
            return makeUnknownError(L"Failed to close the file " + path);
        auto reopened = ZipArchive::open(utf8Path, ZipArchive::Mode::Update);
        if (!reopened)
            return makeUnknownError(L"Failed to open the file " + path);
        archive = std::move(*reopened);
        return {};
    }

    Result<void> addEntry(const std::wstring& entry, const std::vector<char>& bytes)
    {
        const auto failed = [&] {
            return makeError(ErrorCodes::WriteFileError, L"Error when adding data to entry " + entry + L" in file " + path);
        };
        // A storage for reading refuses every write.
        if (mode != Mode::Update)
            return failed();
        const auto name = Text::encodeUtf8(entry);
        // add only stages the entry; commitChanges writes it.
        if (!name || !archive.add(*name, bytes))
            return failed();
        return commitChanges();
    }
};

// A path that cannot be encoded as UTF-8 is never opened. It is recorded as an open error even in
// Update mode, so each operation that checks openError reports it.
ZipStorage::ZipStorage(std::wstring archivePath, Mode mode)
    : m_state(std::make_unique<State>())
{
    m_state->path = std::move(archivePath);
    m_state->mode = mode;
    if (auto utf8 = Text::encodeUtf8(m_state->path)) {
        m_state->utf8Path = std::move(*utf8);
        m_state->open();
    } else {
        m_state->openError = Error(ErrorCodes::OpenFileError, L"Failed to open the file " + m_state->path + L": the path is not valid text");
    }
}

ZipStorage::~ZipStorage() = default;

// Copies the archive file as it stands on disk into folder under its own file name, replacing any
// file already there, and returns the target path. Each change is written at once, so the copy
// holds every completed change. The target text is built before the folder check so that the error
// can name it; with a folder that cannot be encoded, it is just the file name.
Result<std::wstring> ZipStorage::writeTo(const std::wstring& folder)
{
    namespace fs = std::filesystem;
    const auto encodedFolder = Text::encodeUtf8(folder);
    const fs::path source(m_state->utf8Path);
    const fs::path target = fs::path(encodedFolder.value_or(std::string())) / source.filename();
    const auto targetText = Text::decodeLenient(target.string());
    if (!encodedFolder)
        return makeError(ErrorCodes::CopyFileError, L"Unable to write file to " + targetText + L" : invalid folder name");
    std::error_code error;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, error);
    if (error)
        return makeError(ErrorCodes::CopyFileError, L"Unable to write file to " + targetText + L" : " + Text::decodeLenient(error.message()));
    return targetText;
}

Result<std::wstring> ZipStorage::storageName()
{
    namespace fs = std::filesystem;
    if (m_state->openError)
        return std::unexpected(*m_state->openError);
    std::error_code error;
    const auto status = fs::status(fs::path(m_state->utf8Path), error);
    // The name is given only while the path names an existing regular file.
    if (error || !fs::is_regular_file(status))
        return makeError(ErrorCodes::FileDoesNotExist, L"Archive file is not valid: '" + m_state->path + L"'");
    return Text::decodeLenient(fs::path(m_state->utf8Path).filename().string());
}

// For example, the entries "b/x", "a/y", "b/z" and "top.xml" give "a" and "b". Sorting by UTF-16
// key puts equal names side by side, so unique drops the repeats.
Result<std::vector<std::wstring>> ZipStorage::listDirectories(const std::wstring& folder)
{
    std::lock_guard lock(m_state->mutex);
    auto entries = m_state->existingEntriesUnder(folder);
    if (!entries)
        return std::unexpected(std::move(entries.error()));
    std::vector<std::wstring> folders;
    for (const auto& name : *entries) {
        const auto cut = name.find(L'/');
        if (cut != std::wstring::npos)
            folders.push_back(name.substr(0, cut));
    }
    std::sort(folders.begin(), folders.end(), [](const auto& a, const auto& b) { return utf16Key(a) < utf16Key(b); });
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

Result<std::vector<std::wstring>> ZipStorage::listFiles(const std::wstring& folder)
{
    std::lock_guard lock(m_state->mutex);
    auto entries = m_state->existingEntriesUnder(folder);
    if (!entries)
        return std::unexpected(std::move(entries.error()));
    std::vector<std::wstring> files;
    // Only names without a further slash lie directly in the folder. They keep archive order and
    // are not sorted.
    for (auto& name : *entries) {
        if (name.find(L'/') == std::wstring::npos)
            files.push_back(std::move(name));
    }
    return files;
}

// Unlike the listings, this gives false rather than an error. An empty folder name matches any
// entry, so the root exists once the archive holds at least one entry.
bool ZipStorage::directoryExists(const std::wstring& folder)
{
    std::lock_guard lock(m_state->mutex);
    if (m_state->openError)
        return false;
    const auto encoded = Text::encodeUtf8(folder);
    if (!encoded)
        return false;
    const auto prefix = folderPrefix(*encoded);
    const auto names = m_state->archive.entryNames();
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        return prefix.empty() || (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0);
    });
}

// An archive that did not open has no handle, and locate then answers nullopt. A folder entry such
// as "data/" is found here, though readEntry reports it as missing.
bool ZipStorage::fileExists(const std::wstring& path)
{
    std::lock_guard lock(m_state->mutex);
    const auto name = Text::encodeUtf8(path);
    return name && m_state->archive.locate(*name).has_value();
}

// For example, extension "xml" or ".xml" with folder "runs" turns "a.xml" into "runs/a.xml" and
// leaves out "a.xmlx". The lock is taken only inside listFiles.
Result<std::vector<std::wstring>> ZipStorage::filesWithExtension(const std::wstring& extension, const std::wstring& folder)
{
    auto files = listFiles(folder);
    if (!files)
        return std::unexpected(std::move(files.error()));
    const std::wstring suffix = (!extension.empty() && extension.front() == L'.') ? extension : L"." + extension;
    const std::wstring prefix = (folder.empty() || folder.back() == L'/') ? folder : folder + L"/";
    std::vector<std::wstring> paths;
    for (const auto& name : *files) {
        if (endsWith(name, suffix))
            paths.push_back(prefix + name);
    }
    return paths;
}

Result<std::wstring> ZipStorage::readText(const std::wstring& path)
{
    std::lock_guard lock(m_state->mutex);
    auto bytes = m_state->readEntry(path);
    if (!bytes)
        return std::unexpected(std::move(bytes.error()));
    // An entry comes back as text only if it is valid UTF-8.
    auto text = Text::decodeUtf8(std::string(bytes->begin(), bytes->end()));
    if (!text)
        return makeUnknownError(L"The file " + path + L" in " + m_state->path + L" is not valid UTF-8 text");
    return std::move(*text);
}

Result<std::vector<char>> ZipStorage::readBinary(const std::wstring& path)
{
    std::lock_guard lock(m_state->mutex);
    return m_state->readEntry(path);
}

Result<void> ZipStorage::addText(const std::wstring& path, const std::wstring& text)
{
    std::lock_guard lock(m_state->mutex);
    const auto utf8 = Text::encodeUtf8(text);
    if (!utf8)
        return makeError(ErrorCodes::WriteFileError, L"Error when adding data to entry " + path + L" in file " + m_state->path);
    return m_state->addEntry(path, std::vector<char>(utf8->begin(), utf8->end()));
}

Result<void> ZipStorage::addBinary(const std::wstring& path, const std::vector<char>& bytes)
{
    std::lock_guard lock(m_state->mutex);
    return m_state->addEntry(path, bytes);
}

Result<void> ZipStorage::remove(const std::wstring& path)
{
    std::lock_guard lock(m_state->mutex);
    const auto name = Text::encodeUtf8(path);
    // Fails for a storage for reading, for a name that cannot be encoded, or when no entry has
    // that name. Otherwise the removal is written at once.
    if (m_state->mode != Mode::Update || !name || m_state->archive.remove(*name) != 1)
        return makeError(ErrorCodes::WriteFileError, L"Error when removing file path " + path + L" in file " + m_state->path);
    return m_state->commitChanges();
}

Result<void> ZipStorage::close()
{
    std::lock_guard lock(m_state->mutex);
    // The archive is released in either mode, and a failure to close is only logged. Afterwards
    // the handle is null, so later writes fail.
    if (!m_state->archive.close())
        Korvan::LibUtils::log(L"Failed to close the file " + m_state->path, Korvan::LibUtils::Severity::error);
    if (m_state->mode == Mode::Read)
        return {};
    std::error_code error;
    // A storage for update then deletes the archive file from disk. A storage for reading leaves
    // the file untouched.
    std::filesystem::remove(std::filesystem::path(m_state->utf8Path), error);
    if (error)
        return makeUnknownError(L"Failed to remove the file " + m_state->path + L": " + Text::decodeLenient(error.message()));
    return {};
}

Result<std::wstring> ZipStorage::storagePath()
{
    // The storage path is the folder on disk that holds a storage's entries as files; a zip keeps
    // its entries inside the one archive file (named by storageName), so there is none to give.
    return makeUnknownError(L"storagePath() not implemented for ZipStorage");
}

} // namespace Korvan::LibZavCore::IO
