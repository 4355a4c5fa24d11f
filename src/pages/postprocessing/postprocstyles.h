#pragma once

#include <QString>

namespace Korvan::Gui::PostProcStyles {

// The check-mark look of the radio buttons and check boxes of the post-processing set-up.
QString checkMarkStyleSheet(const QString& selector);
// The two group boxes of the set-up page.
QString groupBoxStyleSheet();
// The population list and the target table.
QString tableStyleSheet();
// The reference combo of the target table and the channel combos of a linkage analysis.
QString referenceComboStyleSheet();
QString channelComboStyleSheet();

} // namespace Korvan::Gui::PostProcStyles
