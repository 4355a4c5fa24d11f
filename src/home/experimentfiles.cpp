#include "home/experimentfiles.h"

#include <algorithm>

namespace Korvan::Gui {

std::vector<std::wstring> openableExperimentExtensions()
{
    if constexpr (legacyFormatSwitch)
        return {L".zavdata", L".zavresult", L".lmx", L".lmr"};
    return {L".zavdata", L".zavresult"};
}

bool hasOpenableExtension(const std::wstring& path)
{
    const auto extensions = openableExperimentExtensions();
    return std::any_of(extensions.begin(), extensions.end(), [&](const std::wstring& extension) { return path.ends_with(extension); });
}

namespace {

// A bare pattern list, each pattern after a blank: the open and add dialogs take it as it is.
QString patternList(const std::vector<std::wstring>& extensions)
{
    QString filter;
    for (const auto& extension : extensions)
        filter += QStringLiteral(" *") + QString::fromStdWString(extension);
    return filter;
}

} // namespace

QString experimentFileFilter()
{
    return patternList(openableExperimentExtensions());
}

QString addableExperimentFileFilter()
{
    return patternList({L".zavdata", L".zavresult", L".lmx", L".lmr"});
}

} // namespace Korvan::Gui
