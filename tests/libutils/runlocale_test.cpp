// The locale a run of the suite asks for in its environment (scripts/test.sh runs it under a decimal
// comma, then the writers under Persian digits): where the machine lacks it, a Qt application falls
// back to the C locale without a word, and every test meant for that locale would pass untested.
#include "support/requiredlocales.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {

TEST(RunLocale, TheLocaleOfTheEnvironmentCanBeSet)
{
    const char* wanted = std::getenv("LC_ALL");
    if (wanted == nullptr || *wanted == '\0')
        GTEST_SKIP() << "this run names no locale in LC_ALL";
    // A locale object of its own, so that the process's locale stays as the other tests expect.
    const locale_t locale = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr))
        KORVAN_SKIP_WITHOUT_LOCALE(wanted);
    freelocale(locale);
}

} // namespace
