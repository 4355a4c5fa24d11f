// The POST PROCESSING set-up page with a CNV of two targets, and with a linkage analysis over three
// channels (the page with None is the section page's own picture). Each leaves the demo's set-up as
// it found it.
#include "screens/extrashots.h"

#include "pages/postprocessing/postproclinkageanalysisedition.h"
#include "pages/postprocessing/postprocsetup.h"
#include "pages/postprocessing/postprocsetupsettings.h"
#include "pages/postprocessing/postprocsetuptypes.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <functional>

namespace {

using Korvan::Gui::MainWindow;
using Korvan::Gui::PostProcSetup;

// Opens tab 4, page 0, of the central screen. It returns a null picture if the current page is not
// a PostProcSetup. Otherwise it applies prepare and grabs the whole window. It then clicks the
// page's reset button, so the next shot finds the set-up as before.
QPixmap shotOfSetup(MainWindow& window, const std::function<void(PostProcSetup&)>& prepare)
{
    window.centralScreen()->openTab(4, 0);
    QApplication::processEvents();
    auto* page = qobject_cast<PostProcSetup*>(window.centralScreen()->currentPage());
    if (page == nullptr)
        return {};
    prepare(*page);
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    page->resetButton()->click();
    QApplication::processEvents();
    return picture;
}

Korvan::Screens::RegisterShot cnv("post_processing_setup_cnv", [](MainWindow& window) {
    return shotOfSetup(window, [](PostProcSetup& page) {
        page.typesBox()->radioButton(1)->click();
        auto* list = page.settingsBox()->populationList();
        // Selects rows 1 and 2 of the population list, in column 1, and adds each one. It stops
        // early when the list is shorter, so a two-row list adds only row 1.
        for (int row : {1, 2}) {
            if (row >= list->model()->rowCount())
                break;
            list->setCurrentIndex(list->model()->index(row, 1));
            page.findChild<QPushButton*>(QStringLiteral("pp_add_pop_button"))->click();
        }
    });
});

Korvan::Screens::RegisterShot linkage("post_processing_setup_linkage", [](MainWindow& window) {
    return shotOfSetup(window, [](PostProcSetup& page) {
        page.typesBox()->radioButton(4)->click();
        // The first three combo boxes, or as many as exist, get indices 1, 2 and 3 in turn, so
        // each picks a different entry.
        const auto& combos = page.settingsBox()->linkageEditor()->comboBoxes();
        for (std::size_t i = 0; i < combos.size() && i < 3; ++i)
            combos[i]->setCurrentIndex(static_cast<int>(i) + 1);
    });
});

} // namespace
