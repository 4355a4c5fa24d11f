#pragma once

namespace Korvan::LibElectronicRecords {

class IUserService;
class IFileService;
class UserManagement;

// The process-wide, non-owning pointers to the installed service and the current-user holder.
// The start-up publishes them once, before any other thread runs, and they are read without a
// lock afterwards. Empty until then.
IUserService* userService();
IFileService* fileService();
UserManagement* userManagement();

// Called by the start-up (and by tests that install their own doubles).
void publishRegulatoryServices(IUserService* user, IFileService* file, UserManagement* holder);

// Whether the installed user service works in the regulated mode. No service installed is a
// contract violation.
bool isRegulated();

} // namespace Korvan::LibElectronicRecords
