/*
 * Holds the one shared configuration in a function-local static, built on the first call.
 */
#include "liblumetgui/shell/guiconfiguration.h"

namespace Korvan::Gui {

GuiConfiguration& guiConfig()
{
    static GuiConfiguration configuration;
    return configuration;
}

} // namespace Korvan::Gui
