#pragma once

#include <QMetaType>
#include <QModelIndex>
#include <QString>

#include <cstdint>
#include <optional>

class QAbstractItemModel;

namespace Korvan::LibLumetQt::ExperimentMvc {

// A row of the sorted two-level view of chambers and poolings: top-level rows are poolings and
// chambers outside poolings, children are the chambers of a pooling.
class SortedIndex
{
public:
    SortedIndex() = default;
    SortedIndex(std::uint64_t row, std::optional<std::uint64_t> parent = std::nullopt);

    std::uint64_t row() const { return m_row; }
    const std::optional<std::uint64_t>& parent() const { return m_parent; }

    QModelIndex toModelIndex(const QAbstractItemModel& model) const;
    // 1-based: "3-1" for row 0 under parent 2, "5" for top-level row 4.
    QString toString() const;

    friend bool operator==(const SortedIndex&, const SortedIndex&) = default;
    // Siblings compare by row; otherwise by top-level row, so a top-level row and the children
    // under it are neither less nor greater than each other.
    friend bool operator<(const SortedIndex& a, const SortedIndex& b);

    // The order of the rows in the chamber lists with every pooling expanded: a pooling's row, its
    // chambers by row, then the next top-level row. A strict order, unlike `<`.
    static bool listedBefore(const SortedIndex& a, const SortedIndex& b);

private:
    std::uint64_t m_row = 0;
    std::optional<std::uint64_t> m_parent;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc

Q_DECLARE_METATYPE(Korvan::LibLumetQt::ExperimentMvc::SortedIndex)
