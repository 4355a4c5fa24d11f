#pragma once

#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/model/experiment.h"

namespace Korvan::Gui {

// One tab per protocol of the experiment: its name, altitude profile and thermocycling program.
class ViewProtocolsPopup : public LibLumetGui::PopUpWidget
{
    Q_OBJECT

public:
    ViewProtocolsPopup(const LibLumetQt::Data::Protocols& protocols, QWidget* parent = nullptr);
};

} // namespace Korvan::Gui
