#include "liblumetqt/display/imageconversion.h"

#include "libzavcore/image.h"

#include <gsl/assert>
#include <gsl/narrow>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

namespace Korvan::LibLumetQt::IO {

QImage imageToQImage(const LibImageProcessing::Image& image)
{
    const int type = image.type();
    Expects(type == CV_32FC1 || type == CV_32FC3 || type == CV_8UC3);

    cv::Mat pixels = image.mat().clone();
    if (type == CV_32FC1) {
        cv::Mat grey[] = {pixels, pixels, pixels};
        cv::merge(grey, 3, pixels);
    }
    if (type != CV_8UC3) {
        cv::Mat bytes;
        pixels.convertTo(bytes, CV_8UC3, 255.0); // rounds to nearest and saturates
        pixels = bytes;
    }
    cv::cvtColor(pixels, pixels, cv::COLOR_BGR2RGB);

    const int stride = gsl::narrow<int>(pixels.step[0]);
    // The view borrows the matrix's buffer; copy() hands back a picture with its own pixels.
    return QImage(pixels.data, pixels.cols, pixels.rows, stride, QImage::Format_RGB888).copy();
}

QPixmap imageToPixmap(const LibImageProcessing::Image& image)
{
    return QPixmap::fromImage(imageToQImage(image));
}

} // namespace Korvan::LibLumetQt::IO
