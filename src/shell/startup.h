#pragma once

#include <QString>

#include <string>
#include <vector>

class QApplication;
class QTranslator;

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

} // namespace Korvan::Gui
