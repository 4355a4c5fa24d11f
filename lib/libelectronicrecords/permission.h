#pragma once

#include "libelectronicrecords/error.h"

#include <cstdint>
#include <map>
#include <string>

namespace Korvan::LibElectronicRecords {

// The values travel as numbers between components and the display names as the data service's
// token claims: both are fixed.
enum class Permission : std::int32_t {
    AnalyseExperiment = 0,
    ValidateExperiment = 1,
    InvalidateExperiment = 2,
    GeneratePdfReport = 3,
    ExportData = 4,
    ManageUsers = 5,
    OpenProtocol = 6,
    EditProtocol = 7,
    OpenAssay = 8,
    EditAssay = 9,
    CreateBlankExperiment = 10,
    EditStandardExperiments = 11,
    ImportAssayProtocolInExperiment = 12,
    RemoveAssayProtocolFromExperiment = 13,
    StartRun = 14,
    ChangeRunPriority = 15,
    CancelOthersRun = 16,
    DownloadOthersResults = 17,
    DeleteOthersResults = 18,
};

// A copy of the table of all permissions with their display names, in value order.
std::map<Permission, std::wstring> permissionNames();

// The permission with exactly this display name (case-sensitive, no trimming), or
// PermissionParseError naming the text.
Result<Permission> permissionFromString(const std::wstring& name);

} // namespace Korvan::LibElectronicRecords
