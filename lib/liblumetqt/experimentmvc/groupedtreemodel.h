/*
 * Presents caller-supplied groups of items as a two-level Qt tree. The top-level rows are the
 * groups first, then every item that no group holds, in item order. A group's rows are its
 * members. Each index carries its whole identity in the internal id: a number times 4 plus two
 * flag bits. The id is 3 for a group, 1 for a top-level item and 0 for a child item, so parent(),
 * data(), setData() and flags() decode the id rather than walk the tree. Subclasses supply
 * groups(), itemCount() and the data hooks; the model rebuilds the grouped/ungrouped split from
 * groups() on each call.
 */
#pragma once

#include <QAbstractItemModel>

#include <gsl/assert>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::ExperimentMvc {

// A two-level tree over groups of items: the groups and the items in no group are the top-level
// rows, a group's items its children. An index's internal id is number * 4 plus bit 0 for a
// top-level row and bit 1 for a group. Nothing is cached: every call scans the groups.
template <typename Groups>
class GroupedTreeModel : public QAbstractItemModel
{
public:
    using Item = typename Groups::value_type::value_type;

    using QAbstractItemModel::QAbstractItemModel;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        // hasIndex consults rowCount(parent), so a parent that is not a group row is rejected here
        // and never reaches the decoding below.
        if (!hasIndex(row, column, parent))
            return {};
        const auto& all = groups();
        const auto r = static_cast<std::size_t>(row);
        if (!parent.isValid()) {
            if (r < all.size())
                return createIndex(row, column, static_cast<quintptr>(r * 4 + 3));
            // The rows past the groups map to the nth ungrouped item. For example, with 2 groups,
            // 5 items and items 1 and 3 grouped, row 3 is item 2 and gets id 2 * 4 + 1 = 9.
            return createIndex(row, column, static_cast<quintptr>(ungroupedItem(r - all.size()) * 4 + 1));
        }
        const auto group = parent.internalId() >> 2;
        Expects(group < all.size() && r < all[group].size());
        // A child's id carries the item's position and no flag bits, so the row inside the group
        // is not recoverable from the id alone.
        return createIndex(row, column, static_cast<quintptr>(all[group][r].position * 4));
    }

    QModelIndex parent(const QModelIndex& child) const override
    {
        // Ids with bit 0 set are top-level rows (groups and ungrouped items), which hang from the
        // root.
        if (!child.isValid() || (child.internalId() & 1) != 0)
            return {};
        const auto item = child.internalId() >> 2;
        const auto& all = groups();
        // A linear search for the group holding the item; if two groups hold the same position,
        // the first one found is the parent.
        for (std::size_t group = 0; group < all.size(); ++group) {
            for (const auto& member : all[group]) {
                if (member.position == item)
                    return createIndex(static_cast<int>(group), 0, static_cast<quintptr>(group * 4 + 3));
            }
        }
        return {};
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        if (!parent.isValid())
            return static_cast<int>(groups().size() + ungroupedCount());
        // Only column 0 of a group row (both flag bits set) has children.
        if (parent.column() != 0 || (parent.internalId() & 3) != 3)
            return 0;
        // An index kept from before the groups changed may name a group that is gone.
        const auto group = parent.internalId() >> 2;
        return group < groups().size() ? static_cast<int>(groups()[group].size()) : 0;
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (!index.isValid())
            return {};
        // Virtual, so a subclass can answer some roles the same way for every row kind before
        // splitting on groups and items.
        return dispatchData(index, role);
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override
    {
        if (!index.isValid())
            return false;
        const auto number = index.internalId() >> 2;
        if (isGroup(index))
            return setGroupData(number, static_cast<std::size_t>(index.column()), value, role);
        // For an item the number is its position. For a group it is the group's index, which
        // setGroupData receives instead.
        return setItemData(Item(number), static_cast<std::size_t>(index.column()), value, role);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return QAbstractItemModel::flags(index);
        // These defaults go to the hooks, which may add or remove flags per cell.
        const Qt::ItemFlags defaults = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        const auto number = index.internalId() >> 2;
        if (isGroup(index))
            return groupFlags(number, static_cast<std::size_t>(index.column()), defaults);
        return itemFlags(Item(number), static_cast<std::size_t>(index.column()), defaults);
    }

    // The top-level row of an item in no group.
    std::size_t topLevelRowOfItem(std::size_t position) const
    {
        const auto grouped = groupedItems();
        const auto below = std::min(position, grouped.size());
        // Counts the ungrouped items below the position and adds the number of groups. With 2
        // groups and items 1 and 3 grouped, position 4 has items 0 and 2 below it, which gives row
        // 4. The position itself is not checked against the groups.
        return groups().size() + static_cast<std::size_t>(std::count(grouped.begin(), grouped.begin() + static_cast<std::ptrdiff_t>(below), 0));
    }

    bool isGroup(const QModelIndex& index) const { return (index.internalId() & 3) == 3; }
    // True for groups as well as for ungrouped items.
    bool isTopLevel(const QModelIndex& index) const { return (index.internalId() & 1) != 0; }

protected:
    virtual QVariant itemData(Item item, std::size_t column, int role) const = 0;
    virtual QVariant groupData(std::size_t group, std::size_t column, int role) const = 0;
    virtual bool setItemData(Item, std::size_t, const QVariant&, int) { return false; }
    virtual bool setGroupData(std::size_t, std::size_t, const QVariant&, int) { return false; }
    virtual Qt::ItemFlags itemFlags(Item, std::size_t, Qt::ItemFlags flags) const { return flags; }
    virtual Qt::ItemFlags groupFlags(std::size_t, std::size_t, Qt::ItemFlags flags) const { return flags; }
    // Each group is a range whose members expose a position. Item must be constructible from that
    // size_t.
    virtual const Groups& groups() const = 0;
    // The total number of items, grouped or not. Positions at or above it are ignored when
    // deciding what is grouped.
    virtual std::size_t itemCount() const = 0;
    // Hook for cell values that do not depend on the row kind.
    virtual QVariant dispatchData(const QModelIndex& index, int role) const
    {
        const auto number = index.internalId() >> 2;
        if (isGroup(index))
            return groupData(number, static_cast<std::size_t>(index.column()), role);
        return itemData(Item(number), static_cast<std::size_t>(index.column()), role);
    }

    bool isGrouped(std::size_t position) const
    {
        for (const auto& group : groups()) {
            for (const auto& member : group) {
                if (member.position == position)
                    return true;
            }
        }
        return false;
    }

private:
    // Per item, whether a group holds it: one scan of the groups per call, so that a call stays
    // linear in the items however many are grouped.
    std::vector<char> groupedItems() const
    {
        std::vector<char> grouped(itemCount(), 0);
        for (const auto& group : groups()) {
            for (const auto& member : group) {
                // Out-of-range member positions are skipped instead of growing the vector.
                if (member.position < grouped.size())
                    grouped[member.position] = 1;
            }
        }
        return grouped;
    }

    std::size_t ungroupedCount() const
    {
        // With no groups, every item is top-level, so the scan is skipped.
        if (groups().empty())
            return itemCount();
        const auto grouped = groupedItems();
        return static_cast<std::size_t>(std::count(grouped.begin(), grouped.end(), 0));
    }

    std::size_t ungroupedItem(std::size_t nth) const
    {
        if (groups().empty()) {
            Expects(nth < itemCount());
            return nth;
        }
        const auto grouped = groupedItems();
        for (std::size_t item = 0; item < grouped.size(); ++item) {
            if (grouped[item] == 0) {
                if (nth == 0)
                    return item;
                --nth;
            }
        }
        // Reached only when nth is not below the ungrouped count; the contract check fails there.
        Expects(false);
        return 0;
    }
};

} // namespace Korvan::LibLumetQt::ExperimentMvc
