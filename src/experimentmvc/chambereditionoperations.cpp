/*
 * Carries out the chamber edition table's row moves, pooling and unpooling. Moves call the model's
 * own moveRowDown or moveRowUp slot once per selected key. Pooling and unpooling first turn the
 * keys into chamber indices and then go through the data set. Keys are expected in key order, as
 * EditionView::selectedSortedRows gives them; moveDown walks them from the end and moveUp from the
 * start. Pooling checks whether the chambers share a context before it creates the pooling.
 */
#include "experimentmvc/chambereditionoperations.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include "libutils/log.h"

#include <QAbstractItemModel>

#include <gsl/assert>

namespace Korvan::Gui::ExperimentMvc {

namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;

// True when the list holds the key of the top-level row given, meaning a key built without a
// parent row; the moves use it to spot a selection that touches the first or last row.
bool isTopLevelRow(const IndexList_t& keys, std::uint64_t row)
{
    return keys.contains(SortedIndex(row));
}

void invokeMove(QAbstractItemModel* model, const char* member, const char* signature, const SortedIndex& key)
{
    // The slot is invoked directly, and only when the model declares it under exactly this
    // signature; a model without it is left unchanged and no error is raised.
    if (LibLumetQt::hasSlot(model, signature))
        QMetaObject::invokeMethod(model, member, Qt::DirectConnection, Q_ARG(LibLumetQt::ExperimentMvc::SortedIndex, key));
}

} // namespace

ChamberEditionOperations::ChamberEditionOperations(LibLumetQt::Data::ExperimentDataSet* dataSet) : m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
}

bool ChamberEditionOperations::moveDown(const IndexList_t& keys, QAbstractItemModel* model) const
{
    const int rows = model->rowCount();
    // With 5 rows, a selection that contains top-level row 4 is refused as a whole, so none of the
    // selected rows moves at all.
    if (rows <= 0 || keys.isEmpty() || isTopLevelRow(keys, static_cast<std::uint64_t>(rows - 1)))
        return false;
    LibUtils::log(L"move down clicked", LibUtils::Severity::info);
    // Going backwards moves the lowest row first: with rows 2 and 3 selected, row 3 goes to 4
    // before row 2 goes to 3, so the two selected rows never swap with each other.
    for (auto key = keys.crbegin(); key != keys.crend(); ++key)
        invokeMove(model, "moveRowDown", "moveRowDown(const LibLumetQt::ExperimentMvc::SortedIndex)", *key);
    return true;
}

bool ChamberEditionOperations::moveUp(const IndexList_t& keys, QAbstractItemModel* model) const
{
    if (model->rowCount() <= 0 || keys.isEmpty() || isTopLevelRow(keys, 0))
        return false;
    LibUtils::log(L"move up clicked", LibUtils::Severity::info);
    // Forward order mirrors moveDown: with rows 2 and 3 selected, row 2 goes to 1 first, which
    // frees its place for row 3.
    for (const SortedIndex& key : keys)
        invokeMove(model, "moveRowUp", "moveRowUp(const LibLumetQt::ExperimentMvc::SortedIndex)", key);
    return true;
}

std::vector<LibLumet::Index> ChamberEditionOperations::chambersOf(const IndexList_t& keys) const
{
    const QList<LibLumet::Index> chambers = m_dataSet->toChamberIndices(keys);
    return {chambers.begin(), chambers.end()};
}

void ChamberEditionOperations::poolChambers(const IndexList_t& keys) const
{
    const std::vector<LibLumet::Index> chambers = chambersOf(keys);
    // Fewer than two chambers cannot form a pooling, and any refusal reason from the experiment
    // also stops it, with no message shown.
    if (chambers.size() < 2 || !m_dataSet->experiment().poolingRefusal(chambers).empty())
        return;
    // The context is checked again here, so a caller that never asked the user still gets the
    // chambers aligned on the first one before the pooling exists.
    if (!chambersShareContext(keys))
        applyFirstChamberContext(chambers);
    m_dataSet->createPooling(chambers);
}

bool ChamberEditionOperations::chambersShareContext(const IndexList_t& keys) const
{
    const std::vector<LibLumet::Index> chambers = chambersOf(keys);
    // An empty selection counts as sharing a context.
    if (chambers.empty())
        return true;
    const LibLumetQt::Data::Experiment& experiment = m_dataSet->experiment();
    const LibLumetQt::Data::Chamber& reference = experiment.chamber(chambers.front());
    const auto dilutions = [](const LibLumetQt::Data::Chamber& chamber) {
        std::map<std::uint64_t, double> factors;
        for (const auto& [channel, data] : chamber.channelData)
            factors[channel] = data.dilutionFactor;
        return factors;
    };
    const auto referenceDilutions = dilutions(reference);
    // Comparison starts at the second chamber, so a single chamber always shares. The dilution
    // maps are keyed by channel, so the chambers must have the same channels with the same
    // factors.
    for (auto other = std::next(chambers.begin()); other != chambers.end(); ++other) {
        const LibLumetQt::Data::Chamber& chamber = experiment.chamber(*other);
        if (chamber.sampleName != reference.sampleName || dilutions(chamber) != referenceDilutions
            || chamber.context() != reference.context())
            return false;
    }
    return true;
}

void ChamberEditionOperations::applyFirstChamberContext(const std::vector<LibLumet::Index>& chambers) const
{
    m_dataSet->applyFirstChamberContext(chambers);
}

void ChamberEditionOperations::unpoolChamber(const IndexList_t& keys) const
{
    // Only a single top-level key qualifies; a child row, or several rows, leaves everything as it
    // is.
    if (keys.size() != 1 || keys.front().parent().has_value())
        return;
    const std::vector<LibLumet::Index> chambers = chambersOf(keys);
    if (chambers.empty())
        return;
    // A chamber that is not in a pooling removes nothing.
    if (const auto pooling = m_dataSet->experiment().poolingOf(chambers.front()))
        m_dataSet->removePooling(*pooling);
}

} // namespace Korvan::Gui::ExperimentMvc
