#pragma once

#include <QPixmap>
#include <QString>

#include <functional>
#include <vector>

namespace Korvan::Gui {
class MainWindow;
}

namespace Korvan::Screens {

// A picture beyond the section pages (a panel, a pop-up, a plot or a tab shown on its own) taken
// with the main window's experiment loaded. Each lives in its own file under screens/ and registers
// itself, so adding one touches nothing else. A shot that cannot be taken here (a view that needs a
// display) says why on standard error and returns a null picture; it is skipped.
using Shot = std::function<QPixmap(Gui::MainWindow&)>;

struct ExtraShot {
    QString name;
    Shot take;
};

std::vector<ExtraShot>& extraShots();

struct RegisterShot {
    RegisterShot(QString name, Shot take);
};

} // namespace Korvan::Screens
