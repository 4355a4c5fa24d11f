/*
 * Changes TZ for the lifetime of one object and restores the earlier value, or removes TZ if it
 * was unset. tzset runs after each change so the C time functions read TZ again.
 */
#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Korvan::TestSupport {

// Sets TZ for one test and puts the former value back.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        // Copied at once, because the setenv below may invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    std::optional<std::string> m_old;
};

} // namespace Korvan::TestSupport
