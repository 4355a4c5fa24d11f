#pragma once

#include "libelectronicrecords/task.h"

#include <string>

namespace Korvan::LibElectronicRecords {

// Prepares a service for use at start-up.
class ISetupService
{
public:
    ISetupService() = default;
    ISetupService(const ISetupService&) = delete;
    ISetupService& operator=(const ISetupService&) = delete;
    virtual ~ISetupService() = default;

    virtual Task<void> setup() = 0;
    // The base address of the service; empty when there is none.
    virtual std::string serverAddress() = 0;
};

} // namespace Korvan::LibElectronicRecords
