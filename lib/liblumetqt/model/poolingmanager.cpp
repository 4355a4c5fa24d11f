/*
 * Supplies the translated texts PoolingManager throws on refusal, and instantiates the manager for
 * chamber indices once.
 */
#include "liblumetqt/model/poolingmanager.h"

#include <QCoreApplication>

namespace Korvan::LibLumetQt::PoolingRefusal {

std::wstring sameChamberTwice()
{
    return QCoreApplication::translate("PoolingManager", "A pooling can not contain the same chamber twice.")
        .toStdWString();
}

std::wstring chamberAlreadyPooled()
{
    return QCoreApplication::translate("PoolingManager", "A chamber can not belong to two poolings.").toStdWString();
}

} // namespace Korvan::LibLumetQt::PoolingRefusal

// The header's extern template makes other files use this instantiation.
template class Korvan::LibLumetQt::PoolingManager<Korvan::LibLumet::Index>;
