// The protocols pop-up of the experiment header: the demo experiment's protocols, then a protocol
// with a partition program and a 40-cycle loop so that every row of a tab shows.
#include "screens/extrashots.h"

#include "pages/viewprotocolspopup.h"
#include "shell/mainwindow.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libzavcore/partitionprogram.h"
#include "libzavcore/protocol.h"

#include <QApplication>
#include <QTabWidget>

namespace {

namespace Zav = Korvan::LibZavCore;

Korvan::Screens::RegisterShot protocols("setup_view_protocols_popup", [](Korvan::Gui::MainWindow& window) {
    Korvan::LibLumetQt::Data::Protocols shown;
    for (const auto& [key, protocol] : window.dataSet()->experiment().protocols())
        shown.emplace(key, protocol ? protocol->clone() : nullptr);
    auto amplification = Zav::Protocol::create();
    amplification->setName(L"Amplification 40 cycles");
    amplification->setPartitionProgram(Zav::PartitionProgram{});
    const Zav::ThermalStepList loop{{Zav::ThermalStep{95.0, 30, 2.5}, Zav::ThermalStep{60.0, 45, 1.5}}, 40};
    amplification->setThermocyclingProgram(
        Zav::ThermalStepList{{Zav::ThermalStep{95.0, 600, 2.5}, loop, Zav::ThermalStep{98.0, 600, 2.5}}, 1});
    shown.emplace(Korvan::LibLumetQt::Data::ProtocolKey(7), std::move(amplification));

    Korvan::Gui::ViewProtocolsPopup popup(shown, &window);
    if (auto* tabs = popup.findChild<QTabWidget*>())
        tabs->setCurrentIndex(tabs->count() - 1);
    popup.show();
    QApplication::processEvents();
    const QPixmap picture = popup.container()->grab();
    popup.close();
    return picture;
});

} // namespace
