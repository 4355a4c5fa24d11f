/*
 * Colour strings in hex form, passed into the header's style sheets through QString::arg.
 */
#pragma once

namespace Korvan::Gui::Colours {

inline constexpr const char* header = "#000000";
inline constexpr const char* accent = "#00a651";
inline constexpr const char* lightGrey = "#E4E4E4";
inline constexpr const char* white = "#FFFFFF";
inline constexpr const char* disabled = "#9B9B9B";

} // namespace Korvan::Gui::Colours
