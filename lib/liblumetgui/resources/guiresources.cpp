#include "liblumetgui/resources/guiresources.h"

#include <QtGlobal>

#include <mutex>

// Resources of a static library are registered explicitly, once, outside any namespace.
static void registerWidgetPictures()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(liblumetgui); });
}

namespace Korvan::LibLumetGui {

void initResources()
{
    registerWidgetPictures();
}

} // namespace Korvan::LibLumetGui
