#pragma once

#include <QImage>
#include <QPixmap>

namespace Korvan::LibImageProcessing {
class Image;
}

namespace Korvan::LibLumetQt::IO {

// A chamber picture as 8-bit RGB. Accepted: one float channel (grey fractions, 0 black, 1 full
// scale), three float channels or three 8-bit channels (both in blue, green, red order). Fractions
// are scaled by 255, rounded and clamped. The result owns its pixels; the image is not changed.
// Safe on any thread, so the importers use this form.
QImage imageToQImage(const LibImageProcessing::Image& image);

// The same picture as a pixmap, for the GUI thread only (pixmaps need the GUI application).
QPixmap imageToPixmap(const LibImageProcessing::Image& image);

} // namespace Korvan::LibLumetQt::IO
