/*
 * Maps each permission to its fixed display name through one static table. The same table serves
 * both lookup by value and lookup by name.
 */
#include "libelectronicrecords/permission.h"

namespace Korvan::LibElectronicRecords {

namespace {

const std::map<Permission, std::wstring>& permissionTable()
{
    // Built once on first use, with thread-safe initialisation of the function-local static; later
    // calls share the same table.
    static const std::map<Permission, std::wstring> table{
        {Permission::AnalyseExperiment, L"Analyse Experiment"},
        {Permission::ValidateExperiment, L"Validate Experiment"},
        {Permission::InvalidateExperiment, L"Invalidate Experiment"},
        {Permission::GeneratePdfReport, L"Generate PDF report"},
        {Permission::ExportData, L"Export Data"},
        {Permission::ManageUsers, L"Manage Users"},
        {Permission::OpenProtocol, L"Open Protocol"},
        {Permission::EditProtocol, L"Edit Protocol"},
        {Permission::OpenAssay, L"Open Assay"},
        {Permission::EditAssay, L"Edit Assay"},
        {Permission::CreateBlankExperiment, L"Create Blank Experiment"},
        {Permission::EditStandardExperiments, L"Edit Standard Experiments"},
        {Permission::ImportAssayProtocolInExperiment, L"Import Assay/Protocol in Experiment"},
        {Permission::RemoveAssayProtocolFromExperiment, L"Remove Assay/Protocol from Experiment"},
        {Permission::StartRun, L"Start Run"},
        {Permission::ChangeRunPriority, L"Change Run Priority"},
        {Permission::CancelOthersRun, L"Cancel Others Run"},
        {Permission::DownloadOthersResults, L"Download Others Results"},
        {Permission::DeleteOthersResults, L"Delete Others Results"},
    };
    return table;
}

} // namespace

std::map<Permission, std::wstring> permissionNames()
{
    return permissionTable();
}

Result<Permission> permissionFromString(const std::wstring& name)
{
    // A linear scan over the 19 entries with exact comparison. Example: "Start run" with a
    // lowercase r matches nothing and fails with PermissionParseError "Unable to parse : `Start
    // run`".
    for (const auto& [permission, displayName] : permissionTable()) {
        if (displayName == name)
            return permission;
    }
    return makeError(ErrorCodes::PermissionParseError, L"Unable to parse : `" + name + L"`");
}

} // namespace Korvan::LibElectronicRecords
