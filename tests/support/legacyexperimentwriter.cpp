/*
 * Builds and writes whole legacy experiment files for the reader tests. typicalLegacyExperiment
 * fills a LegacyExperiment whose channel ids, poolings and electronic records depend on the
 * version, with per-chamber values derived from channel and chamber numbers so a test can check
 * them. putLegacyExperiment writes it field by field, gating fields by version and calling
 * putLegacyChamber for each chamber. legacyExperimentFile returns those bytes.
 */
#include "support/legacyexperimentwriter.h"

#include "support/lmrbytes.h"

#include <QImage>

namespace Korvan::TestSupport {

namespace {

void putThresholds(QDataStream& s, const LegacyThresholds& t)
{
    putText(s, QStringLiteral("PosNegThreshold"));
    s << static_cast<quint32>(t.channels.size());
    for (const qint64 channel : t.channels)
        s << channel;
    // The number of value rows and the locked flag come before the rows.
    s << static_cast<qint64>(t.values.size()) << static_cast<qint8>(t.locked);
    for (const auto& values : t.values) {
        s << static_cast<quint32>(values.size());
        // Each row is written from last to first, paired with channels[i], which needs at least as
        // many channels as values. Channels {0, 2, 4} with values {500, 600, 700} write (4, 700),
        // (2, 600) and (0, 500).
        for (std::size_t i = values.size(); i-- > 0;)
            s << t.channels[i] << values[i];
    }
}

void putPopulation(QDataStream& s, unsigned long long version, const LegacyPopulation& p)
{
    putText(s, p.name);
    s << p.color;
    s << static_cast<quint32>(p.zones.size());
    for (const qint64 zone : p.zones)
        s << zone;
    // Negative zones and their flag exist from version 17.
    if (version >= 17) {
        s << static_cast<qint8>(p.specificNegativeZones);
        s << static_cast<quint32>(p.negativeZones.size());
        for (const qint64 zone : p.negativeZones)
            s << zone;
    }
}

QImage smallImage(int shade)
{
    QImage image(4, 3, QImage::Format_Grayscale8);
    image.fill(shade);
    return image;
}

} // namespace

LegacyExperiment typicalLegacyExperiment(unsigned long long version, std::size_t chamberCount)
{
    // Channel ids are 0, 1, 2 before version 20 and 0, 2, 4 from it.
    const std::vector<qint64> ids = version < 20 ? std::vector<qint64>{0, 1, 2} : std::vector<qint64>{0, 2, 4};
    LegacyExperiment e;
    const char* const fluorophores[] = {"FAM", "HEX", "Cy5"};
    for (std::size_t k = 0; k < ids.size(); ++k) {
        LegacyChannel channel;
        channel.fluorophore = QString::fromLatin1(fluorophores[k]);
        channel.target = QStringLiteral("T%1").arg(k);
        channel.name = QStringLiteral("Channel %1").arg(k);
        e.channels[ids[k]] = channel;
        // Exposure times are 100, 200 and 300 in channel order.
        e.exposureTimes[ids[k]] = 100 * qint64(k + 1);
    }
    e.channels[ids[0]].color = QStringLiteral("#FF0000FF");
    for (std::size_t c = 0; c < chamberCount; ++c) {
        LegacyChamber chamber;
        chamber.chamberId = QStringLiteral("A%1").arg(c + 1);
        chamber.chipPosition = c;
        chamber.chamberPosition = c;
        for (const qint64 id : ids) {
            chamber.channels[id] = LegacyChannelReference{};
            // The image shade is 10 × id + c, e.g. 41 for channel 4 in the second chamber.
            chamber.images.push_back(smallImage(int(10 * id + c)));
        }
        for (qint64 d = 0; d < 3; ++d) {
            LegacyDroplet droplet{10 * d, 20 * d, {}};
            for (const qint64 id : ids)
                droplet.fluo[id] = 1000 * d + id + qint64(c);
            chamber.droplets.push_back(droplet);
        }
        e.chambers.push_back(chamber);
    }
    // Every chamber gets the same three values, and the applied zoning equals the thresholds.
    e.thresholds = LegacyThresholds{ids, std::vector<std::vector<qint64>>(chamberCount, {500, 600, 700}), true};
    e.appliedZoning = e.thresholds;
    e.populations.push_back(LegacyPopulation{QStringLiteral("positive"), QColor(0x10, 0x20, 0x30), {7}, true, {0}});
    // Chambers 0 and 1 are pooled only when both exist and the version has poolings.
    if (version >= 19 && chamberCount >= 2)
        e.poolings = {{0, 1}};
    if (version >= 23) {
        e.electronicRecords = QStringLiteral(R"({"audit_trail":[{"message":"Opened","timestamp":1700000000,"username":"ann"}]})");
        e.documentUid = QStringLiteral("record-7");
    }
    e.compensationJson = QStringLiteral(R"({"rotation":[1,0,0,0,1,0,0,0,1],"translation":[0,0,0]})");
    e.exclusionAreas.assign(chamberCount, {});
    if (chamberCount > 0)
        e.exclusionAreas[0].push_back(QPolygon({QPoint(0, 0), QPoint(10, 0), QPoint(10, 10), QPoint(0, 0)}));
    return e;
}

void putLegacyExperiment(QDataStream& s, unsigned long long version, const LegacyExperiment& e)
{
    s << static_cast<quint64>(version);
    putText(s, e.configurationYaml);
    if (version >= 18)
        putText(s, e.configurationName);

    putText(s, e.name);
    s << static_cast<quint32>(e.channels.size());
    // Channels and exposure times are written in descending id order, e.g. 4, 2, 0.
    for (auto it = e.channels.rbegin(); it != e.channels.rend(); ++it) {
        s << it->first;
        putText(s, it->second.fluorophore);
        putText(s, it->second.target);
        putText(s, it->second.color);
        if (version >= 20)
            putText(s, it->second.name);
    }
    s << e.focus;
    s << static_cast<quint32>(e.exposureTimes.size());
    for (auto it = e.exposureTimes.rbegin(); it != e.exposureTimes.rend(); ++it)
        s << it->first << it->second;
    putText(s, e.comment);
    if (version >= 23) {
        s << static_cast<qint8>(e.electronicRecords.has_value());
        if (e.electronicRecords)
            putText(s, *e.electronicRecords);
    }
    s << static_cast<qint64>(e.chambers.size());
    for (const LegacyChamber& chamber : e.chambers)
        putLegacyChamber(s, version, chamber);
    // Files before version 16 hold only the applied zoning.
    if (version >= 16)
        putThresholds(s, e.thresholds);
    putThresholds(s, e.appliedZoning);
    s << static_cast<qint64>(e.populations.size());
    for (const LegacyPopulation& population : e.populations)
        putPopulation(s, version, population);
    if (version >= 19) {
        s << static_cast<quint32>(e.poolings.size());
        for (const auto& pooling : e.poolings) {
            s << static_cast<quint32>(pooling.size());
            for (const qint64 chamber : pooling)
                s << chamber;
        }
    }
    if (version >= 21)
        s << quint32(0) << quint32(0) << quint32(0);
    if (version >= 23)
        putText(s, e.documentUid);
    // From version 24 a single zero count follows, and from 25 the text "None".
    if (version >= 24)
        s << quint32(0);
    if (version >= 25)
        putText(s, QStringLiteral("None"));

    // The compensation name exists from version 17; the JSON is written in every version.
    if (version >= 17)
        putText(s, e.compensationName);
    putText(s, e.compensationJson);
    s << static_cast<quint32>(e.exclusionAreas.size());
    for (const auto& areas : e.exclusionAreas) {
        s << static_cast<quint32>(areas.size());
        for (const QPolygon& area : areas)
            s << area;
    }
}

QByteArray legacyExperimentFile(unsigned long long version, const LegacyExperiment& experiment)
{
    // Returns the bytes that putLegacyExperiment writes into the stream streamBytes provides.
    return streamBytes([&](QDataStream& s) { putLegacyExperiment(s, version, experiment); });
}

} // namespace Korvan::TestSupport
