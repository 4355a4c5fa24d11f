#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/poolingindex.h"
#include "libutils/runtimeerror.h"

#include <boost/signals2/signal.hpp>
#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt {

namespace PoolingRefusal {
// Translated texts of LibUtils::RuntimeError thrown when a pooling is refused.
std::wstring sameChamberTwice();
std::wstring chamberAlreadyPooled();
} // namespace PoolingRefusal

// The poolings of an experiment: groups of at least two chambers counted together, as lists of
// chamber keys in the order the user gave. No key belongs to two poolings, and no pooling holds a
// key twice: either would count a chamber's droplets twice in the pooled results.
template <typename Key>
class PoolingManager
{
public:
    using Pooling = std::vector<Key>;

    PoolingManager() = default;
    // A copy has the poolings but none of the original's connections.
    PoolingManager(const PoolingManager& other)
        : m_poolings(other.m_poolings)
    {
    }
    PoolingManager& operator=(const PoolingManager& other)
    {
        m_poolings = other.m_poolings;
        return *this;
    }
    PoolingManager(PoolingManager&&) noexcept = default;
    PoolingManager& operator=(PoolingManager&&) noexcept = default;
    virtual ~PoolingManager() = default;

    // Contract: at least two keys. Throws LibUtils::RuntimeError, changing nothing, when a key
    // appears twice in the list or already belongs to a pooling: lists come from files and from
    // the user's selection. Returns the new pooling's index; emits nothing.
    virtual PoolingIndex addPooling(std::vector<Key> keys);

    // Throws gsl::narrowing_error for an index beyond 32 signed bits; contract: an existing
    // pooling. Later poolings move down by one; emits nothing.
    virtual void removePooling(PoolingIndex index);

    // The test addPooling makes, as the text of its refusal; empty when the list may be pooled.
    // Does not check the count of keys.
    std::wstring poolingRefusal(const std::vector<Key>& keys) const;

    const std::vector<Pooling>& poolings() const { return m_poolings; }

    // The first pooling holding an equal key.
    std::optional<PoolingIndex> poolingOf(const Key& key) const;

    // Forgets the removed chamber, dissolves the first pooling left with fewer than two chambers
    // (emitting poolingRemoved while it still exists) and moves later positions down by one.
    void onChamberRemoved(LibLumet::Index removed)
        requires std::same_as<Key, LibLumet::Index>;

    boost::signals2::signal<void(PoolingIndex)> poolingRemoved;

private:
    std::vector<Pooling> m_poolings;
};

template <typename Key>
std::wstring PoolingManager<Key>::poolingRefusal(const std::vector<Key>& keys) const
{
    for (auto key = keys.begin(); key != keys.end(); ++key) {
        if (std::find(std::next(key), keys.end(), *key) != keys.end())
            return PoolingRefusal::sameChamberTwice();
    }
    for (const Key& key : keys) {
        if (poolingOf(key))
            return PoolingRefusal::chamberAlreadyPooled();
    }
    return {};
}

template <typename Key>
PoolingIndex PoolingManager<Key>::addPooling(std::vector<Key> keys)
{
    Expects(keys.size() >= 2);
    if (auto refusal = poolingRefusal(keys); !refusal.empty())
        throw LibUtils::RuntimeError(std::move(refusal));
    m_poolings.push_back(std::move(keys));
    return PoolingIndex(m_poolings.size() - 1);
}

template <typename Key>
void PoolingManager<Key>::removePooling(PoolingIndex index)
{
    const auto position = gsl::narrow<std::int32_t>(index.position);
    Expects(index.position < m_poolings.size());
    m_poolings.erase(m_poolings.begin() + position);
}

template <typename Key>
std::optional<PoolingIndex> PoolingManager<Key>::poolingOf(const Key& key) const
{
    for (std::size_t position = 0; position < m_poolings.size(); ++position) {
        const auto& pooling = m_poolings[position];
        if (std::find(pooling.begin(), pooling.end(), key) != pooling.end())
            return PoolingIndex(position);
    }
    return std::nullopt;
}

template <typename Key>
void PoolingManager<Key>::onChamberRemoved(LibLumet::Index removed)
    requires std::same_as<Key, LibLumet::Index>
{
    if (const auto holder = poolingOf(removed))
        std::erase(m_poolings[holder->position], removed);

    const auto tooSmall = std::find_if(m_poolings.begin(), m_poolings.end(),
                                       [](const Pooling& pooling) { return pooling.size() < 2; });
    if (tooSmall != m_poolings.end()) {
        const auto position = static_cast<std::size_t>(tooSmall - m_poolings.begin());
        // Slots see the pooling still in place, so that they can read what is about to go.
        poolingRemoved(PoolingIndex(position));
        m_poolings.erase(m_poolings.begin() + static_cast<std::ptrdiff_t>(position));
    }

    for (auto& pooling : m_poolings) {
        for (auto& key : pooling) {
            if (key.position > removed.position)
                --key.position;
        }
    }
}

extern template class PoolingManager<LibLumet::Index>;

} // namespace Korvan::LibLumetQt
