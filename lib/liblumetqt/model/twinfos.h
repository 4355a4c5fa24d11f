#pragma once

#include "libutils/buildversion.h"

#include <map>
#include <optional>
#include <string>

namespace Korvan::Gui {

// Names, version and edition of this build. Cheap to build: every reader makes its own.
struct TWInfos
{
    TWInfos();

    LibUtils::BuildVersion version;
    int researchUseOnly = 1;
    bool regulatedEdition = false;
    bool legacyLmxImport = false;
    std::wstring softwareName;
    std::wstring controlSoftwareName;
    std::wstring shortName;
    std::wstring catalogueNumber;
    std::optional<std::wstring> optionalInfo;
    std::wstring description;
    std::map<std::wstring, std::wstring> supportLinks;
};

std::wstring analysisSoftwareName();
std::wstring applicationShortName();
std::wstring instrumentSystemName();
std::wstring controlSoftwareName();
// The translated About text with the three names filled in, ending with the research-use sentence.
std::wstring applicationDescription();
std::map<std::wstring, std::wstring> supportLinks();

// "1.5.8.3-47849" and "1.5.8.3".
std::wstring versionText(const LibUtils::BuildVersion& version);
std::wstring shortVersionText(const LibUtils::BuildVersion& version);

} // namespace Korvan::Gui
