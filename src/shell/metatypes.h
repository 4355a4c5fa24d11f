#pragma once

namespace Korvan::Gui {

// Registers the types that travel through queued signals, under the names the connections use
// and under their full library spellings. Called once, before any window exists.
void registerMetaTypes();

} // namespace Korvan::Gui
