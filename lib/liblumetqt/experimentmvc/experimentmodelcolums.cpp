/*
 * Builds the column patterns the column manager numbers. Each pattern has a title and a getter
 * taking the data set, its key and a row that is either a chamber or a pooling, and may add a
 * setter, an editable test, a delegate type and a sort behaviour. Getters are made through
 * makeGetter, which splits on the row kind; helpers such as unlessPooled, statisticColumn,
 * postProcessingColumn and totalFragmentColumn set how a pooling row is shown: from its first
 * chamber, from values pooled or summed over its chambers, or empty. Setters edit a Chamber in
 * place and answer Changed, Unchanged or Refused. firstColumnLayout gives the first columns'
 * positions, which createFirstColumns checks against its list.
 */
#include "liblumetqt/experimentmvc/experimentmodelcolums.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/model/experiment.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/statistics/pooledconcentration.h"
#include "liblumetqt/statistics/populationstatistics.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include "libelectronicrecords/permission.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>
#include <QStringList>

#include <cmath>
#include <utility>

namespace Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums {

namespace {

using Data::Chamber;
using Data::Experiment;
using Data::ExperimentDataSet;
using TargetIndex = PostProcessors::TargetIndex;

QString tr(const char* text)
{
    // Every title here uses the namespace as its translation context, so all of them share one
    // context.
    return QCoreApplication::translate("Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums", text);
}

QString qs(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

QString generalText(double value)
{
    // Six significant digits in the shorter of fixed or exponent form, e.g. 1234.5678 gives
    // "1234.57" and 1234567 gives "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString percentText(double rounded)
{
    // Example: 12.5 gives "12.5 %".
    return generalText(rounded) + " %";
}

// A row's value: one function for a chamber row, one for a pooling row.
template <typename Key, typename OnChamber, typename OnPooling>
typename GenericColumnData<Key>::Getter makeGetter(OnChamber onChamber, OnPooling onPooling)
{
    return [onChamber, onPooling](const ExperimentDataSet& dataSet, Key key, const RowId& row) -> QVariant {
        // A row holding a chamber index goes to onChamber; any other row is read as a pooling
        // index.
        if (const auto* chamber = std::get_if<LibLumet::Index>(&row))
            return onChamber(dataSet, key, *chamber);
        return onPooling(dataSet, key, std::get<PoolingIndex>(row));
    };
}

const std::vector<LibLumet::Index>& poolingChambers(const ExperimentDataSet& dataSet, PoolingIndex pooling)
{
    const auto& poolings = dataSet.experiment().poolings();
    // Contract: the pooling exists among the experiment's current poolings.
    Expects(pooling.position < poolings.size());
    return poolings[pooling.position];
}

LibLumet::Index firstChamber(const ExperimentDataSet& dataSet, PoolingIndex pooling)
{
    const auto& chambers = poolingChambers(dataSet, pooling);
    // A pooling row needs at least one chamber; an empty pooling fails the contract here.
    Expects(!chambers.empty());
    return chambers.front();
}

bool isPooled(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    // A chamber counts as pooled when the experiment names a pooling for it.
    return dataSet.experiment().poolingOf(chamber).has_value();
}

const Chamber& chamberOf(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    return dataSet.experiment().chamber(chamber);
}

// The value of cells that have no meaning for the row kind.
constexpr auto empty = [](const ExperimentDataSet&, auto, auto) -> QVariant { return {}; };

// The chamber's value, empty in a pooled chamber row; the pooling row shows its first chamber's.
template <typename Key, typename F>
typename GenericColumnData<Key>::Getter unlessPooled(F value)
{
    return makeGetter<Key>(
        [value](const ExperimentDataSet& dataSet, Key key, LibLumet::Index chamber) -> QVariant {
            // Inside a pooling the chamber row stays empty so the value shows once, on the pooling
            // row.
            return isPooled(dataSet, chamber) ? QVariant() : value(dataSet, key, chamber);
        },
        [value](const ExperimentDataSet& dataSet, Key key, PoolingIndex pooling) -> QVariant {
            // The pooling row shows its first chamber's value, not a combination of all chambers.
            return value(dataSet, key, firstChamber(dataSet, pooling));
        });
}

template <typename Key>
GenericColumnData<Key> readOnly(const QString& title, typename GenericColumnData<Key>::Getter getter, bool main = false,
                                CustomSortBehavior sort = CustomSortBehavior::ByValueType)
{
    // Starts a pattern with only title, getter, main flag and sort behaviour; setter, delegate
    // type and editable test are left for the caller to add.
    GenericColumnData<Key> column;
    column.title = title;
    column.getter = std::move(getter);
    column.mainColumn = main;
    column.sortBehavior = sort;
    return column;
}

std::uint64_t parseUnsigned(const QString& text)
{
    bool ok = false;
    const auto value = text.toULongLong(&ok);
    // Text that is not an unsigned number, an empty text included, gives 0.
    return ok ? value : 0;
}

// The table renumbers every row after each sort and removal: a position that stays the same is no
// change to save.
SetterReturnType setPosition(Experiment&, Chamber& chamber, NoIndex, const QVariant& value)
{
    // Kept to compare with the result after parsing.
    const auto before = std::pair(chamber.displayPosition, chamber.displaySubPosition);
    if (value.type() == QVariant::String) {
        // Text is read as position-subposition: "3-2" sets 3 and 2, and because empty parts are
        // kept, "3-" sets the sub-position to 0.
        const auto parts = value.toString().split('-', Qt::KeepEmptyParts);
        chamber.displayPosition = parseUnsigned(parts.front());
        chamber.displaySubPosition = parseUnsigned(parts.back());
    } else if (value.type() == QVariant::Int || value.type() == QVariant::LongLong || value.type() == QVariant::UInt ||
               value.type() == QVariant::ULongLong) {
        // Signed values go through gsl::narrow, which throws for a negative number. Any integer
        // sets only the position and keeps the sub-position as it was.
        if (value.type() == QVariant::Int || value.type() == QVariant::LongLong)
            chamber.displayPosition = gsl::narrow<std::uint64_t>(value.toLongLong());
        else
            chamber.displayPosition = value.toULongLong();
    } else {
        // Any other value type, such as a double, leaves the chamber untouched.
        return SetterReturnType::Refused;
    }
    return before == std::pair(chamber.displayPosition, chamber.displaySubPosition) ? SetterReturnType::Unchanged
                                                                                     : SetterReturnType::Changed;
}

SetterReturnType setSampleName(Experiment&, Chamber& chamber, NoIndex, const QVariant& value)
{
    // Only a string is accepted; the name is replaced without comparing, so setting the same name
    // still answers Changed.
    if (value.type() != QVariant::String)
        return SetterReturnType::Refused;
    chamber.sampleName = value.toString().toStdWString();
    return SetterReturnType::Changed;
}

SetterReturnType setType(Experiment&, Chamber& chamber, ChannelId channel, const QVariant& value)
{
    if (value.type() != QVariant::String)
        return SetterReturnType::Refused;
    const auto type = channelTypeFromString(value.toString().toStdWString());
    auto& settings = chamber.channelData.at(channel);
    settings.sampleType = type;
    // For the type isStandard tests for, the reference concentration starts at 0.0, so the
    // reference column shows a number and can be edited; any other type clears it and the column
    // shows "---".
    if (type == 3)
        settings.referenceConcentration = 0.0;
    else
        settings.referenceConcentration.reset();
    return SetterReturnType::Changed;
}

bool isStandard(const Chamber& chamber, ChannelId channel)
{
    // A channel missing from the chamber counts as not standard, so its reference concentration is
    // neither editable nor settable.
    const auto found = chamber.channelData.find(channel);
    return found != chamber.channelData.end() && found->second.sampleType == 3;
}

SetterReturnType setReferenceConcentration(Experiment&, Chamber& chamber, ChannelId channel,
                                           const QVariant& value)
{
    if (!isStandard(chamber, channel))
        return SetterReturnType::Refused;
    // A text that is not a whole number ("1,5", "abc") is refused rather than read as 0.
    bool ok = false;
    // Any value QVariant can convert to a double is taken, a double or a numeric text alike.
    const double concentration = value.toDouble(&ok);
    if (!ok)
        return SetterReturnType::Refused;
    auto& settings = chamber.channelData.at(channel);
    settings.referenceConcentration = concentration;
    return SetterReturnType::Changed;
}

SetterReturnType setDilution(Experiment&, Chamber& chamber, ChannelId channel, const QVariant& value)
{
    // Only a double is accepted; an integer value is refused even though it would convert.
    if (value.type() != QVariant::Double)
        return SetterReturnType::Refused;
    const double factor = value.toDouble();
    auto& settings = chamber.channelData.at(channel);
    settings.dilutionFactor = factor;
    return SetterReturnType::Changed;
}

// Makes a check box column that is checked when the chamber's validity equals the given value;
// createFirstColumns makes two of them with the values 1 and 2.
GenericColumnData<NoIndex> validityColumn(const QString& title, std::int32_t validity)
{
    GenericColumnData<NoIndex> column;
    column.title = title;
    column.getter = makeGetter<NoIndex>(
        [validity](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
            return chamberOf(dataSet, chamber).validity == validity;
        },
        [validity](const ExperimentDataSet& dataSet, NoIndex, PoolingIndex pooling) -> QVariant {
            // A pooling row is checked only when each of its chambers has this validity; one
            // differing chamber unchecks it, and an empty pooling shows checked.
            for (const auto chamber : poolingChambers(dataSet, pooling)) {
                if (chamberOf(dataSet, chamber).validity != validity)
                    return false;
            }
            return true;
        });
    column.setter = [validity](Experiment& experiment, Chamber& chamber, NoIndex, const QVariant& value) {
        // Checking sets the column's value and unchecking sets 0, so unchecking either column
        // clears the validity; the permission and audit entry are left to setSampleValidity.
        return setSampleValidity(experiment, chamber, value.toBool() ? validity : 0);
    };
    column.delegateType = Delegates::Type::CheckBox;
    // Each chamber row may be edited; a missing permission only shows when the value is set and
    // refused.
    column.editable = [](const Chamber&, NoIndex) { return true; };
    column.checkable = [] { return true; };
    return column;
}

QString protocolText(const ExperimentDataSet& dataSet, LibLumet::Index chamber)
{
    const auto* protocol = dataSet.experiment().chamberProtocol(chamber);
    // A chamber without a protocol shows an empty text.
    if (protocol == nullptr)
        return QString();
    const auto& name = protocol->second->optionalName();
    // An unnamed protocol shows "PROTO" followed by its id.
    return name ? qs(*name) : "PROTO" + QString::number(protocol->first.id);
}

const Data::PopulationStatistics& statisticsOf(const ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                               Population::Index population)
{
    return dataSet.populationStatistics(chamber, population);
}

template <typename F>
std::uint64_t sumOverPooling(const ExperimentDataSet& dataSet, PoolingIndex pooling, F value)
{
    // Sums into 64 bits; an empty pooling gives 0.
    std::uint64_t sum = 0;
    for (const auto chamber : poolingChambers(dataSet, pooling))
        sum += value(chamber);
    return sum;
}

// A chamber row shows the chamber's statistics, a pooling row those pooled over its chambers,
// built afresh for every cell.
template <typename OnChamber, typename OnPooling>
GenericColumnData<Population::Index> statisticColumn(const QString& title, OnChamber value, OnPooling pooledValue,
                                                     bool main = false)
{
    return readOnly<Population::Index>(
        title,
        makeGetter<Population::Index>(
            [value](const ExperimentDataSet& dataSet, Population::Index population, LibLumet::Index chamber) -> QVariant {
                return value(statisticsOf(dataSet, chamber, population));
            },
            [pooledValue](const ExperimentDataSet& dataSet, Population::Index population, PoolingIndex pooling) -> QVariant {
                // A PooledConcentration is built for each cell read, over all of the pooling's
                // chambers.
                return pooledValue(Data::PooledConcentration(&dataSet, population, &poolingChambers(dataSet, pooling)));
            }),
        main);
}

// Which result of the applied analysis a post-processing column shows.
enum class Result { Target, RelativeAbundance };

Data::ConcentrationStatistics resultOf(const ExperimentDataSet& dataSet, Result result, TargetIndex target, const RowId& row)
{
    if (const auto* chamber = std::get_if<LibLumet::Index>(&row)) {
        return result == Result::Target ? dataSet.postProcessingValue(target, *chamber)
                                        : dataSet.relativeAbundance(target, *chamber);
    }
    // The pooling's chamber list is copied here and the copy moved into the data set call, so the
    // experiment's own list is not handed over.
    auto chambers = poolingChambers(dataSet, std::get<PoolingIndex>(row));
    return result == Result::Target ? dataSet.postProcessingValueForChambers(target, std::move(chambers))
                                    : dataSet.relativeAbundanceForChambers(target, std::move(chambers));
}

// The same value for chamber and pooling rows, from the statistics of the row's chambers.
template <typename F>
GenericColumnData<TargetIndex> postProcessingColumn(const QString& title, Result result, F shown, bool main = false)
{
    return readOnly<TargetIndex>(title,
                                 [result, shown](const ExperimentDataSet& dataSet, TargetIndex target, const RowId& row) -> QVariant {
                                     // One getter serves both row kinds; resultOf does the split
                                     // between a chamber and the chambers of a pooling.
                                     return shown(resultOf(dataSet, result, target, row));
                                 },
                                 main);
}

template <typename F>
GenericColumnData<NoIndex> totalFragmentColumn(const QString& title, F shown, bool main = false)
{
    return readOnly<NoIndex>(title,
                             [shown](const ExperimentDataSet& dataSet, NoIndex, const RowId& row) -> QVariant {
                                 if (const auto* chamber = std::get_if<LibLumet::Index>(&row))
                                     return shown(dataSet.totalFragment(*chamber));
                                 // A pooling row asks the data set for the total fragment over all
                                 // its chambers.
                                 return shown(dataSet.totalFragmentForChambers(poolingChambers(dataSet, std::get<PoolingIndex>(row))));
                             },
                             main);
}

QVariant rounded(double value)
{
    return roundForDisplay(value);
}

QVariant percent(double fraction)
{
    // The fraction is turned into a percent before rounding, so 0.125 is shown from 12.5.
    return percentText(roundForDisplay(fraction * 100));
}

QVariant smallPercent(double fraction)
{
    // As percent, but rounded with roundSmallForDisplay; the MAF columns use it.
    return percentText(roundSmallForDisplay(fraction * 100));
}

// Shared ways to show a statistic, used by the CNV, GEX, total-fragment and linkage columns.
constexpr auto value = [](const Data::ConcentrationStatistics& s) { return rounded(s.value); };
constexpr auto lower = [](const Data::ConcentrationStatistics& s) { return rounded(s.lowerBound); };
constexpr auto upper = [](const Data::ConcentrationStatistics& s) { return rounded(s.upperBound); };
constexpr auto uncertainty = [](const Data::ConcentrationStatistics& s) { return percent(s.relativeUncertainty); };

} // namespace

SetterReturnType setSampleValidity(Experiment& experiment, Chamber& chamber, std::int32_t validity)
{
    // The permission is checked before the value is compared, so without it even an unchanged
    // value answers Refused.
    if (!experiment.isAllowed(LibElectronicRecords::Permission::ValidateExperiment))
        return SetterReturnType::Refused;
    if (chamber.validity == validity)
        return SetterReturnType::Unchanged;
    chamber.validity = validity;
    // Only a real change writes an audit trail entry, naming the chamber and the new validity's
    // name.
    experiment.addAuditTrailEntry(L"Chamber " + chamber.displayName() + L" sample validity set to: " +
                                  chamberValidityNames.at(validity).toStdWString());
    return SetterReturnType::Changed;
}

FirstColumnLayout firstColumnLayout(bool regulated)
{
    // Positions shift by the two validity columns of the regulated edition. Unregulated: context
    // 6, protocol 7, droplet count 8, count 9. Regulated: protocol 9, droplet count 10, count 11.
    // These must match the order createFirstColumns pushes in, which its Ensures checks by the
    // count.
    const int validityColumns = regulated ? 2 : 0;
    FirstColumnLayout layout;
    layout.context = 6;
    layout.protocol = layout.context + 1 + validityColumns;
    layout.dropletCount = layout.protocol + 1;
    layout.count = layout.dropletCount + 1;
    return layout;
}

std::vector<GenericColumnData<NoIndex>> createFirstColumns()
{
    std::vector<GenericColumnData<NoIndex>> columns;
    columns.push_back(readOnly<NoIndex>(
        tr("Chamber Name"),
        makeGetter<NoIndex>(
            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                return qs(chamberOf(dataSet, chamber).displayName());
            },
            [](const ExperimentDataSet& dataSet, NoIndex, PoolingIndex pooling) -> QVariant {
                // A pooling row shows its first chamber's sample name with context, in place of a
                // chamber name.
                return qs(chamberOf(dataSet, firstChamber(dataSet, pooling)).sampleNameWithContext());
            })));

    // Shown as "position-subposition" and sorted by position; it gets a setter below although
    // built by readOnly, and no delegate type or editable test.
    GenericColumnData<NoIndex> position = readOnly<NoIndex>(
        QStringLiteral("pos"),
        makeGetter<NoIndex>(
            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                const auto& record = chamberOf(dataSet, chamber);
                return QString::number(record.displayPosition) + "-" + QString::number(record.displaySubPosition);
            },
            [](const ExperimentDataSet& dataSet, NoIndex, PoolingIndex pooling) -> QVariant {
                // A pooling row shows the first chamber's position with sub-position 0.
                return QString::number(chamberOf(dataSet, firstChamber(dataSet, pooling)).displayPosition) + "-0";
            }),
        false, CustomSortBehavior::Position);
    position.setter = setPosition;
    columns.push_back(position);

    columns.push_back(readOnly<NoIndex>(tr("Chip ID"),
                                        makeGetter<NoIndex>(
                                            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                                                return qs(chamberOf(dataSet, chamber).chipId);
                                            },
                                            empty)));
    columns.push_back(readOnly<NoIndex>(tr("Chamber ID"),
                                        makeGetter<NoIndex>(
                                            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                                                return qs(chamberOf(dataSet, chamber).chamberId);
                                            },
                                            empty),
                                        false, CustomSortBehavior::ChamberId));
    columns.push_back(readOnly<NoIndex>(tr("Chip Position"),
                                        makeGetter<NoIndex>(
                                            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                                                // The chip position is handed to QVariant as an
                                                // unsigned 64-bit number.
                                                return QVariant::fromValue<qulonglong>(dataSet.chamberInfos(chamber).chipPosition);
                                            },
                                            empty)));

    GenericColumnData<NoIndex> sampleName = readOnly<NoIndex>(
        tr("Sample name"), unlessPooled<NoIndex>([](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
            return qs(chamberOf(dataSet, chamber).sampleName);
        }));
    // The text delegate edits it; pooled chamber rows stay empty through unlessPooled.
    sampleName.setter = setSampleName;
    sampleName.delegateType = Delegates::Type::Text;
    columns.push_back(sampleName);

    columns.push_back(readOnly<NoIndex>(tr("Chamber Context"),
                                        makeGetter<NoIndex>(
                                            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                                                return qs(chamberOf(dataSet, chamber).context());
                                            },
                                            empty)));
    // The two validity columns sit between context and protocol only in the regulated edition,
    // which moves protocol and droplet count by two, as firstColumnLayout gives.
    if (RegulatoryDataService::isRegulated()) {
        columns.push_back(validityColumn(tr("Valid Sample"), 1));
        columns.push_back(validityColumn(tr("Invalid Sample"), 2));
    }
    columns.push_back(readOnly<NoIndex>(
        tr("Protocol"), unlessPooled<NoIndex>([](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
            return protocolText(dataSet, chamber);
        })));
    columns.push_back(readOnly<NoIndex>(
        tr("Nb Droplets"),
        makeGetter<NoIndex>(
            [](const ExperimentDataSet& dataSet, NoIndex, LibLumet::Index chamber) -> QVariant {
                return QVariant::fromValue<qulonglong>(dataSet.dropletCount(chamber));
            },
            [](const ExperimentDataSet& dataSet, NoIndex, PoolingIndex pooling) -> QVariant {
                // A pooling row shows the droplet counts of its chambers summed.
                return QVariant::fromValue<qulonglong>(
                    sumOverPooling(dataSet, pooling, [&](LibLumet::Index chamber) { return dataSet.dropletCount(chamber); }));
            })));
    // Guards the list against firstColumnLayout: a column added here without updating the layout
    // fails this check.
    Ensures(columns.size() == static_cast<std::size_t>(firstColumnLayout(RegulatoryDataService::isRegulated()).count));
    return columns;
}

std::vector<GenericColumnData<ChannelId>> createReferenceColumns()
{
    auto settingsOf = [](const ExperimentDataSet& dataSet, ChannelId channel, LibLumet::Index chamber) {
        // Copies the chamber's settings for the channel for one cell read.
        return chamberOf(dataSet, chamber).channelData.at(channel);
    };
    GenericColumnData<ChannelId> type = readOnly<ChannelId>(
        tr("Type"), unlessPooled<ChannelId>([settingsOf](const ExperimentDataSet& dataSet, ChannelId channel,
                                                                  LibLumet::Index chamber) -> QVariant {
            return qs(channelTypeToString(settingsOf(dataSet, channel, chamber).sampleType));
        }));
    type.setter = setType;
    type.delegateType = Delegates::Type::ChannelType;

    GenericColumnData<ChannelId> reference = readOnly<ChannelId>(
        tr("C_ref stock (cp/uL)"),
        unlessPooled<ChannelId>([settingsOf](const ExperimentDataSet& dataSet, ChannelId channel, LibLumet::Index chamber) -> QVariant {
            const auto concentration = settingsOf(dataSet, channel, chamber).referenceConcentration;
            // A chamber with no reference concentration shows "---".
            return concentration ? generalText(*concentration) : QStringLiteral("---");
        }));
    reference.setter = setReferenceConcentration;
    reference.delegateType = Delegates::Type::Concentration;
    // Editable only on a standard channel; setReferenceConcentration refuses otherwise too.
    reference.editable = isStandard;

    GenericColumnData<ChannelId> dilution = readOnly<ChannelId>(
        tr("Dilution"),
        unlessPooled<ChannelId>([settingsOf](const ExperimentDataSet& dataSet, ChannelId channel, LibLumet::Index chamber) -> QVariant {
            return settingsOf(dataSet, channel, chamber).dilutionFactor;
        }));
    dilution.setter = setDilution;
    dilution.delegateType = Delegates::Type::Dilution;
    // Order matters: columnAt picks by the remainder within the three columns per channel, so
    // type, reference and dilution are offsets 0, 1 and 2.
    return {type, reference, dilution};
}

std::vector<GenericColumnData<Population::Index>> createPopulationColumns()
{
    std::vector<GenericColumnData<Population::Index>> columns;
    auto dilutionText = [](const ExperimentDataSet& dataSet, Population::Index population, LibLumet::Index chamber) -> QVariant {
        const auto factor = dataSet.dilutionFactor(chamber, population);
        // A population without a dilution factor for the chamber shows "N/A"; the pooling row
        // shows its first chamber's.
        return factor ? generalText(*factor) : QStringLiteral("N/A");
    };
    columns.push_back(readOnly<Population::Index>(
        tr("Dilution"),
        makeGetter<Population::Index>(dilutionText, [dilutionText](const ExperimentDataSet& dataSet, Population::Index population,
                                                                   PoolingIndex pooling) {
            return dilutionText(dataSet, population, firstChamber(dataSet, pooling));
        })));
    columns.push_back(statisticColumn(
        tr("C (cp/uL)"), [](const Data::PopulationStatistics& s) { return roundForDisplay(s.dilutedConcentration); },
        [](const Data::PooledConcentration& p) { return roundForDisplay(p.concentration()); }, true));
    columns.push_back(readOnly<Population::Index>(
        tr("Nb Pos"),
        makeGetter<Population::Index>(
            [](const ExperimentDataSet& dataSet, Population::Index population, LibLumet::Index chamber) -> QVariant {
                // The pooling row sums the chambers' positive counts.
                return QVariant::fromValue<qulonglong>(statisticsOf(dataSet, chamber, population).positives);
            },
            [](const ExperimentDataSet& dataSet, Population::Index population, PoolingIndex pooling) -> QVariant {
                return QVariant::fromValue<qulonglong>(sumOverPooling(dataSet, pooling, [&](LibLumet::Index chamber) {
                    return statisticsOf(dataSet, chamber, population).positives;
                }));
            })));
    columns.push_back(readOnly<Population::Index>(
        tr("Nb Neg"),
        makeGetter<Population::Index>(
            [](const ExperimentDataSet& dataSet, Population::Index population, LibLumet::Index chamber) -> QVariant {
                const auto text = QString::number(statisticsOf(dataSet, chamber, population).negatives);
                // A chamber row shows negatives as text, with a "*" appended when the population
                // has specific negative zones; the pooling row shows the plain summed number
                // without the mark.
                return dataSet.population(population).specificNegativeZones ? text + "*" : text;
            },
            [](const ExperimentDataSet& dataSet, Population::Index population, PoolingIndex pooling) -> QVariant {
                return QVariant::fromValue<qulonglong>(sumOverPooling(dataSet, pooling, [&](LibLumet::Index chamber) {
                    return statisticsOf(dataSet, chamber, population).negatives;
                }));
            })));
    columns.push_back(readOnly<Population::Index>(
        tr("Separability Score"),
        makeGetter<Population::Index>(
            [](const ExperimentDataSet& dataSet, Population::Index population, LibLumet::Index chamber) -> QVariant {
                // Rounded to a whole number; a pooling row has no separability score and stays
                // empty.
                return std::round(statisticsOf(dataSet, chamber, population).separability);
            },
            empty)));
    columns.push_back(statisticColumn(tr("C_min (cp/uL)"),
                                      [](const Data::PopulationStatistics& s) { return roundForDisplay(s.dilutedConcentrationMin); },
                                      [](const Data::PooledConcentration& p) { return roundForDisplay(p.concentrationMin()); }));
    columns.push_back(statisticColumn(tr("C_max (cp/uL)"),
                                      [](const Data::PopulationStatistics& s) { return roundForDisplay(s.dilutedConcentrationMax); },
                                      [](const Data::PooledConcentration& p) { return roundForDisplay(p.concentrationMax()); }));
    columns.push_back(statisticColumn(
        tr("Relative Uncertainty (CI 95%)"),
        [](const Data::PopulationStatistics& s) { return percentText(roundForDisplay(s.relativeUncertainty * 100)); },
        [](const Data::PooledConcentration& p) { return percentText(roundForDisplay(p.relativeUncertainty() * 100)); }));
    return columns;
}

std::vector<GenericColumnData<TargetIndex>> createCnvColumns()
{
    auto cnRef = readOnly<TargetIndex>(
        tr("CN Ref"),
        makeGetter<TargetIndex>(
            [](const ExperimentDataSet& dataSet, TargetIndex target, auto) -> QVariant {
                // Both row kinds show the target's cn_ref from the applied CNV post-processor;
                // when no CNV is applied, the target is out of range or it has no cn_ref, the cell
                // shows 1.0.
                const auto* cnv = std::get_if<PostProcessors::Cnv>(&dataSet.postProcessorManager().appliedPostProcessor());
                if (cnv != nullptr && target < cnv->targets.size() && cnv->targets[target].cn_ref)
                    return *cnv->targets[target].cn_ref;
                return 1.0;
            },
            [](const ExperimentDataSet& dataSet, TargetIndex target, auto) -> QVariant {
                const auto* cnv = std::get_if<PostProcessors::Cnv>(&dataSet.postProcessorManager().appliedPostProcessor());
                if (cnv != nullptr && target < cnv->targets.size() && cnv->targets[target].cn_ref)
                    return *cnv->targets[target].cn_ref;
                return 1.0;
            }));
    // Five patterns, matching perTarget for kind 1, with CNV as the main column.
    return {cnRef, postProcessingColumn(tr("CNV"), Result::Target, value, true),
            postProcessingColumn(tr("CNV_min"), Result::Target, lower),
            postProcessingColumn(tr("CNV_max"), Result::Target, upper),
            postProcessingColumn(tr("Rel. Uncertainty CI 95%"), Result::Target, uncertainty)};
}

std::vector<GenericColumnData<TargetIndex>> createMafColumns()
{
    // Four patterns, matching perTarget for kind 2; values are shown as percents through
    // smallPercent.
    return {postProcessingColumn(tr("MAF (%)"), Result::Target,
                                 [](const Data::ConcentrationStatistics& s) { return smallPercent(s.value); }, true),
            postProcessingColumn(tr("MAF_min (%)"), Result::Target,
                                 [](const Data::ConcentrationStatistics& s) { return smallPercent(s.lowerBound); }),
            postProcessingColumn(tr("MAF_max (%)"), Result::Target,
                                 [](const Data::ConcentrationStatistics& s) { return smallPercent(s.upperBound); }),
            postProcessingColumn(tr("Rel. Uncertainty CI 95%"), Result::Target, uncertainty)};
}

std::vector<GenericColumnData<TargetIndex>> createGexColumns()
{
    // Four patterns, matching perTarget for kind 3, with GEX as the main column.
    return {postProcessingColumn(tr("GEX"), Result::Target, value, true),
            postProcessingColumn(tr("GEX_min"), Result::Target, lower),
            postProcessingColumn(tr("GEX_max"), Result::Target, upper),
            postProcessingColumn(tr("Rel. Uncertainty CI 95%"), Result::Target, uncertainty)};
}

std::vector<GenericColumnData<NoIndex>> createLinkageAnalysisTotalFragmentColumns()
{
    // Shown once ahead of the targets, with no key bound; they read the total fragment of the
    // row's chambers.
    return {totalFragmentColumn(tr("C (cp/uL)"), value, true), totalFragmentColumn(tr("C_min (cp/uL)"), lower),
            totalFragmentColumn(tr("C_max (cp/uL)"), upper),
            totalFragmentColumn(tr("Rel. Uncertainty CI95%"), uncertainty)};
}

std::vector<GenericColumnData<TargetIndex>> createLinkageAnalysisColumns()
{
    // Eight patterns per target, matching perTarget for kind 4: four from the target's result and
    // four from its relative abundance, in the order columnAt's remainder expects.
    return {postProcessingColumn(tr("C (cp/uL)"), Result::Target, value, true),
            postProcessingColumn(tr("C_min (cp/uL)"), Result::Target, lower),
            postProcessingColumn(tr("C_max (cp/uL)"), Result::Target, upper),
            postProcessingColumn(tr("Rel. Uncertainty CI95%"), Result::Target, uncertainty),
            postProcessingColumn(tr("Rel. Abundance (%)"), Result::RelativeAbundance,
                                 [](const Data::ConcentrationStatistics& s) { return percent(s.value); }),
            postProcessingColumn(tr("Rel. Abundance Min (%)"), Result::RelativeAbundance,
                                 [](const Data::ConcentrationStatistics& s) { return percent(s.lowerBound); }),
            postProcessingColumn(tr("Rel. Abundance Max (%)"), Result::RelativeAbundance,
                                 [](const Data::ConcentrationStatistics& s) { return percent(s.upperBound); }),
            postProcessingColumn(tr("Rel. Abundance CI95%"), Result::RelativeAbundance,
                                 [](const Data::ConcentrationStatistics& s) { return percent(s.relativeUncertainty); })};
}

} // namespace Korvan::LibLumetQt::ExperimentMvc::ExperimentModelColums
