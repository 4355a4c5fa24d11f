/*
 * Each tick gets QwtScaleDraw's default text plus " %", so 50 reads "50 %".
 */
#include "visualization/dotplots/percentagedlabel.h"

#include <qwt_text.h>

namespace Korvan::Gui::Visualization::Dotplots {

QwtText PercentagedLabel::label(double value) const
{
    return QwtText(QwtScaleDraw::label(value).text() + QStringLiteral(" %"));
}

} // namespace Korvan::Gui::Visualization::Dotplots
