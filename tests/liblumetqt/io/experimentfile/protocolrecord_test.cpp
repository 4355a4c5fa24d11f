/*
 * Tests the protocol map section. The tests cover the exact bytes of a small map and round trips
 * of protocols with partition, thermocycling and release programs. Versions before 24 read
 * nothing. Refused input includes bad partition-type texts, malformed or over-deep program XML,
 * huge counts and truncation, and writing an empty amplification program must fail. readMapFrom
 * also expects the stream to be fully consumed, so bytes left unread fail the test. errorOf turns
 * a RuntimeError into its wide message, or "(no error)" when the read succeeds.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/protocolrecord.h"

#include "libutils/runtimeerror.h"
#include "libzavcore/partitionprogram.h"
#include "libzavcore/thermocycling.h"
#include "support/lmrbytes.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt::IO;
using namespace Korvan::LibZavCore;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::putText;
using Korvan::TestSupport::streamBytes;
using Korvan::TestSupport::textHex;

namespace {

QByteArray writtenMap(const ProtocolMap& protocols)
{
    return streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writeProtocolMap(s, protocols);
    });
}

ProtocolMap readMapFrom(const QByteArray& bytes, unsigned long long version = 26)
{
    QDataStream stream(bytes);
    setLmrStreamFormat(stream);
    ProtocolMap protocols = readProtocolMap(stream, version);
    // Fails the test when bytes are left after the map, so a reader that stops early is caught.
    EXPECT_TRUE(stream.atEnd());
    return protocols;
}

std::wstring errorOf(const QByteArray& bytes)
{
    try {
        readMapFrom(bytes);
    } catch (const RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

// A program as it comes back from its own text, so that comparisons see no normalisation.
ThermalStepList amplification()
{
    ThermalStepList program;
    program.elements.emplace_back(ThermalStep{95, 120, 2.5});
    ThermalStepList loop;
    loop.iterations = 40;
    loop.elements.emplace_back(ThermalStep{94, 30, 2.5});
    loop.elements.emplace_back(ThermalStep{58, 30, 1.5});
    program.elements.emplace_back(loop);
    ThermalStepList back;
    // Writes the program to text and reads it back so the expected value has the form the reader
    // produces.
    EXPECT_TRUE(readThermocyclingProgram(back, *writeThermocyclingProgram(program)).has_value());
    return back;
}

PartitionProgram partition(const std::string& xml)
{
    PartitionProgram program;
    // A parse failure fails the test; the program returned is then whatever readPartitionProgram
    // left in it.
    EXPECT_TRUE(readPartitionProgram(program, xml).has_value());
    return program;
}

// Test-only writer of one map entry with a raw partition type text and name.
QByteArray entryWithType(const QString& type)
{
    return streamBytes([&](QDataStream& s) {
        // Every field around the type text is zero, so only the type text differs between the
        // cases that use this entry.
        s << quint32{1} << qint64{1} << qint8{0} << qint8{0} << qint8{0};
        putText(s, type);
        s << qint8{0};
        putText(s, QString(""));
    });
}

} // namespace

TEST(ProtocolRecord, MapBytes)
{
    ProtocolMap protocols;
    protocols[7] = Protocol::create();
    protocols[7]->setPartitionType(PartitionType::AdditionCycles);
    protocols[7]->setName(L"N");
    // No partition type is set, yet the expected bytes carry "LowAltitudes", the type such a
    // protocol is written with.
    protocols[-1] = Protocol::create();
    protocols[-1]->setTag(L"t");
    const std::string expected = "00000002"
                                 " 0000000000000007 00 00 00 " + textHex(u"AdditionCycles") + " 00 00000002 004E"
                                 " FFFFFFFFFFFFFFFF 00 00 00 " + textHex(u"LowAltitudes") + " 01 00000002 0074 00000000";
    EXPECT_EQ(hexText(writtenMap(protocols)), hexText(hexBytes(expected)));
    const ProtocolMap back = readMapFrom(hexBytes(expected));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back.at(7)->partitionType(), PartitionType::AdditionCycles);
    EXPECT_EQ(back.at(7)->optionalName(), std::optional<std::wstring>(L"N"));
    EXPECT_FALSE(back.at(7)->tag().has_value());
    EXPECT_EQ(back.at(-1)->tag(), std::optional<std::wstring>(L"t"));
    EXPECT_EQ(back.at(-1)->optionalName(), std::optional<std::wstring>(L"")) << "a protocol without a name comes back with an empty one";
}

TEST(ProtocolRecord, ProgramsRoundTripAndUnstoredPartsAreDropped)
{
    ProtocolMap protocols;
    auto& full = protocols[3] = Protocol::create();
    full->setPartitionProgram(partition("<Partition><Pressure unit=\"bar\">1.5</Pressure></Partition>"));
    full->setThermocyclingProgram(amplification());
    full->setReleaseProgram(partition("<Release><Step>\xC3\xA9</Step></Release>"));
    full->setPartitionType(PartitionType::Over500mAltitudes);
    full->setName(L"Prot\u00E9ine");
    full->setMixType(L"mix");
    auto& thermocyclingOnly = protocols[4] = Protocol::create();
    thermocyclingOnly->setThermocyclingProgram(amplification());

    const ProtocolMap back = readMapFrom(writtenMap(protocols));
    ASSERT_EQ(back.size(), 2u);
    // The mix type is not stored, so the read-back equals the protocol with its mix type cleared.
    Protocol expected = *full;
    expected.setMixType(std::nullopt);
    EXPECT_EQ(*back.at(3), expected);
    // A protocol with only an amplification program comes back with no partition or release
    // program.
    EXPECT_FALSE(back.at(4)->partitionProgram().has_value());
    EXPECT_FALSE(back.at(4)->releaseProgram().has_value());
    EXPECT_EQ(back.at(4)->thermocyclingProgram(), amplification());
}

TEST(ProtocolRecord, VersionsBefore24HaveNoSection)
{
    const QByteArray bytes = writtenMap({});
    // Versions 15 to 23 have no protocol section, so nothing is read and the position stays at 0.
    for (unsigned long long version = 15; version < 24; ++version) {
        QDataStream stream(bytes);
        EXPECT_TRUE(readProtocolMap(stream, version).empty());
        EXPECT_EQ(stream.device()->pos(), 0) << "nothing is read at version " << version;
    }
    for (unsigned long long version = 24; version <= 26; ++version)
        EXPECT_TRUE(readMapFrom(bytes, version).empty());
}

TEST(ProtocolRecord, RefusedContent)
{
    // Partition types match exactly: lower case and a missing final letter are both refused.
    EXPECT_EQ(errorOf(entryWithType(QStringLiteral("additioncycles"))), L"Failed to import the partition type additioncycles");
    EXPECT_EQ(errorOf(entryWithType(QStringLiteral("AdditionCycle"))), L"Failed to import the partition type AdditionCycle");

    const QByteArray badProgram = streamBytes([](QDataStream& s) {
        // The amplification program text is cut short, so parsing fails and the error carries the
        // library's message.
        s << quint32{1} << qint64{1} << qint8{0} << qint8{1};
        putText(s, QStringLiteral("<ThermoCycle><StepsList>"));
    });
    EXPECT_EQ(errorOf(badProgram).rfind(L"Failed to import the amplification program: LibZavCore error:", 0), 0u);
    // Nested deep enough to overflow the XML parser's stack: refused before it runs.
    const QByteArray deepProgram = streamBytes([](QDataStream& s) {
        s << quint32{1} << qint64{1} << qint8{0} << qint8{1};
        // 30000 levels of nesting against a limit of 64.
        putText(s, QStringLiteral("<ThermoCycle>") + QStringLiteral("<a>").repeated(30000) + QStringLiteral("</a>").repeated(30000) +
                       QStringLiteral("</ThermoCycle>"));
    });
    EXPECT_NE(errorOf(deepProgram).find(L"message: Invalid XML format: the document nests deeper than 64 levels"), std::wstring::npos);
    const QByteArray badPartition = streamBytes([](QDataStream& s) {
        s << quint32{1} << qint64{1} << qint8{1};
        putText(s, QStringLiteral("<Partition>"));
    });
    EXPECT_EQ(errorOf(badPartition).rfind(L"Failed to import the partition/release program: ", 0), 0u);

    ProtocolMap unwritable;
    unwritable[1] = Protocol::create();
    // An empty amplification program cannot be exported, so writtenMap must throw.
    unwritable[1]->setThermocyclingProgram(ThermalStepList{});
    try {
        writtenMap(unwritable);
        ADD_FAILURE() << "an empty amplification program cannot be saved";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message().rfind(L"Failed to export the amplification program: ", 0), 0u);
        EXPECT_NE(error.message().find(L"None amplification step defined"), std::wstring::npos);
    }

    // A huge protocol count followed by one byte must be refused with the count message.
    EXPECT_EQ(errorOf(hexBytes("FFFFFFFF 00")).rfind(L"The file is damaged: the protocol count claims", 0), 0u);
    ProtocolMap one;
    one[1] = Protocol::create();
    one[1]->setThermocyclingProgram(amplification());
    const QByteArray full = writtenMap(one);
    // Only some error is required for each prefix, since a cut inside program text can fail in the
    // XML parser instead of as damage.
    for (int cut = 0; cut < full.size(); ++cut)
        EXPECT_NE(errorOf(full.left(cut)), L"(no error)") << "cut at " << cut;
}
