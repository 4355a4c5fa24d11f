#include "libelectronicrecords/usermanagement.h"

#include "libelectronicrecords/iuserservice.h"
#include "libelectronicrecords/regulatoryservices.h"

#include <gsl/assert>

namespace Korvan::LibElectronicRecords {

std::optional<User> UserManagement::currentUser() const
{
    std::lock_guard lock(m_mutex);
    return m_currentUser;
}

Task<void> UserManagement::login(const std::wstring& username, const std::wstring& password)
{
    IUserService* service = userService();
    Expects(service != nullptr);
    return service->login(username, password).then_map_basic([this](const User& user) { setUser(user); });
}

void UserManagement::setUser(const User& user)
{
    std::lock_guard lock(m_mutex);
    if (m_currentUser.has_value()) {
        if (&*m_currentUser != &user)
            *m_currentUser = user;
    } else {
        m_currentUser.emplace(user);
    }
}

} // namespace Korvan::LibElectronicRecords
