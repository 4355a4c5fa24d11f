#pragma once

class QObject;

namespace Korvan::Gui::Visualization::Dotplots {

// The trace line of a completed redraw: "<class name> drawn in <n>ms".
void logRedrawTime(const QObject& plot, long long milliseconds);
// The error line of a redraw that failed; call it inside the catch block. Never throws.
void logRedrawFailure(const QObject& plot) noexcept;

} // namespace Korvan::Gui::Visualization::Dotplots
