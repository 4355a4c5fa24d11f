#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace Korvan::Gui {

// Off in this build: the reader's experiment archives (.lmx) and the old result files (.lmr) are
// not offered for opening.
inline constexpr bool legacyFormatSwitch = false;

std::vector<std::wstring> openableExperimentExtensions();
// Case-sensitive: "run.ZAVDATA" is not openable.
bool hasOpenableExtension(const std::wstring& path);
QString experimentFileFilter();
// Adding reads the reader's archives and the older result files as well, whatever the switch.
QString addableExperimentFileFilter();

} // namespace Korvan::Gui
