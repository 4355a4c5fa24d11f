// Checks the pictures korvan_screens took: every page in its list "pages.txt" has a picture that
// shows something. Prints each problem and fails when there is one.
//
//   korvan_screens_check <picture folder>

#include "pagepicturecheck.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: korvan_screens_check <picture folder>\n";
        return 2;
    }
    const QStringList problems = Korvan::Screens::checkPagePictures(QString::fromLocal8Bit(argv[1]));
    for (const QString& problem : problems)
        std::cerr << problem.toStdString() << "\n";
    if (!problems.isEmpty()) {
        std::cerr << problems.size() << " page picture(s) missing or blank\n";
        return 1;
    }
    std::cout << "every page has its picture\n";
    return 0;
}
