/*
 * Passes the command line to runApplication and returns its exit code.
 */
#include "shell/startup.h"

int main(int argc, char* argv[])
{
    return Korvan::Gui::runApplication(argc, argv);
}
