#include "libelectronicrecords/usermanagement.h"

namespace Korvan::LibElectronicRecords {

std::optional<User> UserManagement::currentUser() const
{
    std::lock_guard lock(m_mutex);
    return m_currentUser;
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
