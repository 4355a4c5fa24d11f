#include "libelectronicrecords/regulatoryservices.h"

#include "libelectronicrecords/iuserservice.h"

#include <gsl/assert>

#include <atomic>

namespace Korvan::LibElectronicRecords {

namespace {
std::atomic<IUserService*> installedUserService{nullptr};
std::atomic<IFileService*> installedFileService{nullptr};
std::atomic<UserManagement*> installedHolder{nullptr};
} // namespace

IUserService* userService()
{
    return installedUserService.load();
}

IFileService* fileService()
{
    return installedFileService.load();
}

UserManagement* userManagement()
{
    return installedHolder.load();
}

void publishRegulatoryServices(IUserService* user, IFileService* file, UserManagement* holder)
{
    installedUserService.store(user);
    installedFileService.store(file);
    installedHolder.store(holder);
}

bool isRegulated()
{
    IUserService* service = userService();
    Expects(service != nullptr);
    return service->isRegulated();
}

} // namespace Korvan::LibElectronicRecords
