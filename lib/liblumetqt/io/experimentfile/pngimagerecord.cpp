#include "liblumetqt/io/experimentfile/pngimagerecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/runtimeerror.h"
#include "libzavcore/image.h"

#include <QBuffer>
#include <QByteArray>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace Korvan::LibLumetQt::IO {

namespace {

constexpr std::array<unsigned char, 8> pngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr quint32 maxChunkLength = 0x7FFFFFFFu;

// Signature, an IHDR chunk declaring 0 x 0 grey pixels, and IEND, with their CRCs.
constexpr std::array<unsigned char, 45> nullImagePng{
    0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n',
    0x00, 0x00, 0x00, 0x0D, 'I', 'H', 'D', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0x1E, 0xE0, 0x23, 0xCE,
    0x00, 0x00, 0x00, 0x00, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82};

void readExactly(QDataStream& stream, QByteArray& into, qint64 count)
{
    const int start = into.size();
    into.resize(start + static_cast<int>(count));
    if (stream.readRawData(into.data() + start, static_cast<int>(count)) != count)
        throwDamagedFile(L"it ends inside a chamber image.");
}

} // namespace

void writePngImage(QDataStream& stream, const QImage& image)
{
    if (image.isNull()) {
        stream.writeRawData(reinterpret_cast<const char*>(nullImagePng.data()), static_cast<int>(nullImagePng.size()));
        return;
    }
    // Encoded in memory first so that a failing encoder leaves no partial image behind it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", 80))
        throw LibUtils::RuntimeError(L"Unable to encode a chamber image as PNG");
    stream.writeRawData(bytes.constData(), bytes.size());
}

QImage readPngImage(QDataStream& stream)
{
    QByteArray bytes;
    readExactly(stream, bytes, static_cast<qint64>(pngSignature.size()));
    if (!std::equal(pngSignature.begin(), pngSignature.end(), reinterpret_cast<const unsigned char*>(bytes.constData())))
        throwDamagedFile(L"a chamber image is not a PNG image.");
    for (;;) {
        const int header = bytes.size();
        readExactly(stream, bytes, 8);
        const quint32 length = qFromBigEndian<quint32>(bytes.constData() + header);
        const QByteArray type = bytes.mid(header + 4, 4);
        if (length > maxChunkLength)
            throwDamagedFile(L"a chamber image has an impossible chunk length.");
        if (qint64{bytes.size()} + length + 4 > qint64{std::numeric_limits<int>::max()})
            throwDamagedFile(L"a chamber image is larger than an image can be.");
        requireCountFits(stream, std::uint64_t{length} + 4, 1, L"a chamber image chunk");
        readExactly(stream, bytes, qint64{length} + 4);
        if (type == "IEND")
            break;
    }
    // A small PNG can declare an image of gigabytes: its header is judged before it is decoded.
    const auto declared = LibImageProcessing::pngDeclaredSize(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (declared && !LibImageProcessing::isDecodableImageSize(*declared))
        throwDamagedFile(L"a chamber image declares " + std::to_wstring(declared->width) + L"x" + std::to_wstring(declared->height) +
                         L" pixels, more than an image can have here.");
    // An empty picture is how a chamber without an image of a channel is stored: it reads back
    // null without a decoder that would report a zero width as an error.
    if (declared && (declared->width == 0 || declared->height == 0))
        return QImage();
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image;
}

} // namespace Korvan::LibLumetQt::IO
