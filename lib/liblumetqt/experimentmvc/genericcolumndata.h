#pragma once

#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

namespace Korvan::LibLumetQt::Data {
class Chamber;
class Experiment;
class ExperimentDataSet;
} // namespace Korvan::LibLumetQt::Data

namespace Korvan::LibLumetQt::ExperimentMvc {

// The key of columns that belong to no channel, population or target.
struct NoIndex
{
};

enum class SetterReturnType : std::int32_t { Changed = 0, Unchanged = 1, Refused = 2 };

enum class CustomSortBehavior : std::int32_t { ByValueType = 0, Position = 1, ChamberId = 2 };

namespace Delegates {
// The editor a view installs for a column.
enum class Type : std::int32_t { ChannelType = 0, Concentration = 1, Dilution = 2, Text = 3, CheckBox = 4 };
} // namespace Delegates

// One column pattern of the experiment table; keyed patterns repeat per channel, population or
// target. A plain value: the model copies it, callables included, whenever it looks one up.
template <typename Key>
struct GenericColumnData
{
    using Getter = std::function<QVariant(const Data::ExperimentDataSet&, Key, const RowId&)>;
    using Setter = std::function<SetterReturnType(Data::Experiment&, Data::Chamber&, Key, const QVariant&)>;
    using Editable = std::function<bool(const Data::Chamber&, Key)>;
    using Checkable = std::function<bool()>;

    QString title;
    Getter getter;
    Setter setter;
    std::optional<Delegates::Type> delegateType;
    Editable editable;
    Checkable checkable;
    bool mainColumn = false;
    CustomSortBehavior sortBehavior = CustomSortBehavior::ByValueType;

    bool isCheckable() const { return setter && checkable && checkable(); }
};

using ChannelId = std::uint64_t;

} // namespace Korvan::LibLumetQt::ExperimentMvc

Q_DECLARE_METATYPE(Korvan::LibLumetQt::ExperimentMvc::CustomSortBehavior)
Q_DECLARE_METATYPE(Korvan::LibLumetQt::ExperimentMvc::Delegates::Type)
