#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>

namespace Korvan::Gui {

// The per-user settings store. Make one for each access and drop it at once: nothing is cached,
// so every reader sees what the last writer stored.
QSettings applicationSettings();

// The stored language code ("language"/"code"), "en" when none is stored.
QString readLanguageCode();
// "help"/"help_auto_launch", true when absent.
bool readHelpAutoLaunch();
// "recent"/"recent_files_list", empty when absent.
QStringList readRecentFileList();

} // namespace Korvan::Gui
