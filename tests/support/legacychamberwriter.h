#pragma once

#include <QDataStream>
#include <QImage>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Test-only writer of chamber records as files of format versions 15 to 26 hold them, following the
// version table field by field with plain QDataStream operators, independent of the application's
// writer. No old files exist, so tests build them with this.
namespace Korvan::TestSupport {

struct LegacyChannelReference
{
    QString sampleType = QStringLiteral("U");
    std::optional<double> stock;
    double dilution = 1.0;
};

struct LegacyDroplet
{
    qint64 x = 0;
    qint64 y = 0;
    std::map<qint64, qint64> fluo;
};

struct LegacyChamber
{
    QString chipId = QStringLiteral("chip");
    QString chamberId = QStringLiteral("A1");
    QString sampleName = QStringLiteral("sample");
    QString context = QStringLiteral("context");
    std::map<qint64, LegacyChannelReference> channels;
    std::vector<LegacyDroplet> droplets;
    std::vector<std::pair<qint64, qint64>> artefacts;
    quint64 chipPosition = 0;
    quint64 chamberPosition = 0; // from version 19
    QString origin = QStringLiteral("origin");
    std::vector<QImage> images;
    // Details.
    QString experimentId = QStringLiteral("exp");
    QString softwareVersion = QStringLiteral("2.1.0.14");
    QString softwareName = QStringLiteral("reader"); // from version 23
    QString serialNumber = QStringLiteral("SN1");
    QString scannerResolution = QStringLiteral("4um");
    QString userName = QStringLiteral("user");
    QString timestamp = QStringLiteral("2024-01-02");
    qint64 holderPosition = 2;
    qint64 detailsChipPosition = 3;
    QString chipType = QStringLiteral("tirso"); // this one and the six below from version 22
    QString scannerType = QStringLiteral("scanner");
    QString mixName = QStringLiteral("mix");
    QString templateName = QStringLiteral("template");
    bool officialTemplate = true;
    QString kitName = QStringLiteral("kit");
    QString chipHolderId = QStringLiteral("holder");
    // Quality.
    QString qualityFlag = QStringLiteral("Green");
    std::map<QString, std::pair<QString, QString>> indicators;
    std::optional<quint64> protocolKey; // from version 24
    std::optional<double> dropletVolume; // from version 26
    QString validity = QStringLiteral("Valid"); // from version 23
};

void putLegacyChamber(QDataStream& stream, unsigned long long version, const LegacyChamber& chamber);

} // namespace Korvan::TestSupport
