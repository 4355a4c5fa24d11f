/*
 * Writes one LegacyChamber onto a QDataStream in record order, with fields gated by format
 * version: the chamber position from 19, the detail block from 22, software name and validity from
 * 23, protocol key from 24 and droplet volume from 26. Text goes through putText, and counts use
 * explicit Qt integer types, so their widths do not depend on the platform's size_t.
 */
#include "support/legacychamberwriter.h"

#include "support/lmrbytes.h"

namespace Korvan::TestSupport {

void putLegacyChamber(QDataStream& s, unsigned long long version, const LegacyChamber& c)
{
    putText(s, c.chipId);
    putText(s, c.chamberId);
    putText(s, c.sampleName);
    putText(s, c.context);
    // The channel count is quint32, while the droplet, artefact and image counts below are qint64.
    s << static_cast<quint32>(c.channels.size());
    for (const auto& [id, reference] : c.channels) {
        s << id;
        putText(s, reference.sampleType);
        // An optional is written as a qint8 presence flag followed by a double that is always
        // written, 0.0 when absent; dilution follows.
        s << static_cast<qint8>(reference.stock.has_value()) << reference.stock.value_or(0.0) << reference.dilution;
    }
    s << static_cast<qint64>(c.droplets.size());
    for (const LegacyDroplet& droplet : c.droplets) {
        // Each droplet's fluorescence map is written as a quint32 count of (channel, value) pairs,
        // in ascending channel order.
        s << droplet.x << droplet.y << static_cast<quint32>(droplet.fluo.size());
        for (const auto& [channel, value] : droplet.fluo)
            s << channel << value;
    }
    s << static_cast<qint64>(c.artefacts.size());
    for (const auto& [x, y] : c.artefacts)
        s << x << y;
    s << c.chipPosition;
    if (version >= 19)
        s << c.chamberPosition;
    putText(s, c.origin);
    s << static_cast<qint64>(c.images.size());
    // Each image is written as a whole PNG straight to the stream's device, with no length prefix
    // from this code.
    for (const QImage& image : c.images)
        image.save(s.device(), "PNG");
    putText(s, c.experimentId);
    putText(s, c.softwareVersion);
    if (version >= 23)
        putText(s, c.softwareName);
    putText(s, c.serialNumber);
    putText(s, c.scannerResolution);
    putText(s, c.userName);
    putText(s, c.timestamp);
    // These two positions belong to the details block and are written in every version, unlike the
    // fields gated at 22.
    s << c.holderPosition << c.detailsChipPosition;
    if (version >= 22) {
        putText(s, c.chipType);
        putText(s, c.scannerType);
        putText(s, c.mixName);
        putText(s, c.templateName);
        s << static_cast<qint8>(c.officialTemplate);
        putText(s, c.kitName);
        putText(s, c.chipHolderId);
    }
    putText(s, c.qualityFlag);
    s << static_cast<quint32>(c.indicators.size());
    for (const auto& [name, value] : c.indicators) {
        putText(s, name);
        putText(s, value.first);
        putText(s, value.second);
    }
    if (version >= 24) {
        // From version 24 a qint8 flag says whether the protocol key follows.
        s << static_cast<qint8>(c.protocolKey.has_value());
        if (c.protocolKey)
            s << *c.protocolKey;
    }
    if (version >= 26) {
        s << static_cast<qint8>(c.dropletVolume.has_value());
        if (c.dropletVolume)
            s << *c.dropletVolume;
    }
    // Validity comes last, after the optional fields.
    if (version >= 23)
        putText(s, c.validity);
}

} // namespace Korvan::TestSupport
