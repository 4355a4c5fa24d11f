#pragma once

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"
#include "libhttpclient/requestlimits.h"

#include <QObject>
#include <QSettings>
#include <QString>

#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::RegulatoryDataService {

using LibElectronicRecords::isRegulated;

// The installed service and the current-user holder, published process-wide while this object
// lives. Destroys the service before the holder and empties the published pointers first, so a
// late reader meets the contract check rather than freed memory.
class RegulatoryServices
{
public:
    RegulatoryServices(std::unique_ptr<LibElectronicRecords::UserManagement> holder,
                       std::unique_ptr<LibElectronicRecords::IUserService> service,
                       LibElectronicRecords::IFileService* fileService);
    RegulatoryServices(RegulatoryServices&&) noexcept = default;
    RegulatoryServices& operator=(RegulatoryServices&&) = delete;
    RegulatoryServices(const RegulatoryServices&) = delete;
    RegulatoryServices& operator=(const RegulatoryServices&) = delete;
    ~RegulatoryServices();

    LibElectronicRecords::UserManagement* holder() const { return m_holder.get(); }
    LibElectronicRecords::IUserService* service() const { return m_service.get(); }

private:
    std::unique_ptr<LibElectronicRecords::UserManagement> m_holder;
    std::unique_ptr<LibElectronicRecords::IUserService> m_service;
};

// The services, or the translated message the entry point shows before it quits.
using SetUpResult = std::expected<RegulatoryServices, QString>;

// Chooses and publishes the service for this run: a test switch on the command line, else the
// research edition, else the data service named in "LP950DataService.ini". Called once, on the
// GUI thread, before the main window exists.
SetUpResult setUpRegulatoryService(bool regulatedEdition, const std::vector<std::string>& arguments,
                                   const std::string& privateKey, QObject* application);

// The message that refuses a test switch of the command line in a build without the test services;
// nothing when the switches are absent or the build holds the services.
std::optional<QString> refusedTestSwitch(const std::vector<std::string>& arguments);

SetUpResult connectToDataService(std::string baseAddress, const std::string& privateKey,
                                 LibHttpClient::RequestLimits limits = {});

// The data-service settings file in the program-data brand folder.
QString dataServiceSettingsPath();

// "host" of the "Network" group without trailing "/"; empty when missing.
QString readHost(QSettings& settings);
// The host, followed by ":" and "port" when a port is set.
QString readBaseAddress(QSettings& settings);

} // namespace Korvan::LibLumetQt::RegulatoryDataService
