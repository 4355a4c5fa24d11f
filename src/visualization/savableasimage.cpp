/*
 * Builds the proposed file name for a saved image from the loaded experiment and the chamber
 * selection, asks for the save path through the dialog service, and writes images through a save
 * file that is committed only on success. SavableAsImage uses these in order: it builds the name
 * with defaultImageFileName, gets a path from askImageFilePath, then calls saveWith, which runs
 * the view's writer and logs and shows a failure. writeImage is one such writer.
 */
#include "visualization/savableasimage.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetqt/dataset/datasetnames.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/savefile.h"

#include "libutils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Korvan::Gui::Visualization::ImageSaving {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Korvan::Gui::Visualization::ImageSaving", text);
}

// The parameter is taken by value, so removing "*" changes only this copy and never the caller's
// string.
QString fileNamePart(QString text)
{
    return replaceForbiddenFileNameChars(text.remove(QLatin1Char('*')));
}

constexpr int longestProposedName = 200;

} // namespace

QString defaultImageFileName(const LibLumetQt::Data::ExperimentDataSet* dataSet,
                             const std::vector<LibLumet::Index>& chambers, const QString& prefix,
                             const QString& extension)
{
    // Without pipeline chambers the proposed name is empty, so the dialog starts at the default
    // directory followed by a separator.
    if (LibLumetQt::Data::pipelineChamberCount(dataSet) == 0)
        return {};
    const auto experiment = fileNamePart(LibLumetQt::cleanExperimentName(dataSet)) + QLatin1Char('_');
    const auto tail = fileNamePart(prefix) + extension;
    QString selection;
    if (chambers.size() == 1)
        selection = fileNamePart(LibLumetQt::chamberNameAt(dataSet, chambers.front())) + QLatin1Char('_');
    else if (chambers.size() > 1)
        selection = QStringLiteral("selection_");
    const auto name = experiment + selection + tail;
    // Only the chamber part is dropped. For example, a 190-character experiment, a 15-character
    // chamber and "plot" + ".png" give 191 + 16 + 8 = 215 characters, which is above 200, so
    // "<experiment>_plot.png" is proposed instead.
    return name.size() > longestProposedName ? experiment + tail : name;
}

QString askImageFilePath(QWidget* parent, const QString& proposedName, const QString& extension)
{
    LibLumetGui::FileRequest request;
    request.mode = LibLumetGui::FileRequest::Mode::Save;
    request.caption = tr("Save graph as an image");
    request.directory = defaultDirectory() + QDir::separator() + proposedName;
    request.filter = QLatin1Char('*') + extension;
    auto path = LibLumetGui::dialogs().chooseFile(parent, request);
    // The match is case-sensitive, so "report" becomes "report.png" and "report.PNG" becomes
    // "report.PNG.png".
    if (!path.isEmpty() && !path.endsWith(extension, Qt::CaseSensitive))
        path += extension;
    return path;
}

void saveWith(QWidget* widget, const QString& path, const std::function<bool()>& write)
{
    if (path.isEmpty())
        return;
    // The directory is remembered before writing, so the next dialog opens there whether or not
    // the write succeeds.
    rememberLastDirectory(path);
    LibUtils::log(QStringLiteral("Saving %1 into %2").arg(QString::fromLatin1(widget->metaObject()->className()), path).toStdWString(),
                  LibUtils::Severity::info);
    // On success the function returns quietly; only a failed write reaches the log and the error
    // pop-up.
    if (write())
        return;
    const auto message = tr("Unable to write into ") + path;
    LibUtils::log(message.toStdWString(), LibUtils::Severity::error);
    LibLumetGui::PopUpWidget::displayError(widget, message, StyleSheetRegistry::instance().buttonStyleSheet());
}

bool writeImage(const QImage& image, const QString& path)
{
    if (image.isNull())
        return false;
    LibLumetQt::IO::SaveFile file(path);
    if (!file.openNew())
        return false;
    // The format comes from the suffix: "out/a.jpg" gives "jpg". A path without a suffix passes a
    // null format.
    const auto format = QFileInfo(path).suffix().toLatin1();
    // Both a failed encode and a failed commit cancel the save file, so an existing target is left
    // as it was.
    if (!image.save(&file, format.isEmpty() ? nullptr : format.constData()) || !file.commit()) {
        file.cancel();
        return false;
    }
    return true;
}

} // namespace Korvan::Gui::Visualization::ImageSaving
