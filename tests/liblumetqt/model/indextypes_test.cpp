/*
 * Checks that the chamber, pooling, population and protocol key types compare and order by the
 * number they hold. It also checks that the chamber and population indexes are registered with
 * Qt's meta-type system under their fully qualified names, so they can be carried in a QVariant.
 */
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/poolingindex.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/model/protocolkey.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <map>

using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::PoolingIndex;
using Korvan::LibLumetQt::Data::ProtocolKey;
namespace Population = Korvan::LibLumetQt::Population;

TEST(IndexTypes, CompareAndOrderByPosition)
{
    EXPECT_EQ(Index(3), Index(3));
    EXPECT_NE(Index(3), Index(4));
    EXPECT_LT(Index(3), Index(4));
    EXPECT_EQ(PoolingIndex(2).position, 2u);
    EXPECT_NE(Population::Index(0), Population::Index(1));

    // The map sorts by key, so ProtocolKey(2) comes first even though it was listed second.
    std::map<ProtocolKey, int> protocols{{ProtocolKey(7), 1}, {ProtocolKey(2), 2}};
    EXPECT_EQ(protocols.begin()->first.id, 2u);
}

TEST(IndexTypes, ChamberAndPopulationIndexesTravelInQtSignalsUnderTheirFullNames)
{
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<Index>()), "Korvan::LibLumet::Index");
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<Population::Index>()), "Korvan::LibLumetQt::Population::Index");
    const QVariant carried = QVariant::fromValue(Population::Index(5));
    EXPECT_EQ(carried.value<Population::Index>(), Population::Index(5));
}
