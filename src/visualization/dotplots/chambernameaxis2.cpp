/*
 * Gives the alias's labels: a tick whose exact value is a key shows that row's text, any other
 * shows none.
 */
#include "visualization/dotplots/chambernameaxis2.h"

#include <qwt_text.h>

namespace Korvan::Gui::Visualization::Dotplots {

QwtText ChamberNameAxis2::label(double value) const
{
    const auto found = labels.find(value);
    return found == labels.end() ? QwtText() : QwtText(found->second);
}

} // namespace Korvan::Gui::Visualization::Dotplots
