#include "libutils/log.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Korvan::LibUtils::log(L"Starting", Korvan::LibUtils::Severity::info);
    return 0;
}
