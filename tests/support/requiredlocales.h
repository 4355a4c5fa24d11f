#pragma once

#include <string>

namespace Korvan::TestSupport {

// Whether this run promised every locale that its tests set: scripts/test.sh, whose set-up
// generates them, says so with KORVAN_REQUIRE_LOCALES=1.
bool localesRequired();

// Records that a test could not put the process in a locale it needs: a skip that says why, or a
// failure in a run that promised the locale, so that such a run never passes having tested nothing.
// The caller then leaves out what needed the locale (KORVAN_SKIP_WITHOUT_LOCALE in a test body).
void reportMissingLocale(const std::string& locale);

} // namespace Korvan::TestSupport

// In a test body: reports the missing locale and ends the test.
#define KORVAN_SKIP_WITHOUT_LOCALE(locale)                   \
    do {                                                     \
        ::Korvan::TestSupport::reportMissingLocale(locale); \
        return;                                              \
    } while (false)
