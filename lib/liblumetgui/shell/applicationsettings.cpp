/*
 * Opens the per-user settings store under fixed organization and application names. Each reader
 * opens it, enters one group and reads one key, with a default when the key is absent.
 */
#include "liblumetgui/shell/applicationsettings.h"

namespace Korvan::Gui {

QSettings applicationSettings()
{
    return QSettings(QStringLiteral("Hollin"), QStringLiteral("LP950Analysis"));
}

QString readLanguageCode()
{
    auto settings = applicationSettings();
    // The group is never ended; the store is dropped on return, so nothing carries over to the
    // next reader.
    settings.beginGroup(QStringLiteral("language"));
    return settings.value(QStringLiteral("code"), QStringLiteral("en")).toString();
}

bool readHelpAutoLaunch()
{
    auto settings = applicationSettings();
    settings.beginGroup(QStringLiteral("help"));
    return settings.value(QStringLiteral("help_auto_launch"), true).toBool();
}

QStringList readRecentFileList()
{
    auto settings = applicationSettings();
    settings.beginGroup(QStringLiteral("recent"));
    return settings.value(QStringLiteral("recent_files_list"), QStringList()).toStringList();
}

} // namespace Korvan::Gui
