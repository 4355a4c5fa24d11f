/*
 * Checks the experiment file's byte encoding: the exact big-endian bytes each write helper
 * produces, the values each read helper recovers, and the damage messages readers raise for cut or
 * inconsistent input. It also checks legacy channel renumbering and PNG chamber images stored back
 * to back. Writes run on a stream prepared by setLmrStreamFormat, reads go through the test
 * support's readAllOf, and damageMessage turns a thrown RuntimeError into its message so that
 * expected texts can be listed as data.
 */
#include "liblumetqt/io/experimentfile/legacychannels.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/pngimagerecord.h"

#include "libutils/runtimeerror.h"
#include "support/lmrbytes.h"
#include "support/zavdatabuilder.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Korvan::LibLumetQt::IO;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::readAllOf;
using Korvan::TestSupport::streamBytes;

namespace {

std::wstring damageMessage(const QByteArray& bytes, const std::function<void(QDataStream&)>& read)
{
    // Returns the RuntimeError text, or "(no error)" when the read finishes; other exception types
    // are not caught here.
    try {
        readAllOf(bytes, [&](QDataStream& s) {
            read(s);
            return 0;
        });
    } catch (const RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

} // namespace

TEST(LmrEncoding, WritesTheDocumentedBytes)
{
    struct Case
    {
        const char* what;
        std::function<void(QDataStream&)> write;
        const char* hex;
    };
    // Keys 0, 2 and 4 hold 10, 20 and 30; the expected bytes list them from 4 down to 0 after a
    // four-byte count.
    std::map<std::size_t, std::size_t> exposures{{0, 10}, {2, 20}, {4, 30}};
    // Text is a byte count followed by UTF-16 units, so a character beyond the basic plane takes a
    // surrogate pair and four bytes. Colours are a spec byte then five 16-bit words, each 8-bit
    // channel repeated into 16 bits, so 128 becomes 8080.
    const std::vector<Case> cases{
        {"qint64", [](QDataStream& s) { writeInt64(s, -2); }, "FFFFFFFF FFFFFFFE"},
        {"unsigned 2^63 bit for bit", [](QDataStream& s) { writeUInt64Bits(s, std::uint64_t{1} << 63); }, "80000000 00000000"},
        {"bool", [](QDataStream& s) { writeBool(s, true), writeBool(s, false); }, "01 00"},
        {"double", [](QDataStream& s) { writeDouble(s, 1.5); }, "3FF80000 00000000"},
        {"text", [](QDataStream& s) { writeWideText(s, L"Ab"); }, "00000004 0041 0062"},
        {"text beyond the basic plane", [](QDataStream& s) { writeWideText(s, L"\U0001F600"); }, "00000004 D83D DE00"},
        {"empty text is not null", [](QDataStream& s) { writeWideText(s, L""); }, "00000000"},
        {"utf-8 text", [](QDataStream& s) { writeUtf8Text(s, "\xC3\xA9"); }, "00000002 00E9"},
        {"rgb colour", [](QDataStream& s) { writeColor(s, QColor(255, 0, 128)); }, "01 FFFF FFFF 0000 8080 0000"},
        {"invalid colour", [](QDataStream& s) { writeColor(s, QColor()); }, "00 FFFF 0000 0000 0000 0000"},
        {"polygon of reals", [](QDataStream& s) { writeRealPolygon(s, QPolygonF({QPointF(1, 2)})); },
         "00000001 3FF00000 00000000 40000000 00000000"},
        {"polygon", [](QDataStream& s) { writePolygon(s, QPolygon({QPoint(-1, 3)})); }, "00000001 FFFFFFFF 00000003"},
        {"map from the largest key down",
         [&](QDataStream& s) {
             // Key and value are each eight bytes, so each entry shows as four 32-bit groups in
             // the expected hex.
             writeMapDescending(s, exposures, [](QDataStream& o, std::size_t k, std::size_t v) { writeUInt64Bits(o, k), writeUInt64Bits(o, v); });
         },
         "00000003 00000000 00000004 00000000 0000001E 00000000 00000002 00000000 00000014 00000000 00000000 00000000 0000000A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) {
                      // The format is set before writing; every expected sequence here is
                      // big-endian.
                      setLmrStreamFormat(s);
                      c.write(s);
                  })),
                  hexText(hexBytes(c.hex)))
            << c.what;
}

TEST(LmrEncoding, ReadsTheDocumentedBytes)
{
    EXPECT_EQ(readAllOf(hexBytes("FFFFFFFF FFFFFFFE"), [](QDataStream& s) { return readInt64(s, L"x"); }), -2);
    EXPECT_EQ(readAllOf(hexBytes("80000000 00000000"), [](QDataStream& s) { return readUInt64Bits(s, L"x"); }), std::uint64_t{1} << 63);
    EXPECT_TRUE(readAllOf(hexBytes("7F"), [](QDataStream& s) { return readBool(s, L"x"); })) << "any non-zero byte is true";
    EXPECT_EQ(readAllOf(hexBytes("00000004 0041 0062"), [](QDataStream& s) { return readWideText(s, L"x"); }), L"Ab");
    EXPECT_EQ(readAllOf(hexBytes("00000004 D83D DE00"), [](QDataStream& s) { return readWideText(s, L"x"); }), L"\U0001F600");
    // An all-ones length marks null text and reads as empty, while the writer emits length 0 for
    // empty text.
    EXPECT_EQ(readAllOf(hexBytes("FFFFFFFF"), [](QDataStream& s) { return readWideText(s, L"x"); }), L"") << "null text";
    EXPECT_EQ(readAllOf(hexBytes("00000002 00E9"), [](QDataStream& s) { return readUtf8Text(s, L"x"); }), "\xC3\xA9");
    const QColor color = readAllOf(hexBytes("01 FFFF FFFF 0000 8080 0000"), [](QDataStream& s) { return readColor(s, L"x"); });
    EXPECT_EQ(color, QColor(255, 0, 128));
    EXPECT_EQ(color.alpha(), 255);
    EXPECT_FALSE(readAllOf(hexBytes("00 FFFF 0000 0000 0000 0000"), [](QDataStream& s) { return readColor(s, L"x"); }).isValid());
    const QColor translucent(10, 20, 30, 40);
    // The reader accepts the bytes that Qt's own colour operator writes and keeps their alpha, not
    // only opaque colours.
    EXPECT_EQ(readAllOf(streamBytes([&](QDataStream& s) { s << translucent; }), [](QDataStream& s) { return readColor(s, L"x"); }),
              translucent);
    EXPECT_EQ(readAllOf(hexBytes("00000001 3FF00000 00000000 40000000 00000000"), [](QDataStream& s) { return readRealPolygon(s, L"x"); }),
              QPolygonF({QPointF(1, 2)}));
    EXPECT_EQ(readAllOf(hexBytes("00000001 FFFFFFFF 00000003"), [](QDataStream& s) { return readPolygon(s, L"x"); }),
              QPolygon({QPoint(-1, 3)}));
    // Entries in ascending order, or a repeated key, read the same as the writer's order.
    const auto map = readAllOf(hexBytes("00000003 0000000000000000 000000000000000A 0000000000000002 0000000000000063"
                                       " 0000000000000002 0000000000000014"),
                              [](QDataStream& s) {
                                  // The key 2 appears twice, first with 99 and then with 20; the
                                  // expected map keeps the later 20.
                                  return readMap<std::size_t, std::size_t>(s, 16, L"x", [](QDataStream& in) {
                                      const std::size_t k = readUInt64Bits(in, L"k");
                                      return std::pair{k, static_cast<std::size_t>(readUInt64Bits(in, L"v"))};
                                  });
                              });
    EXPECT_EQ(map, (std::map<std::size_t, std::size_t>{{0, 10}, {2, 20}}));
}

TEST(LmrEncoding, DamageIsAnErrorNeverZerosOrAHugeAllocation)
{
    const auto readList = [](QDataStream& s) { readUInt64List(s, L"the list"); };
    const auto readTextField = [](QDataStream& s) { readText(s, L"the name"); };
    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::function<void(QDataStream&)> read;
        std::wstring message;
    };
    // A list of three eight-byte entries with 16 bytes left is reported as ending inside the list
    // rather than as an oversized claim, while 65536 entries against 100 bytes is a claim. The
    // text count reported is the byte count halved: 2147483646 bytes give 1073741823 units.
    const std::vector<Case> cases{
        {"list of three ending after the second", hexBytes("00000003 0000000000000001 0000000000000002"), readList,
         L"The file is damaged: it ends inside the list."},
        {"list count beyond the file", hexBytes("FFFFFFFF 00"), readList,
         L"The file is damaged: the list claims 4294967295 entries, more than the 1 bytes left can hold."},
        {"qint64 cut short", hexBytes("000000"), [](QDataStream& s) { readInt64(s, L"the focus"); },
         L"The file is damaged: it ends inside the focus."},
        {"list count beyond the file's last byte", QByteArray(hexBytes("00010000")).append(QByteArray(100, 0)), readList,
         L"The file is damaged: the list claims 65536 entries, more than the 100 bytes left can hold."},
        {"text longer than the file", hexBytes("7FFFFFFE 0041"), readTextField,
         L"The file is damaged: the name claims 1073741823 entries, more than the 2 bytes left can hold."},
        {"text with an odd byte count", hexBytes("00000003 004100"), readTextField,
         L"The file is damaged: the name has an odd byte count 3."},
        {"negative record count", hexBytes("FFFFFFFFFFFFFFFF"), [](QDataStream& s) { readRecordCount(s, 1, L"the chamber count"); },
         L"The file is damaged: the chamber count has a negative count -1."},
        {"unknown colour spec", hexBytes("09 FFFF FFFF 0000 0000 0000"), [](QDataStream& s) { readColor(s, L"the colour"); },
         L"The file is damaged: the colour has an unknown colour kind 9."},
        {"empty stream", QByteArray(), [](QDataStream& s) { readBool(s, L"the flag"); }, L"The file is damaged: it ends inside the flag."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(damageMessage(c.bytes, c.read), c.message) << c.what;
}

TEST(LmrEncoding, SequentialDevicesBoundCountsWithoutKnowingTheSize)
{
    // A socket-like device has no size; a count no experiment reaches is refused all the same.
    class Sequential : public QBuffer
    {
    public:
        using QBuffer::QBuffer;
        // Reporting itself as sequential keeps the buffer's size from the reader.
        bool isSequential() const override { return true; }
    };
    QByteArray bytes = hexBytes("FFFFFFFF");
    Sequential device(&bytes);
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    setLmrStreamFormat(stream);
    // With no size to compare against, a count of 4294967295 must still throw.
    EXPECT_THROW(readUInt64List(stream, L"the list"), RuntimeError);
}

TEST(LegacyChannels, SetsMappingAndRenumbering)
{
    // Only the ids 0, 1 and 2, in any order and without repeats, form a legacy set; 0, 2, 4 is
    // already the newer numbering.
    EXPECT_TRUE(isLegacyChannelSet({2, 0, 1}));
    EXPECT_FALSE(isLegacyChannelSet({0, 1, 2, 3}));
    EXPECT_FALSE(isLegacyChannelSet({0, 2, 4}));
    EXPECT_FALSE(isLegacyChannelSet({0, 1, 1}));
    EXPECT_EQ(legacyChannelId(0), 0u);
    EXPECT_EQ(legacyChannelId(1), 2u);
    EXPECT_EQ(legacyChannelId(2), 4u);

    const std::map<std::size_t, std::string> old{{0, "a"}, {1, "b"}, {2, "c"}};
    const std::map<std::size_t, std::string> renumbered{{0, "a"}, {2, "b"}, {4, "c"}};
    // Renumbering applies below version 20 and only to a map whose keys form a legacy set; a
    // four-channel map or an already renumbered one passes through unchanged.
    EXPECT_EQ(upgradeLegacyChannelMap(old, 19), renumbered);
    EXPECT_EQ(upgradeLegacyChannelMap(old, 15), renumbered);
    EXPECT_EQ(upgradeLegacyChannelMap(old, 20), old) << "version 20 already numbers 0, 1, 2 as they are";
    const std::map<std::size_t, std::string> four{{0, "a"}, {1, "b"}, {2, "c"}, {3, "d"}};
    EXPECT_EQ(upgradeLegacyChannelMap(four, 19), four);
    EXPECT_EQ(upgradeLegacyChannelMap(renumbered, 19), renumbered);
}

TEST(PngImageRecord, ImagesFollowEachOtherWithoutLengths)
{
    // Two sizes and formats, so a read that assumed a fixed length would misplace the next image.
    QImage first(3, 2, QImage::Format_Grayscale8);
    first.fill(17);
    QImage second(1, 4, QImage::Format_RGB32);
    second.fill(qRgb(1, 2, 3));
    const QByteArray bytes = streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writePngImage(s, first);
        // The null image between them must still occupy its own place in the stream.
        writePngImage(s, QImage());
        writePngImage(s, second);
        writeInt64(s, 42);
    });
    readAllOf(bytes, [&](QDataStream& s) {
        // Converted back to the written format, since the decoded image may come back in another
        // one.
        EXPECT_EQ(readPngImage(s).convertToFormat(QImage::Format_Grayscale8), first);
        EXPECT_TRUE(readPngImage(s).isNull()) << "a null image keeps its place and reads back null";
        EXPECT_EQ(readPngImage(s).convertToFormat(QImage::Format_RGB32), second);
        EXPECT_EQ(readInt64(s, L"after"), 42) << "each image ends exactly at its IEND chunk";
        return 0;
    });
}

TEST(PngImageRecord, DamagedImagesAreErrors)
{
    QImage image(2, 2, QImage::Format_Grayscale8);
    image.fill(0);
    const QByteArray png = streamBytes([&](QDataStream& s) { writePngImage(s, image); });
    // Every truncation, from empty up to one byte short, must throw instead of returning an image.
    for (int cut = 0; cut < png.size(); ++cut)
        EXPECT_THROW(readAllOf(png.left(cut), [](QDataStream& s) { return readPngImage(s); }), RuntimeError) << "cut at " << cut;
    // Ten bytes that open with another image signature are refused.
    EXPECT_THROW(readAllOf(QByteArray("GIF89a....", 10), [](QDataStream& s) { return readPngImage(s); }), RuntimeError);
    // A chunk that claims 2 GiB in a small file is refused before anything is allocated for it.
    const QByteArray huge = hexBytes("89504E470D0A1A0A 7FFFFFFF 49444154 00000000");
    EXPECT_THROW(readAllOf(huge, [](QDataStream& s) { return readPngImage(s); }), RuntimeError);
    // A small image whose header declares 20,000 x 20,000 pixels is refused before it is decoded.
    const std::string bomb = Korvan::TestSupport::ZavDataBuilder::pngDeclaring(20000, 20000);
    try {
        readAllOf(QByteArray(bomb.data(), static_cast<int>(bomb.size())), [](QDataStream& s) { return readPngImage(s); });
        ADD_FAILURE() << "decoded";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message(), L"The file is damaged: a chamber image declares 20000x20000 pixels, more than an image can have here.");
    }
    // Well-formed chunks that do not decode give a null image and reading goes on.
    const QByteArray undecodable = hexBytes("89504E470D0A1A0A 00000001 49444154 00 00000000 00000000 49454E44 AE426082 0000002A");
    readAllOf(undecodable, [](QDataStream& s) {
        EXPECT_TRUE(readPngImage(s).isNull());
        EXPECT_EQ(readUInt32(s, L"after"), 42u);
        return 0;
    });
}
