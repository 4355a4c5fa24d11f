// The thresholds panel and the polygons panel on the loaded experiment, as the zoning control panel
// of the plot pages will hold them.
#include "screens/extrashots.h"

#include "visualization/polygonswidget.h"
#include "visualization/thresholdswidget.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Korvan;

namespace {

QPixmap grabOnWhite(QWidget* panel, QSize size)
{
    QWidget host;
    host.setObjectName(QStringLiteral("host"));
    host.setStyleSheet(QStringLiteral("QWidget#host{background-color: #FFFFFF;}"));
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(10, 10, 10, 10);
    panel->setParent(&host);
    layout->addWidget(panel);
    host.resize(size);
    host.show();
    QApplication::processEvents();
    return host.grab();
}

Screens::RegisterShot thresholds("thresholds_panel", [](Gui::MainWindow& window) {
    auto* panel = new Gui::ThresholdsWidget(window.dataSet(), LibLumetQt::ColorModes::Full);
    // As after an automatic computation, which leaves "Auto" down until Apply.
    if (auto* automatic = panel->findChild<QPushButton*>(QStringLiteral("AutoButton")))
        automatic->setChecked(true);
    return grabOnWhite(panel, QSize(720, 340));
});

Screens::RegisterShot polygons("polygons_panel", [](Gui::MainWindow& window) {
    return grabOnWhite(new Gui::PolygonsWidget(window.dataSet()), QSize(560, 300));
});

} // namespace
