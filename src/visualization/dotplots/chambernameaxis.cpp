/*
 * Labels a tick only when its exact value is a key of the map; other ticks get empty text.
 */
#include "visualization/dotplots/chambernameaxis.h"

#include <qwt_text.h>

namespace Korvan::Gui::Visualization::Dotplots {

QwtText ChamberNameAxis::label(double value) const
{
    const auto found = labels.find(value);
    return found == labels.end() ? QwtText() : QwtText(found->second);
}

} // namespace Korvan::Gui::Visualization::Dotplots
