#pragma once

#include <QDataStream>
#include <QImage>

// Chamber images are stored as complete PNG files straight after one another, without a length,
// so the reader finds each image's end by walking its chunks up to IEND.
namespace Korvan::LibLumetQt::IO {

// Writes the image as PNG (quality setting 80) to the stream's device. A null image is written as
// a well-formed PNG of size 0 x 0, which no decoder accepts, so that it reads back null and the
// images after it stay in place. Throws Korvan::LibUtils::RuntimeError when the encoder fails.
void writePngImage(QDataStream& stream, const QImage& image);

// Consumes exactly one PNG file. Bytes that are well-formed chunks but do not decode give a null
// image; a wrong signature, a chunk longer than the file or a file ending before IEND is damage.
QImage readPngImage(QDataStream& stream);

} // namespace Korvan::LibLumetQt::IO
