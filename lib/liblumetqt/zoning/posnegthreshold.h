#pragma once

#include "liblumetqt/model/droplet.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/dropletzonelist.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/zoning/zoneshape.h"

#include <QString>

#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <vector>

namespace Korvan::LibLumetQt::Zoning {

// Classifies droplets by one positive/negative decision per channel: a droplet is positive in a
// channel when its fluorescence is at least the chamber's threshold. The decisions over the n
// channels (ascending ids, lowest id = bit 0) form the zone index, so there are always 2^n zones.
//
// Copies start with a signal of their own and no connection; moves carry the signal and its
// connections; assignment keeps the target's signal. Emission is synchronous in the changing thread.
class PosNegThreshold
{
public:
    using ChangedSignal = boost::signals2::signal<void()>;

    // Channels 0, 1 and 2, no chamber, values locked together.
    PosNegThreshold();
    PosNegThreshold(const std::vector<std::size_t>& channels, std::size_t chamberCount, bool valuesLockedTogether);
    PosNegThreshold(const PosNegThreshold& other);
    PosNegThreshold(PosNegThreshold&& other) noexcept;
    // Emits only when the values differ.
    PosNegThreshold& operator=(const PosNegThreshold& other);
    PosNegThreshold& operator=(PosNegThreshold&& other);
    ~PosNegThreshold();

    std::vector<std::size_t> channels() const;
    std::size_t chamberCount() const { return m_chamberCount; }
    std::size_t zoneCount() const;
    std::vector<std::size_t> zoneIds() const;
    // Letters B T G Y R IR P by channel id ("Ch", the id and "=" beyond them), "1" positive, "0"
    // negative, joined with "-".
    QString zoneName(std::size_t zone) const;

    bool contains(std::size_t zone, LibLumet::Index chamber, const LibLumet::Droplet& droplet) const;
    // The one zone that contains the droplet, found with one pass over the channels. Throws
    // std::out_of_range when the droplet lacks one of the zoning's channels.
    std::size_t zoneOf(LibLumet::Index chamber, const LibLumet::Droplet& droplet) const;
    // zoneOf for every droplet of a chamber held by channel, written as the one entry of each
    // droplet's list. Contract: one list per droplet, droplets that all carry the same channels
    // (not ragged). Throws what zoneOf throws for the first droplet, before writing anything.
    void zonesOf(LibLumet::Index chamber, const LibLumet::DropletColumns& droplets, std::span<LibLumet::DropletZoneList> zones) const;

    std::map<std::size_t, std::size_t> thresholds(LibLumet::Index chamber) const;
    void setThreshold(std::size_t channel, LibLumet::Index chamber, std::size_t threshold);
    void setThresholdForAllChambers(std::size_t channel, std::size_t threshold);

    bool areValuesLockedTogether() const { return m_valuesLockedTogether; }
    void setValuesLockedTogether(bool locked);

    void addChambers(std::size_t count);
    void removeChamber(LibLumet::Index chamber);

    // Per channel [threshold, top] when positive in the zone, [0, threshold] when negative.
    ZoneShapePtr zoneBox(std::size_t zone, LibLumet::Index chamber) const;

    boost::signals2::connection connectChanged(const std::function<void()>& slot);

    // The values-locked-together flag takes no part.
    friend bool operator==(const PosNegThreshold& a, const PosNegThreshold& b);

private:
    void emitChanged() const;
    bool sameValues(const PosNegThreshold& other) const;

    std::size_t m_chamberCount = 0;
    bool m_valuesLockedTogether = true;
    std::map<std::size_t, std::vector<std::size_t>> m_thresholds;
    // Behind a pointer so that a moved-from zoning stays usable: it simply has no signal until
    // someone connects again.
    std::unique_ptr<ChangedSignal> m_changed;
};

} // namespace Korvan::LibLumetQt::Zoning
