#pragma once

namespace Korvan::LibLumetGui {

// Registers the pictures of the widget library (resource folders images and zav); the first call does
// the work, later ones nothing. Widgets that load pictures call it, and so does start-up.
void initResources();

} // namespace Korvan::LibLumetGui
