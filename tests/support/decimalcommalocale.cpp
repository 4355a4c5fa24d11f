/*
 * The constructor saves the C library's locale name, then tries decimal-comma locales in order. It
 * reports when none is installed and sets Qt's default locale to German in either case. The
 * destructor restores both.
 */
#include "support/decimalcommalocale.h"
#include "support/requiredlocales.h"

#include <clocale>

namespace Korvan::TestSupport {

DecimalCommaLocale::DecimalCommaLocale()
    : m_previous(std::setlocale(LC_ALL, nullptr))
{
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            m_installed = true;
            break;
        }
    }
    if (!m_installed)
        reportMissingLocale("de_DE.UTF-8 (or another with a decimal comma)");
    // Qt's default is changed even when no C locale was found; inEitherLocale's second run relies
    // on this.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

DecimalCommaLocale::~DecimalCommaLocale()
{
    std::setlocale(LC_ALL, m_previous.c_str());
    QLocale::setDefault(m_previousDefault);
}

} // namespace Korvan::TestSupport
