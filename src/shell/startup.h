#pragma once

#include <QString>
#include <QTranslator>

#include <memory>
#include <string>
#include <vector>

class QApplication;

namespace Korvan::Gui {

// Registers the pictures of the widget library and of the shell, and the compiled catalogues
// under ":/translations/" (they live in static libraries).
void initShellResources();

// The whole run of the program, from the command line to the last teardown; main only calls it.
int runApplication(int argc, char** argv);

// Sets up the log sinks in the user's brand folder for the application name and logs the banner.
void initLogging(const QString& applicationName);
// Loads and installs one catalogue; a failure is reported on the console and start-up goes on.
void loadTranslator(QApplication& application, QTranslator& translator, const QString& path);

// Installs the catalogues of the language code (the application's, the widget library's and the
// data model's); they stay installed as long as the returned translators live. For a language
// whose script the interface font lacks, the application font becomes a family that draws the
// whole text alone, so that no text mixes two fonts.
std::vector<std::unique_ptr<QTranslator>> installTranslations(QApplication& application, const QString& code);

} // namespace Korvan::Gui
