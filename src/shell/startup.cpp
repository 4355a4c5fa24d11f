/*
 * Runs the program from the command line to teardown. runApplication parses the arguments and may
 * end there; otherwise it sets up logging and refuses test switches. Inside one QApplication scope
 * it then fixes the number locale, registers resources, sets up the regulatory data service,
 * installs the catalogues and shows a splash. If the service set-up fails, an error is shown over
 * the splash and the run ends with -1; otherwise the main window runs the event loop. The thread
 * pool is joined both before and after the QApplication is destroyed.
 */
#include "shell/startup.h"

#include "visualization/zoningpanelsupport.h"

#include "shell/commandline.h"
#include "shell/mainwindow.h"
#include "shell/metatypes.h"

#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/shell/applicationsettings.h"
#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetqt/display/fontfamilies.h"
#include "liblumetgui/widgets/numberediting.h"
#include "liblumetqt/model/twinfos.h"

#include "liblumetqt/regulated/brandfolders.h"
#include "liblumetqt/regulated/regulatorydataservice.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libelectronicrecords/usermanagement.h"

#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/platform.h"
#include "libutils/textconversion.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QMainWindow>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <iostream>
#include <memory>

// Q_INIT_RESOURCE cannot be used inside a namespace, so this helper stays at global scope and
// initShellResources calls it.
static void initShellResource()
{
    Q_INIT_RESOURCE(translations);
    Q_INIT_RESOURCE(shell);
}

namespace Korvan::Gui {

namespace {

using LibUtils::Severity;

// Empty text is skipped, so an outcome with nothing to say writes and flushes nothing.
void writeOut(std::ostream& stream, const std::string& text)
{
    if (!text.empty()) {
        stream << text;
        stream.flush();
    }
}

// Builds a 1024 by 768 picture: the splash resource scaled to fit, or plain white if it failed to
// load. The software name and the instrument line are centred 100 and 130 pixels below the middle,
// and the logo, at most 128 pixels, is centred 150 pixels above the bottom edge.
std::unique_ptr<QSplashScreen> showSplash()
{
    const QPixmap picture(QStringLiteral(":/zav/splash_screen_zav_analyzer.png"));
    QPixmap pixmap = picture.isNull() ? QPixmap(1024, 768)
                                      : picture.scaled(1024, 768, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (picture.isNull())
        pixmap.fill(Qt::white);
    {
        QPainter painter(&pixmap);
        painter.setPen(QColor(60, 60, 80, 255));
        QRect text(0, 0, 800, 100);
        text.moveCenter(pixmap.rect().center());
        painter.setFont(QFont(QStringLiteral("Verdana"), 18, 81));
        painter.drawText(text.translated(0, 100), Qt::AlignCenter, QString::fromStdWString(TWInfos().softwareName));
        painter.setFont(QFont(QStringLiteral("Verdana"), 17, 50));
        painter.drawText(text.translated(0, 130), Qt::AlignCenter,
                         QCoreApplication::translate("SplashScreen", "for the %1").arg(QString::fromStdWString(instrumentSystemName())));
        const QPixmap logoPicture(QStringLiteral(":/images/logo-korvan-petit.png"));
        if (!logoPicture.isNull()) {
            const QPixmap logo = logoPicture.scaled(128, 128, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(pixmap.width() / 2 - logo.width() / 2, pixmap.height() - 150, logo);
        }
    }
    auto splash = std::make_unique<QSplashScreen>(pixmap);
    splash->setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->show();
    return splash;
}

} // namespace

void initShellResources()
{
    LibLumetGui::initResources();
    initShellResource();
    initAnalyzePanelResources();
}

void initLogging(const QString& applicationName)
{
    const QString folder = LibLumetQt::userBrandFolder(applicationName);
    LibUtils::setUpLogSinks(folder.toStdWString(), applicationName.toStdWString());
    LibUtils::log(L"log initialized in " + folder.toStdWString(), Severity::trace);
    const TWInfos infos;
    LibUtils::log(L"Starting " + infos.softwareName + L" - " + versionText(infos.version), Severity::info);
}

void loadTranslator(QApplication& application, QTranslator& translator, const QString& path)
{
    if (!translator.load(path)) {
        std::cout << "Failed to load the translation file " << path.toStdString() << "\n";
        std::cout.flush();
        return;
    }
    if (!application.installTranslator(&translator)) {
        std::cout << "Failed to install the translation file " << path.toStdString() << "\n";
        std::cout.flush();
    }
}

// Each translator is held by unique_ptr so its address stays fixed when the vector grows or is
// returned; installTranslator keeps that pointer.
std::vector<std::unique_ptr<QTranslator>> installTranslations(QApplication& application, const QString& code)
{
    std::vector<std::unique_ptr<QTranslator>> translators;
    for (const char* catalogue : {"tarnwell_", "liblumetgui_", "liblumetqt_"}) {
        translators.push_back(std::make_unique<QTranslator>());
        // For code de the second catalogue is :/translations/liblumetgui_de.qm.
        loadTranslator(application, *translators.back(), QStringLiteral(":/translations/") + catalogue + code + ".qm");
    }
    if (code == QLatin1String("zh")) {
        // The texts of the catalogue decide the family: one that holds both its Chinese and Latin.
        QFont font = QApplication::font();
        font.setFamily(QString::fromStdWString(
            LibLumetQt::chooseFontFamily(L"\u6570\u5b57PCR \u5fae\u6ef4 (cp/\u00b5L)", font.family().toStdWString())));
        QApplication::setFont(font);
    }
    return translators;
}

int runApplication(int argc, char** argv)
{
    const std::vector<std::string> arguments = LibUtils::Platform::utf8Arguments(argc, argv);
    const CommandLineOutcome commandLine = parseCommandLine(arguments);
    // A set exit code means the parse decided the run: its texts are written, errors first, and
    // the program ends before logging or any window is set up.
    if (commandLine.exitCode) {
        writeOut(std::cerr, commandLine.standardError);
        writeOut(std::cout, commandLine.standardOutput);
        return *commandLine.exitCode;
    }
    // Only an export directory given on the command line overrides the configured default.
    if (commandLine.exportDirectory)
        guiConfig().defaultExportDirectory = commandLine.exportDirectory;

    const QString applicationName = QString::fromStdWString(LibUtils::Platform::executableName());
    initLogging(applicationName);
    // A build without the test services refuses their switches before any window opens, so that
    // no started program runs on a test service whatever the command line says.
    if (const auto refused = LibLumetQt::RegulatoryDataService::refusedTestSwitch(arguments)) {
        writeOut(std::cerr, refused->toStdString() + "\n");
        // The refusal text goes to the error stream and the program ends with 2 before any Qt
        // application is made.
        return 2;
    }
    registerMetaTypes();

    int exitCode = 0;
    {
        // The QApplication lives only in this block, so the last joinThreadPool runs after it and
        // after everything made inside is destroyed.
        QApplication application(argc, argv);
        application.setApplicationName(applicationName);
        // Every number the window shows or takes (plot axes, spin boxes, validators) has the
        // point and no grouping, as in the tables, reports and files: a German axis label
        // "40.000" beside a matrix cell "0.1000000" would read as forty.
        QLocale::setDefault(numberEditingLocale());
        initShellResources();

        const TWInfos infos;
        // Called at once so that services holds the set-up result; it is only tested after the
        // splash is shown.
        auto services = [&]() -> LibLumetQt::RegulatoryDataService::SetUpResult {
            // The signing key is read by the data-service set-up from the file its settings name.
            return LibLumetQt::RegulatoryDataService::setUpRegulatoryService(infos.regulatedEdition, arguments, std::string(),
                                                                             &application);
        }();

        // Held until the block ends, so the catalogues stay installed while the window runs.
        const auto translators = installTranslations(application, readLanguageCode());

        auto splash = showSplash();
        application.setApplicationDisplayName(QString::fromStdWString(infos.softwareName));
        // A direct connection logs in the emitting thread at the moment aboutToQuit fires.
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &application,
                         [] { LibUtils::log(L"Exiting " + applicationShortName(), Severity::info); }, Qt::DirectConnection);

        // On a failed set-up the error is shown over the splash, no main window is made and the
        // run ends with -1.
        if (!services) {
            LibLumetGui::PopUpWidget::displayErrorOnPrimaryScreen(splash.get(), services.error(), QString());
            splash->close();
            exitCode = -1;
        } else {
            MainWindow window;
            window.setWindowIcon(QIcon(QStringLiteral(":/zav/zav_analyzer_icon.png")));
            // The splash stays up until the main window is shown, then closes.
            splash->finish(&window);
            showMainWindow(window, commandLine.inputFile ? std::optional(QString::fromStdString(*commandLine.inputFile)) : std::nullopt);
            exitCode = application.exec();
            // Every task of the private pool ends before the window and the data set go.
            LibUtils::Futures::joinThreadPool();
        }
    }
    // Joins the pool again after the QApplication is gone, which also covers the failure branch
    // that made no window.
    LibUtils::Futures::joinThreadPool();
    return exitCode;
}

} // namespace Korvan::Gui
