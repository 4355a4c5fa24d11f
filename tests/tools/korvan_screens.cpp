// Saves a picture of every page of the real main window with an experiment loaded, to look at
// what a user sees: the pages, sub-pages and tabs found in the window (listed in pages.txt for
// korvan_screens_check), then the pictures registered from screens/. Runs offscreen; dialogs are
// answered by a scripted service so nothing blocks.
//
//   korvan_screens [--language <code>] [--size <width>x<height>] <output folder> <experiment file>
//
// --language installs that language's catalogues, as a start-up with the language stored does
// ("zh" for Chinese); without it the pictures are in English. --size gives the window that size
// (1920x1080 without it, at least 1000x563, the window's minimum); the window's resize applies
// the style sheets of that size, as on a user's screen.

#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"
#include "shell/startup.h"

#include "guisupport/scripteddialogs.h"
#include "screens/extrashots.h"
#include "screens/sectionpagetour.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/widgets/numberediting.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include <iostream>

using namespace Korvan;

namespace {

const QSize minimumWindow(1000, 563);

// "<width>x<height>", at least the window's minimum.
bool readSize(const std::string& text, QSize& size)
{
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('x'));
    bool widthRead = false;
    bool heightRead = false;
    const int width = parts.size() == 2 ? parts[0].toInt(&widthRead) : 0;
    const int height = parts.size() == 2 ? parts[1].toInt(&heightRead) : 0;
    if (!widthRead || !heightRead || width < minimumWindow.width() || height < minimumWindow.height() || width > 10000 ||
        height > 10000)
        return false;
    size = QSize(width, height);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    QString language = QStringLiteral("en");
    QSize size(1920, 1080);
    bool understood = true;
    while (understood && arguments.size() > 2 && arguments[0].rfind("--", 0) == 0) {
        if (arguments[0] == "--language")
            language = QString::fromStdString(arguments[1]);
        else if (arguments[0] == "--size")
            understood = readSize(arguments[1], size);
        else
            understood = false;
        arguments.erase(arguments.begin(), arguments.begin() + 2);
    }
    if (!understood || arguments.size() != 2) {
        std::cerr << "usage: korvan_screens [--language <code>] [--size <width>x<height>] <output folder> <experiment file>\n";
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Gui::registerMetaTypes();
    QApplication application(argc, argv);
    // As the start-up does: numbers in the window have the point whatever the user's locale.
    QLocale::setDefault(Gui::numberEditingLocale());
    Gui::initShellResources();
    auto services = LibLumetQt::RegulatoryDataService::setUpRegulatoryService(false, {}, {}, &application);
    if (!services) {
        std::cerr << services.error().toStdString() << "\n";
        return 1;
    }
    TestSupport::ScriptedDialogs dialogs;
    // Settings of this run only: the user's recent files stay theirs, and the home page shows the
    // same list on every run.
    const QTemporaryDir settings;
    if (!settings.isValid()) {
        std::cerr << "cannot create a settings folder\n";
        return 1;
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    const auto translators = Gui::installTranslations(application, language);

    const QDir output(QString::fromLocal8Bit(arguments[0].c_str()));
    if (!output.mkpath(".")) {
        std::cerr << "cannot create " << arguments[0] << "\n";
        return 1;
    }
    Gui::MainWindow window;
    // The screen's size, with the minimum the application gives its window (so that the pages'
    // own hints do not make the picture larger than the screen).
    window.setMinimumSize(minimumWindow);
    window.resize(size);
    window.show();
    QApplication::processEvents();
    window.openExperiment(QString::fromLocal8Bit(arguments[1].c_str()));
    window.centralScreen()->waitForTask();
    QApplication::processEvents();
    if (window.dataSet()->chamberCount() == 0) {
        std::cerr << "the experiment did not load\n";
        return 1;
    }

    // Every page the window's widgets offer, each with an entry in pages.txt.
    Screens::SectionPageTour tour(window, dialogs, output);
    if (!tour.run())
        return 1;
    int saved = tour.saved();
    auto& extras = Screens::extraShots();
    std::sort(extras.begin(), extras.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& extra : extras) {
        if (tour.names().contains(extra.name)) {
            std::cerr << "the picture " << extra.name.toStdString() << " has the name of a page\n";
            return 1;
        }
        const QPixmap picture = extra.take(window);
        QApplication::processEvents();
        if (picture.isNull())
            continue;
        const QString path = output.filePath(extra.name + QStringLiteral(".png"));
        if (!picture.save(path)) {
            std::cerr << "cannot write " << path.toStdString() << "\n";
            return 1;
        }
        ++saved;
    }
    std::cout << saved << " pages saved in " << output.absolutePath().toStdString() << "\n";
    return 0;
}
