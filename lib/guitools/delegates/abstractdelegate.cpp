/*
 * Maps a column kind to a newly allocated delegate parented to the given object, which then
 * deletes it. Kinds 1 and 2 share the dilution delegate, and any other kind gives null, which
 * callers must handle.
 */
#include "guitools/delegates/abstractdelegate.h"

#include "guitools/delegates/checkboxdelegate.h"
#include "guitools/delegates/dillutiondelegate.h"
#include "guitools/delegates/stringdelegate.h"
#include "guitools/delegates/typedelegate.h"

namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates {

QStyledItemDelegate* createDelegate(int kind, QObject* parent)
{
    switch (kind) {
    case 0:
        return new TypeDelegate(parent);
    case 1:
    case 2:
        return new DillutionDelegate(parent);
    case 3:
        return new StringDelegate(parent);
    case 4:
        return new CheckBoxDelegate(parent);
    default:
        return nullptr;
    }
}

} // namespace Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates
