// The recent-files list of the per-user settings. Storing the settings syncs them to disk, which
// can take long enough to stall the window, so the list is stored on the worker pool: the window
// keeps the newest list in memory until it is stored, and readers see it at once.
#include "shell/mainwindow.h"

#include "liblumetgui/shell/applicationsettings.h"

#include "libutils/future.h"
#include "libutils/log.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace Korvan::Gui {

namespace {

constexpr int maximumRecentFiles = 10;

struct RecentFilesStore
{
    std::mutex mutex;
    std::condition_variable idle;
    // The newest list, until it is in the settings.
    std::optional<QStringList> pending;
    std::uint64_t generation = 0;
    std::size_t outstandingWrites = 0;
    // Held for the whole of one write, so that writes never overlap and an older list can never
    // be stored after a newer one.
    std::mutex writing;
};

// Never destroyed: a write still queued when the process ends must find it.
RecentFilesStore& recentFilesStore()
{
    static auto* store = new RecentFilesStore;
    return *store;
}

void storePendingRecentFiles(RecentFilesStore& store)
{
    std::lock_guard writing(store.writing);
    QStringList files;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(store.mutex);
        // An earlier write already stored the newest list.
        if (!store.pending)
            return;
        files = *store.pending;
        generation = store.generation;
    }
    QSettings::Status status = QSettings::NoError;
    {
        auto settings = applicationSettings();
        settings.beginGroup(QStringLiteral("recent"));
        settings.setValue(QStringLiteral("recent_files_list"), files);
        settings.endGroup();
        settings.sync();
        status = settings.status();
    }
    if (status != QSettings::NoError)
        LibUtils::log(L"Unable to store the recent files list", LibUtils::Severity::error);
    std::lock_guard lock(store.mutex);
    // A list updated meanwhile stays pending: its own write follows.
    if (store.generation == generation)
        store.pending.reset();
}

} // namespace

QStringList readRecentFiles()
{
    auto& store = recentFilesStore();
    {
        std::lock_guard lock(store.mutex);
        if (store.pending)
            return *store.pending;
    }
    return readRecentFileList();
}

void updateRecentFiles(const QString& path)
{
    auto& store = recentFilesStore();
    {
        std::lock_guard lock(store.mutex);
        QStringList files = store.pending ? *store.pending : readRecentFileList();
        files.removeAll(path);
        files.prepend(path);
        while (files.size() > maximumRecentFiles)
            files.removeLast();
        store.pending = std::move(files);
        ++store.generation;
        ++store.outstandingWrites;
    }
    LibUtils::Futures::async([&store] {
        try {
            storePendingRecentFiles(store);
        } catch (...) {
            LibUtils::log(L"Unable to store the recent files list", LibUtils::Severity::error);
        }
        std::lock_guard lock(store.mutex);
        if (--store.outstandingWrites == 0)
            store.idle.notify_all();
    });
}

void waitForRecentFiles()
{
    auto& store = recentFilesStore();
    std::unique_lock lock(store.mutex);
    store.idle.wait(lock, [&store] { return store.outstandingWrites == 0; });
}

} // namespace Korvan::Gui
