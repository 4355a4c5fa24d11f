#pragma once

#include "libelectronicrecords/permission.h"

#include <string>
#include <vector>

namespace Korvan::LibElectronicRecords {

// A logged-in user as the service describes it. Permissions keep the order received.
struct User
{
    std::wstring username;
    std::wstring fullName;
    std::vector<Permission> permissions;
    std::wstring role;

    bool operator==(const User&) const = default;
};

} // namespace Korvan::LibElectronicRecords
