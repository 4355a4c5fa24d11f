#pragma once

#include "support/legacychamberwriter.h"

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QPolygon>
#include <QString>

#include <map>
#include <optional>
#include <vector>

// Test-only writer of whole experiment files as format versions 15 to 26 hold them, following the
// version table field by field with plain QDataStream operators, independent of the application's
// writer. Zonings are threshold zonings; plot sets, protocols and post-processing, when the
// version has them, are the empty forms (readers then use their defaults).
namespace Korvan::TestSupport {

struct LegacyChannel
{
    QString fluorophore;
    QString target;
    QString color = QStringLiteral("#2B4B9B");
    QString name; // from version 20
};

struct LegacyThresholds
{
    std::vector<qint64> channels;
    // One list per chamber, value k for channels[k].
    std::vector<std::vector<qint64>> values;
    bool locked = false;
};

struct LegacyPopulation
{
    QString name;
    QColor color = QColor(0x10, 0x20, 0x30);
    std::vector<qint64> zones;
    bool specificNegativeZones = false; // from version 17, with the negative zones
    std::vector<qint64> negativeZones;
};

struct LegacyExperiment
{
    QString configurationYaml = QStringLiteral("m_reference_channel: 1\n");
    QString configurationName = QStringLiteral("custom.yaml"); // from version 18
    QString name = QStringLiteral("run");
    std::map<qint64, LegacyChannel> channels;
    double focus = 1.5;
    std::map<qint64, qint64> exposureTimes;
    QString comment = QStringLiteral("comment");
    std::optional<QString> electronicRecords; // from version 23
    std::vector<LegacyChamber> chambers;
    LegacyThresholds thresholds; // from version 16
    LegacyThresholds appliedZoning;
    std::vector<LegacyPopulation> populations;
    std::vector<std::vector<qint64>> poolings; // from version 19
    QString documentUid; // from version 23
    QString compensationName = QStringLiteral("matrix.lmm"); // from version 17
    QString compensationJson;
    std::vector<std::vector<QPolygon>> exclusionAreas;
};

// Three channels 0, 1, 2 for versions before 20 and 0, 2, 4 after, with exposure times on the
// same ids, `chamberCount` chambers of three droplets and an image per channel, locked
// thresholds, one population and, where the version has them, a pooling of the first two
// chambers, electronic records and a document uid.
LegacyExperiment typicalLegacyExperiment(unsigned long long version, std::size_t chamberCount = 2);

void putLegacyExperiment(QDataStream& stream, unsigned long long version, const LegacyExperiment& experiment);
QByteArray legacyExperimentFile(unsigned long long version, const LegacyExperiment& experiment);

} // namespace Korvan::TestSupport
