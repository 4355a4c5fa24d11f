#pragma once

#include <optional>
#include <string>

namespace Korvan::Gui {

// Layout sizes and the export folder of the command line, shared by the whole user interface.
struct GuiConfiguration
{
    // Set once at start-up when "-e" names an existing directory.
    std::optional<std::wstring> defaultExportDirectory;
    // The header's left block, the menu bar, the experiment-name strip, the first section of the
    // result trees; base of the left-column width of the style-sheet registry.
    int firstColumnWidth = 300;
    // Height of the size hint that the tree models give their header.
    int headerHeight = 30;
};

// The one instance, created on first use. Callers read and write its fields directly, on the GUI
// thread (start-up writes the export folder before any window exists).
GuiConfiguration& guiConfig();

} // namespace Korvan::Gui
