/*
 * Tests the post-processor record. For each fixture, writing must give the fixture's hex and
 * reading that hex must give the configuration back. Versions before 25 read nothing and give
 * None. readPostProcessorInto installs a read set-up as both the applied and the temporary
 * post-processor, and leaves the manager alone on None or an older version. Unknown kinds,
 * mismatched reference counts, bad linkage channels, negative or huge counts and truncation must
 * throw "The file is damaged: " errors. A linkage on 64 channels must throw gsl::narrowing_error
 * before writing anything.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/postprocessorrecord.h"

#include "libutils/runtimeerror.h"
#include "support/lmrbytes.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::IO;
using namespace Korvan::LibLumetQt::PostProcessors;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::readAllOf;
using Korvan::TestSupport::runtimeErrorOf;
using Korvan::TestSupport::streamBytes;
using Korvan::TestSupport::textHex;

namespace {

// Linkage channels are checked against this list, so 0, 2 and 4 are accepted and 1 is refused.
const std::vector<std::uint64_t> channels{0, 2, 4};

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
// What the writer emits for red and blue, spliced into the fixture hex; BytesOfEveryKind checks
// they match.
const std::string redHex = " 01 FFFF FFFF 0000 0000 0000";
const std::string blueHex = " 01 FFFF 0000 0000 FFFF 0000";

QByteArray written(const PostProcessor& configuration)
{
    return streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writePostProcessor(s, configuration);
    });
}

PostProcessor readFrom(const QByteArray& bytes, unsigned long long version = 26)
{
    return readAllOf(bytes, [&](QDataStream& s) { return readPostProcessor(s, version, channels); });
}

std::string errorOf(const QByteArray& bytes)
{
    return runtimeErrorOf([&] { readFrom(bytes); });
}

// Builds a Target from its data, colour and population index, in the order Target's aggregate
// initialisation takes them.
template <typename AdditionalData>
Target<AdditionalData> target(std::size_t population, QColor color, AdditionalData data)
{
    return Target<AdditionalData>{std::move(data), color, Population::Index(population)};
}

// Only the first target has a copy number, so the read-back can show that an absent one stays
// absent.
Cnv twoCnvTargets()
{
    Cnv cnv;
    cnv.use_same_reference = true;
    cnv.targets.push_back(target(1, red, CnvAdditionalData{Population::Index(0), 2.0}));
    cnv.targets.push_back(target(2, blue, CnvAdditionalData{Population::Index(0), std::nullopt}));
    return cnv;
}

struct Fixture
{
    const char* what;
    PostProcessor configuration;
    std::string hex;
};

// Each fixture pairs a configuration with its exact bytes. Each record begins with textHex of its
// kind name, which the reader matches exactly, as RefusedRecords shows.
std::vector<Fixture> fixtures()
{
    Maf maf;
    maf.targets.push_back(target(1, red, MafAdditionalData{Population::Index(0)}));
    Gex gex;
    gex.targets.push_back(target(1, red, GexAdditionalData{{Population::Index(0), Population::Index(3)}}));
    gex.targets.push_back(target(2, blue, GexAdditionalData{}));
    return {
        {"none", None{}, textHex(u"None")},
        {"CNV, a copy number on the first target only", twoCnvTargets(),
         textHex(u"Cnv") + " 0000000000000002"
             + " 0000000000000001" + redHex + " 0000000000000000 01 4000000000000000"
             + " 0000000000000002" + blueHex + " 0000000000000000 00"
             + " 01"},
        {"MAF", maf, textHex(u"Maf") + " 0000000000000001 0000000000000001" + redHex + " 0000000000000000 00"},
        {"GEX, the second target without reference", gex,
         textHex(u"Gex") + " 0000000000000002"
             + " 0000000000000001" + redHex + " 0000000000000002 00000002 0000000000000000 0000000000000003"
             + " 0000000000000002" + blueHex + " 0000000000000000 00000000"
             + " 00"},
        {"linkage on three channels", LinkageAnalysis{{0, 4, 2}},
         textHex(u"LinkageAnalysis") + " 0000000000000007 00000003 0000000000000000 0000000000000004 0000000000000002"},
        {"linkage without channels", LinkageAnalysis{}, textHex(u"LinkageAnalysis") + " 0000000000000000 00000000"},
    };
}

} // namespace

TEST(PostProcessorRecord, BytesOfEveryKind)
{
    for (const Fixture& f : fixtures()) {
        EXPECT_EQ(hexText(written(f.configuration)), hexText(hexBytes(f.hex))) << f.what;
        EXPECT_EQ(readFrom(hexBytes(f.hex)), f.configuration) << f.what;
    }
    // cnRef() gives 1.0 for a target whose cn_ref is absent, while cn_ref itself stays empty.
    const Cnv back = std::get<Cnv>(readFrom(written(twoCnvTargets())));
    EXPECT_TRUE(back.use_same_reference);
    EXPECT_EQ(back.targets[0].cn_ref, std::optional<double>(2.0));
    EXPECT_FALSE(back.targets[1].cn_ref.has_value()) << "an absent copy number stays absent";
    EXPECT_EQ(back.targets[1].cnRef(), 1.0);
}

TEST(PostProcessorRecord, VersionsAndInstallation)
{
    const QByteArray cnv = written(twoCnvTargets());
    // Versions 15 to 24 have no record, so even valid CNV bytes are left unread.
    for (unsigned long long version = 15; version < 25; ++version) {
        QDataStream stream(cnv);
        EXPECT_EQ(readPostProcessor(stream, version, channels), PostProcessor(None{})) << "version " << version;
        EXPECT_EQ(stream.device()->pos(), 0) << "nothing is read at version " << version;
    }
    for (unsigned long long version = 25; version <= 26; ++version)
        EXPECT_EQ(readFrom(cnv, version), PostProcessor(twoCnvTargets())) << "version " << version;

    PostProcessorManager manager;
    readAllOf(cnv, [&](QDataStream& s) {
        readPostProcessorInto(s, 26, channels, manager);
        return 0;
    });
    // Installing sets the applied and the temporary post-processor to the same configuration.
    EXPECT_EQ(manager.appliedPostProcessor(), PostProcessor(twoCnvTargets()));
    EXPECT_EQ(manager.temporaryPostProcessor(), PostProcessor(twoCnvTargets()));

    // A record of "None", or no record at all, leaves what the manager holds.
    const QByteArray none = written(None{});
    readAllOf(none, [&](QDataStream& s) {
        readPostProcessorInto(s, 26, channels, manager);
        return 0;
    });
    QDataStream old(cnv);
    // Version 24 reads nothing, so the manager keeps the CNV set-up, as the next line checks.
    readPostProcessorInto(old, 24, channels, manager);
    EXPECT_EQ(manager.appliedPostProcessor(), PostProcessor(twoCnvTargets()));

    // Writing the applied set-up gives the same bytes as writePostProcessor on that configuration.
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writeAppliedPostProcessor(s, manager); })), hexText(cnv));
}

TEST(PostProcessorRecord, RefusedRecords)
{
    // An unknown kind cannot be skipped: its configuration has no known length.
    const std::vector<std::pair<std::u16string, std::string>> unknownKinds{
        {u"cnv", "cnv"}, {u"CNV", "CNV"}, {u"Cnv ", "Cnv "}, {u"Linkage", "Linkage"}, {u"", ""}};
    for (const auto& [kind, text] : unknownKinds)
        EXPECT_EQ(errorOf(hexBytes(textHex(kind) + " 0000000000000000")), "The file is damaged: the post-processing kind \"" + text + "\" is unknown.");
    // The target declares 2 references but only one follows, which must be refused rather than
    // read past.
    EXPECT_EQ(errorOf(hexBytes(textHex(u"Gex") + " 0000000000000001 0000000000000001" + redHex
                               + " 0000000000000002 00000001 0000000000000000 00")),
              "The file is damaged: a GEX target declares 2 references but lists 1.");
    EXPECT_EQ(errorOf(hexBytes(textHex(u"LinkageAnalysis") + " 0000000000000003 00000002 0000000000000000 0000000000000001")),
              "The file is damaged: the linkage analysis names channel 1, which the experiment does not have.");
    // Each channel is one bit of the linkage's zones, so a channel listed twice is damage too.
    EXPECT_EQ(errorOf(hexBytes(textHex(u"LinkageAnalysis") + " 0000000000000007 00000003 0000000000000000 0000000000000004 0000000000000000")),
              "The file is damaged: the linkage analysis names the channel 0 twice.");
    // A negative row count is reported with its signed value.
    EXPECT_EQ(errorOf(hexBytes(textHex(u"Maf") + " FFFFFFFFFFFFFFFF")),
              "The file is damaged: the post-processing row count has a negative count -1.");
    // A row count far beyond the remaining bytes is refused by its size.
    EXPECT_EQ(errorOf(hexBytes(textHex(u"Cnv") + " 0000000100000000 00")).rfind("The file is damaged: the post-processing row count claims", 0), 0u);

    // Population indexes are kept as read: an applied set-up may name a population removed since.
    Maf stale;
    // Population indexes 40 and 41 exist in no manager here, yet they read back unchanged.
    stale.targets.push_back(target(40, red, MafAdditionalData{Population::Index(41)}));
    EXPECT_EQ(readFrom(written(stale)), PostProcessor(stale));

    // Every proper prefix of every fixture must fail as damage.
    for (const Fixture& f : fixtures()) {
        const QByteArray full = hexBytes(f.hex);
        for (int cut = 0; cut < full.size(); ++cut)
            EXPECT_EQ(errorOf(full.left(cut)).rfind("The file is damaged: ", 0), 0u) << f.what << ", cut at " << cut;
    }
}

TEST(PostProcessorRecord, LinkageTooWideToCountWritesNothing)
{
    LinkageAnalysis wide;
    for (std::uint64_t channel = 0; channel < 64; ++channel)
        wide.channels.push_back(channel);
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // 64 channels do not fit the count, and the empty buffer shows the check runs before any byte
    // is written.
    EXPECT_THROW(writePostProcessor(stream, wide), gsl::narrowing_error);
    EXPECT_TRUE(bytes.isEmpty());
}
