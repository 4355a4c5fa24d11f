/*
 * Tests the chamber record of the experiment file format: the exact bytes of the details, droplet
 * and channel-reference sections, round trips at version 26, and reading chambers that
 * putLegacyChamber writes for versions 15 to 26. It also checks that damaged input is refused with
 * exact messages, and that a record converts to the experiment's Chamber and back. Bytes are made
 * by streamBytes with a writing callback, and read by readAllOf with a reading callback. Errors
 * are caught as RuntimeError and compared by their text.
 */
#include "liblumetqt/io/experimentfile/chamberrecord.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/runtimeerror.h"
#include "support/legacychamberwriter.h"
#include "support/lmrbytes.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt::IO;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::LumetInfos;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::readAllOf;
using Korvan::TestSupport::LegacyChamber;
using Korvan::TestSupport::putLegacyChamber;
using Korvan::TestSupport::streamBytes;

namespace {

// Fills a 2-pixel-high grey image. The width alone tells the images apart, so tests can see which
// channel each image landed on.
QImage grey(int width, int value)
{
    QImage image(width, 2, QImage::Format_Grayscale8);
    image.fill(value);
    return image;
}

// The version is passed explicitly, and it decides which fields and conversions the reader
// applies.
ChamberRecord readChamberFrom(const QByteArray& bytes, unsigned long long version)
{
    return readAllOf(bytes, [&](QDataStream& s) { return readChamber(s, version); });
}

// Sets the LMR stream format before writing. The later test writes a Chamber the same way, so the
// two byte arrays can be compared directly.
QByteArray written(const ChamberRecord& chamber)
{
    return streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writeChamber(s, chamber);
    });
}

ChamberRecord sampleChamber()
{
    // The sample covers a non-ASCII chip id, an empty context, channels with and without a
    // reference concentration, a null third image and two quality indicators.
    ChamberRecord chamber;
    chamber.chipId = L"chip-\u00E9";
    chamber.chamberId = L"B2";
    chamber.sampleName = L"sample";
    chamber.context = L"";
    // Each entry maps a channel id to sample type, optional reference concentration and dilution
    // factor, in that order, as the toChamber test confirms field by field.
    chamber.channelReferences = {{0, {0, std::nullopt, 2.0}}, {2, {2, 1500.0, 1.0}}, {4, {3, std::nullopt, 0.5}}};
    // 1 << 63 is 9223372036854775808, one above the signed 64-bit maximum, so fluorescence must be
    // kept unsigned through the round trip.
    chamber.droplets = {Droplet{-3, 40, {{0, 10}, {2, 20}, {4, std::size_t{1} << 63}}}, Droplet{7, 8, {{0, 1}, {2, 2}, {4, 3}}}};
    chamber.artefacts = {{1, 2}, {30, 40}};
    chamber.images = {grey(3, 10), grey(4, 20), QImage()};
    chamber.origin = L"archive.lmx";
    chamber.qualityFlag = L"Yellow";
    chamber.qualityIndicators = {{L"Image Sharpness", {L"Green", L"0.9"}}, {L"Droplet Count", {L"Yellow", L"12000"}}};
    chamber.details.experimentId = L"exp";
    chamber.details.softwareVersion = {2, 1, 0, 14};
    chamber.details.chipType = Korvan::LibLumet::ChipType::Vasko;
    chamber.details.scannerType = L"scanner";
    chamber.protocolKey = 5;
    chamber.dropletVolume = 0.85;
    chamber.chipPosition = 3;
    chamber.chamberPosition = 1;
    chamber.validity = 2;
    return chamber;
}

// Returns the RuntimeError text, or "(no error)" when the read succeeds, so a missing refusal
// shows up as a string mismatch.
std::string errorOf(const QByteArray& bytes, unsigned long long version = 26)
{
    try {
        readChamberFrom(bytes, version);
    } catch (const RuntimeError& error) {
        return error.what();
    }
    return "(no error)";
}

QByteArray legacyBytes(unsigned long long version, const LegacyChamber& chamber)
{
    return streamBytes([&](QDataStream& s) { putLegacyChamber(s, version, chamber); });
}

LegacyChamber legacyChamber(std::initializer_list<qint64> channels)
{
    // Channel c gets dilution 1 + c, an image of width 1 + c and fluorescence 100 + c in the first
    // droplet. This lets each test check where every value ended up after any renumbering.
    LegacyChamber chamber;
    for (const qint64 channel : channels) {
        chamber.channels[channel].dilution = 1.0 + channel;
        chamber.images.push_back(grey(1 + static_cast<int>(channel), 0));
    }
    chamber.droplets.push_back({5, 6, {}});
    for (const qint64 channel : channels)
        chamber.droplets.back().fluo[channel] = 100 + channel;
    chamber.droplets.push_back({7, 8, {{0, 1}, {1, 2}}}); // lacks channel 2: keeps its keys
    chamber.indicators[QStringLiteral("Image Sharpness")] = {QStringLiteral("Green"), QStringLiteral("0.5")};
    chamber.protocolKey = 9;
    chamber.dropletVolume = 0.7;
    return chamber;
}

} // namespace

TEST(ChamberRecord, DetailsAndDropletBytes)
{
    LumetInfos details;
    details.experimentId = L"E";
    details.softwareVersion = {1, 2, 3, 4};
    details.holderPosition = 1;
    details.chipPosition = 2;
    details.scannerType = L"S";
    const char* const detailsHex = "00000002 0045"
                                   " 0000000E 0031 002E 0032 002E 0033 002E 0034"
                                   " 00000000 00000000 00000000 00000000 00000000"
                                   " 0000000000000001 0000000000000002"
                                   " 00000006 004E 002F 0041"
                                   " 00000002 0053"
                                   " 00000008 006E 002E 0061 002E 00000008 006E 002E 0061 002E"
                                   " 00"
                                   " 00000008 006E 002E 0061 002E"
                                   " 00000000";
    // Both sides go through hexText, so a mismatch is reported as readable hex rather than raw
    // bytes.
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writeChamberDetails(s, details); })), hexText(hexBytes(detailsHex)));
    // Reading the same bytes back at version 26 must give equal details, so writer and reader
    // agree on the layout.
    EXPECT_EQ(readAllOf(hexBytes(detailsHex), [](QDataStream& s) { return readChamberDetails(s, 26); }), details);

    const std::vector<Droplet> droplets{Droplet{-1, 2, {{0, 5}, {2, 7}}}};
    const char* const dropletHex = "0000000000000001 FFFFFFFFFFFFFFFF 0000000000000002"
                                   " 00000002 0000000000000002 0000000000000007 0000000000000000 0000000000000005";
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writeDroplets(s, droplets); })), hexText(hexBytes(dropletHex)));
    // The droplet's -1 position must survive the trip through the expected bytes.
    EXPECT_EQ(readAllOf(hexBytes(dropletHex), [](QDataStream& s) { return readDroplets(s, 26); }), droplets);

    const char* const referencesHex = "00000001 0000000000000002 00000002 0050 00 0000000000000000 3FF8000000000000";
    const std::map<std::size_t, ChannelReferenceRecord> references{{2, {2, std::nullopt, 1.5}}};
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writeChannelReferences(s, references); })), hexText(hexBytes(referencesHex)));
    // The reference concentration is absent here, so this also covers the empty optional.
    EXPECT_EQ(readAllOf(hexBytes(referencesHex), [](QDataStream& s) { return readChannelReferences(s, 26); }), references);
}

TEST(ChamberRecord, RoundTripAtTheCurrentVersion)
{
    const ChamberRecord chamber = sampleChamber();
    ChamberRecord back = readChamberFrom(written(chamber), 26);
    ASSERT_EQ(back.images.size(), 3u);
    // Read-back images are converted to Grayscale8 first, so pixels are compared whatever format
    // the reader returns.
    EXPECT_EQ(back.images[0].convertToFormat(QImage::Format_Grayscale8), chamber.images[0]);
    EXPECT_EQ(back.images[1].convertToFormat(QImage::Format_Grayscale8), chamber.images[1]);
    EXPECT_TRUE(back.images[2].isNull());
    // Copying the images across after their own checks lets operator== compare every other field.
    back.images = chamber.images;
    EXPECT_EQ(back, chamber);

    // Cleared optionals, zero validity and empty collections must round trip too, not only the
    // full sample.
    ChamberRecord bare = chamber;
    bare.protocolKey.reset();
    bare.dropletVolume.reset();
    bare.details.chipType.reset();
    bare.validity = 0;
    bare.channelReferences.clear();
    bare.images.clear();
    bare.droplets.clear();
    bare.artefacts.clear();
    EXPECT_EQ(readChamberFrom(written(bare), 26), bare);
}

TEST(ChamberRecord, EveryVersionFrom15)
{
    for (unsigned long long version = 15; version <= 26; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        LegacyChamber legacy = legacyChamber({0, 1, 2});
        legacy.chipPosition = 5;
        legacy.chamberPosition = 6;
        const ChamberRecord chamber = readChamberFrom(legacyBytes(version, legacy), version);
        // Below version 20, the three channels 0, 1 and 2 are read as 0, 2 and 4. Dilution,
        // first-droplet fluorescence and images all move together with their channel.
        const bool renumbered = version < 20;
        const std::vector<std::size_t> ids = renumbered ? std::vector<std::size_t>{0, 2, 4} : std::vector<std::size_t>{0, 1, 2};
        EXPECT_EQ(chamber.channelReferences.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(chamber.channelReferences.at(ids[i]).dilutionFactor, 1.0 + static_cast<double>(i));
            EXPECT_EQ(chamber.droplets[0].fluo.at(ids[i]), 100 + i);
            EXPECT_EQ(chamber.images[i].width(), static_cast<int>(1 + i)) << "images stay on their channel";
        }
        // This holds for every version, including those below 20 where the first droplet's map in
        // the same chamber was renumbered.
        EXPECT_EQ(chamber.droplets[1].fluo, (std::map<std::size_t, std::size_t>{{0, 1}, {1, 2}})) << "each map is judged alone";
        EXPECT_EQ(chamber.chipPosition, 5u);
        // Chamber position is read from version 19 on; before that it stays 0.
        EXPECT_EQ(chamber.chamberPosition, version >= 19 ? 6u : 0u);
        EXPECT_EQ(chamber.details.softwareName, version >= 23 ? L"reader" : L"");
        // Chip type and the non-"N/A" text details below appear only from version 22.
        EXPECT_EQ(chamber.details.chipType, version >= 22 ? std::optional(Korvan::LibLumet::ChipType::Tirso) : std::nullopt);
        for (const std::wstring* text : {&chamber.details.scannerType, &chamber.details.mixName, &chamber.details.templateName,
                                         &chamber.details.kitName, &chamber.details.chipHolderId})
            EXPECT_EQ(version >= 22, *text != L"N/A");
        EXPECT_EQ(chamber.details.isOfficialTemplate, version >= 22);
        // Software version and holder position come out the same for every version.
        EXPECT_EQ(chamber.details.softwareVersion, Korvan::LibUtils::KorvanVersion(2, 1, 0, 14));
        EXPECT_EQ(chamber.details.holderPosition, 2u);
        EXPECT_EQ(chamber.validity, version >= 23 ? 1 : 0);
        EXPECT_EQ(chamber.protocolKey, version >= 24 ? std::optional<std::uint64_t>(9) : std::nullopt);
        EXPECT_EQ(chamber.dropletVolume, version >= 26 ? std::optional<double>(0.7) : std::nullopt);
        EXPECT_EQ(chamber.qualityIndicators.at(L"Image Sharpness"), (std::pair<std::wstring, std::wstring>{L"Green", L"0.5"}));
    }
    // Four channels are never renumbered; the current ids are left alone.
    const ChamberRecord four = readChamberFrom(legacyBytes(19, legacyChamber({0, 1, 2, 3})), 19);
    // Channel 3 is still present, so the four ids 0, 1, 2 and 3 were kept as they are.
    EXPECT_EQ(four.channelReferences.count(3), 1u);
}

TEST(ChamberRecord, OldValuesAndDefaults)
{
    LegacyChamber legacy = legacyChamber({0, 2, 4});
    // 4294967295 is beyond 2^31 - 1.
    legacy.chipPosition = 4294967295u;
    EXPECT_EQ(readChamberFrom(legacyBytes(18, legacy), 18).chipPosition, 0u) << "an old position beyond 2^31 - 1 reads as 0";
    legacy.scannerType = QString("");
    legacy.chipType = QStringLiteral("Pelno");
    legacy.softwareVersion = QStringLiteral("2.1");
    const ChamberRecord chamber = readChamberFrom(legacyBytes(22, legacy), 22);
    // From version 22, an empty scanner type is replaced by a fixed default.
    EXPECT_EQ(chamber.details.scannerType, L"Korim3");
    EXPECT_EQ(chamber.details.chipType, Korvan::LibLumet::ChipType::Vasko);
    EXPECT_EQ(chamber.details.softwareVersion, Korvan::LibUtils::KorvanVersion(0, 0, 0, 3)) << "an unparsable version keeps the default";
    legacy.softwareVersion = QStringLiteral("1.2.3.99999999999");
    // A component too large for the version type also leaves the default.
    EXPECT_EQ(readChamberFrom(legacyBytes(22, legacy), 22).details.softwareVersion, Korvan::LibUtils::KorvanVersion(0, 0, 0, 3));
    legacy.chipType = QStringLiteral("Tirso");
    EXPECT_EQ(readChamberFrom(legacyBytes(22, legacy), 22).details.chipType, Korvan::LibLumet::ChipType::Lumbra);
    // At version 21 the scanner type is not taken from the legacy value at all.
    EXPECT_EQ(readChamberFrom(legacyBytes(21, legacy), 21).details.scannerType, L"N/A");
    legacy.dropletVolume.reset();
    // A legacy chamber without a droplet volume reads as empty even at version 26.
    EXPECT_FALSE(readChamberFrom(legacyBytes(26, legacy), 26).dropletVolume.has_value());
}

TEST(ChamberRecord, RefusedRecords)
{
    struct Case
    {
        const char* what;
        std::function<void(LegacyChamber&)> change;
        std::string message;
    };
    // Each case spoils one field of a valid legacy chamber written at version 26 and expects the
    // exact message. The last case shows -1 read as the unsigned value 2^64 - 1 =
    // 18446744073709551615. Channel 7 is refused because the reader has 7 channels, so valid ids
    // are 0 to 6.
    const std::vector<Case> cases{
        {"unknown sample type", [](LegacyChamber& c) { c.channels[0].sampleType = QStringLiteral("u"); }, "Invalid Type string: u"},
        {"validity in lower case", [](LegacyChamber& c) { c.validity = QStringLiteral("valid"); }, "Unable to parse validity status : valid"},
        {"droplet beyond 32 bits", [](LegacyChamber& c) { c.droplets[0].x = qint64{1} << 31; },
         "The file is damaged: a droplet position 2147483648 is outside the image range."},
        {"negative artefact", [](LegacyChamber& c) { c.artefacts.push_back({-1, 0}); }, "The file is damaged: an artefact position -1 is negative."},
        {"one image missing", [](LegacyChamber& c) { c.images.pop_back(); }, "The file is damaged: a chamber holds 2 images for 3 channels."},
        {"channel beyond the reader's", [](LegacyChamber& c) { c.channels[7] = c.channels[4]; },
         "The file is damaged: the chamber channel list names the channel 7, beyond the 7 channels of the reader."},
        {"negative channel", [](LegacyChamber& c) { c.channels[-1] = c.channels[4]; },
         "The file is damaged: the chamber channel list names the channel 18446744073709551615, beyond the 7 channels of the reader."},
    };
    for (const Case& c : cases) {
        LegacyChamber legacy = legacyChamber({0, 2, 4});
        c.change(legacy);
        EXPECT_EQ(errorOf(legacyBytes(26, legacy)), c.message) << c.what;
    }
    // Zero fields followed by a droplet count of 2^60 = 1152921504606846976. Only the start of the
    // message is compared.
    const QByteArray hugeDroplets = streamBytes([](QDataStream& s) {
        for (int i = 0; i < 4; ++i)
            s << quint32{0};
        s << quint32{0} << (qint64{1} << 60);
    });
    EXPECT_EQ(errorOf(hugeDroplets).rfind("The file is damaged: the droplet count claims 1152921504606846976 entries", 0), 0u);

    // The writer keeps one entry per channel; the same id twice is put in by hand, as a damaged file
    // holds it: the second entry would silently replace the first one's set-up.
    ChamberRecord twice = sampleChamber();
    twice.channelReferences = {{0, {0, std::nullopt, 2.0}}, {2, {2, 1500.0, 1.0}}, {6, {3, std::nullopt, 0.5}}};
    QByteArray repeated = written(twice);
    // The search finds the 8-byte id 6 after a 4-byte field. Adding 4 skips that field, so only
    // the id is overwritten with 0, giving channel 0 twice.
    const int six = repeated.indexOf(hexBytes("00000003 0000000000000006"));
    ASSERT_GT(six, 0);
    repeated.replace(six + 4, 8, hexBytes("0000000000000000"));
    EXPECT_EQ(errorOf(repeated), "The file is damaged: the chamber channel list names the channel 0 twice.");

    const QByteArray full = written(sampleChamber());
    // Every proper prefix of a valid record, from empty to one byte short, must fail with the
    // damaged-file prefix rather than another exception or a partial record.
    for (int cut = 0; cut < full.size(); ++cut)
        EXPECT_EQ(errorOf(full.left(cut)).rfind("The file is damaged: ", 0), 0u) << "cut at " << cut << " of " << full.size();
}

TEST(ChamberRecord, ToTheExperimentsChamberAndBack)
{
    const ChamberRecord record = sampleChamber();
    ChamberRecord moved = record;
    // The channel list is given unsorted. The label joins chip id and chamber id with "-", chip
    // position becomes displayPosition and chamber position becomes displaySubPosition.
    const Korvan::LibLumetQt::Data::Chamber chamber = toChamber(std::move(moved), {4, 0, 2});
    EXPECT_EQ(chamber.label(), L"chip-\u00E9-B2");
    EXPECT_EQ(chamber.sampleName, L"sample");
    EXPECT_EQ(chamber.droplets(), record.droplets);
    EXPECT_EQ(chamber.artifacts(), record.artefacts);
    ASSERT_EQ(chamber.channelData.size(), 3u);
    EXPECT_EQ(chamber.channelData.at(2).referenceConcentration, std::optional<double>(1500.0));
    EXPECT_EQ(chamber.channelData.at(4).sampleType, 3);
    EXPECT_EQ(chamber.channelData.at(0).dilutionFactor, 2.0);
    EXPECT_EQ(chamber.image(0), record.images[0]);
    // Images are assigned in ascending channel order, not in the order of the list: channel 0 gets
    // image 0, channel 2 gets image 1, and channel 4 gets the null one.
    EXPECT_EQ(chamber.image(2), record.images[1]) << "the k-th image goes to the k-th channel";
    EXPECT_TRUE(chamber.image(4).isNull());
    EXPECT_EQ(chamber.sourceFile(), L"archive.lmx");
    EXPECT_EQ(chamber.quality().flag, L"Yellow");
    EXPECT_EQ(chamber.quality().indicators, record.qualityIndicators);
    EXPECT_EQ(chamber.infos, record.details);
    EXPECT_EQ(chamber.protocolKey, std::optional(Korvan::LibLumetQt::Data::ProtocolKey(5)));
    EXPECT_EQ(chamber.dropletVolume(), std::optional<double>(0.85));
    EXPECT_EQ(chamber.displayPosition, 3u);
    EXPECT_EQ(chamber.displaySubPosition, 1u);
    EXPECT_EQ(chamber.validity, 2);

    // Written straight from the chamber, the record has the same bytes.
    const QByteArray bytes = streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writeChamber(s, chamber);
    });
    EXPECT_EQ(hexText(bytes), hexText(written(record)));
    // readChamber with a channel list returns a Chamber directly, and it must equal the one
    // converted from the record.
    const auto back = readAllOf(bytes, [](QDataStream& s) { return readChamber(s, 26, {0, 2, 4}); });
    EXPECT_EQ(back.label(), chamber.label());
    EXPECT_EQ(back.droplets(), chamber.droplets());
    EXPECT_EQ(back.channelData, chamber.channelData);
    EXPECT_EQ(back.validity, 2);
}

TEST(ChamberRecord, ChannelsMustBeCoherent)
{
    // Calls toChamber with a record and the experiment's channel list and returns any RuntimeError
    // text.
    const auto conversionError = [](ChamberRecord record, const std::vector<std::uint64_t>& channels) {
        return Korvan::TestSupport::runtimeErrorOf([&] { toChamber(std::move(record), channels); });
    };
    ChamberRecord imageMissing = sampleChamber();
    imageMissing.images.pop_back();
    EXPECT_EQ(conversionError(imageMissing, {0, 2, 4}), "The file is damaged: a chamber holds 2 images for 3 channels.");
    // The record is on 0, 2 and 4 but the experiment has only 0 and 2, so it is refused. The
    // message spells the chip id in UTF-8 and lists both sets.
    EXPECT_EQ(conversionError(sampleChamber(), {0, 2}),
              "The file is damaged: chamber chip-\xC3\xA9-B2 is on channels 0, 2, 4 where the experiment has 0, 2.");
    ChamberRecord noChannels = sampleChamber();
    noChannels.channelReferences.clear();
    noChannels.images.clear();
    // An empty channel set is printed as "none".
    EXPECT_EQ(conversionError(noChannels, {0}), "The file is damaged: chamber chip-\xC3\xA9-B2 is on channels none where the experiment has 0.");

    // An old file on channels 0, 1, 2 fits an experiment whose channels were renumbered alike.
    const auto old = readAllOf(legacyBytes(19, legacyChamber({0, 1, 2})), [](QDataStream& s) { return readChamber(s, 19, {0, 2, 4}); });
    EXPECT_EQ(old.image(4).width(), 3);

    // A channel without an image keeps its place with a null image; an image without a channel is
    // refused before anything is written.
    using Korvan::LibLumetQt::Data::Chamber;
    // Two channels but only one image: it goes to channel 0, and channel 2 reads back with a null
    // image.
    Chamber partial(L"c", L"A", L"s", L"", {}, {{0, {}}, {2, {}}}, {}, {grey(2, 1)}, L"", {}, {}, std::nullopt, std::nullopt);
    const QByteArray bytes = streamBytes([&](QDataStream& s) { writeChamber(s, partial); });
    const auto back = readAllOf(bytes, [](QDataStream& s) { return readChamber(s, 26, {0, 2}); });
    EXPECT_EQ(back.image(0).width(), 2);
    EXPECT_TRUE(back.image(2).isNull());
    // Without channel 0 the image has no settings. writeChamber throws, and the byte array stays
    // empty, so the check runs before any byte is written.
    partial.channelData.erase(0);
    QByteArray refused;
    QDataStream out(&refused, QIODevice::WriteOnly);
    try {
        writeChamber(out, partial);
        ADD_FAILURE() << "an image without its channel is written";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Unable to save chamber c-A: it has an image of channel 0 but no settings for that channel.");
    }
    EXPECT_TRUE(refused.isEmpty());
}
