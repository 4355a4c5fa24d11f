#pragma once

#include "liblumetqt/model/index.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization {

namespace ImageSaving {

// The proposed name of an image of the chambers: "<experiment>_<chamber>_<prefix><extension>" for
// one chamber, "<experiment>_selection_<prefix><extension>" for several, "<experiment>_<prefix>
// <extension>" when that would exceed 200 characters; empty without a loaded experiment. Names
// lose every "*", and every character that cannot stand in a file name becomes "_", so that a
// name read from a file never proposes another folder.
QString defaultImageFileName(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                             const std::vector<LibLumet::Index>& chambers, const QString& prefix,
                             const QString& extension);
// Asks for the target path through the dialog service; empty when cancelled. A path that does not
// end with the extension (case-sensitively) gets it appended.
QString askImageFilePath(QWidget* parent, const QString& proposedName, const QString& extension);
// Saves through the writer and reports a failure: logged and shown as "Unable to write into
// <path>". A cancelled dialog (empty path) does nothing.
void saveWith(QWidget* widget, const QString& path, const std::function<bool()>& write);
// Writes the image in the format of the path's suffix through a temporary file that replaces the
// target only once complete: a failed write leaves an existing file as it was.
bool writeImage(const QImage& image, const QString& path);

} // namespace ImageSaving

// Mixed into the plots and chamber views (T derives from it and from QWidget, and answers
// chamberSelection()): proposes a file name, asks for the path and saves through a writer.
template <typename T>
class SavableAsImage
{
public:
    // Answers whether the image was written to the path.
    using Writer = std::function<bool(T& widget, const QString& path)>;

    SavableAsImage(const LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* widget)
        : m_imageDataSet(dataSet)
        , m_imageWidget(widget)
    {
    }
    virtual ~SavableAsImage() = default;
    SavableAsImage(const SavableAsImage&) = delete;
    SavableAsImage& operator=(const SavableAsImage&) = delete;

    // This view's own part of its default file names.
    virtual QString fileNamePrefix() const = 0;

    void save(const QString& extension, const Writer& writer)
    {
        auto& self = static_cast<T&>(*this);
        const auto path = imageFilePath(extension);
        ImageSaving::saveWith(&self, path, [&] { return writer(self, path); });
    }

    QString imageFilePath(const QString& extension)
    {
        return ImageSaving::askImageFilePath(&static_cast<T&>(*this), defaultImageFileName(extension), extension);
    }

    QString defaultImageFileName(const QString& extension) const
    {
        return ImageSaving::defaultImageFileName(m_imageDataSet, static_cast<const T&>(*this).chamberSelection(),
                                                 fileNamePrefix(), extension);
    }

    // The widget given at construction (the canvas of a Qwt plot).
    QWidget* imageWidget() const { return m_imageWidget; }

private:
    const LibLumetQt::Data::ExperimentDataSet* m_imageDataSet;
    QWidget* m_imageWidget;
};

} // namespace Korvan::Gui::Visualization
