// Writes the demo run archive (".zavdata") for trying the application by hand; with --regulated
// the archive carries electronic records, for the regulated edition.
//
//   korvan_demo_archive [--regulated] <output path>

#include "support/demoarchive.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    const bool regulated = argc == 3 && std::string(argv[1]) == "--regulated";
    if (argc != 2 && !regulated) {
        std::cerr << "usage: korvan_demo_archive [--regulated] <output.zavdata>\n";
        return 2;
    }
    try {
        Korvan::TestSupport::writeDemoArchive(argv[argc - 1], regulated);
    } catch (const std::exception& e) {
        std::cerr << "korvan_demo_archive: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
