// The population editor of ANALYZE DATA on the loaded experiment: once per tab of its zone selector,
// and in edition with the Negative column shown. The 3D tab is drawn with OpenGL, so its picture
// needs a display: run the tool under xvfb-run.
#include "screens/extrashots.h"

#include "pages/analyze/populationeditor.h"
#include "pages/analyze/zoneselector.h"
#include "shell/mainwindow.h"

#include "liblumetgui/widgets/collapsablegroupbox.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <iostream>
#include <memory>

using namespace Korvan;
using Gui::Populations::PopulationEditor;
using Gui::Populations::ZoneSelector;

namespace {

// Every editor picture is taken at this size.
constexpr QSize editorSize(1500, 900);

// Only the xcb platform counts as a display here.
bool onADisplay()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// Off a display the 3D page cannot be built and destroyed safely: its tab stays empty there.
Gui::Populations::ZoneViewsFactory viewsForThisPlatform()
{
    // On a display this returns an empty factory. Off one, the factory builds the rosace and
    // triplet views and puts a plain QWidget child of the selector in the 3D slot, so no OpenGL
    // view is made.
    if (onADisplay())
        return {};
    return [](LibLumetQt::Data::ExperimentDataSet* dataSet, ZoneSelector* selector) {
        Gui::Populations::ZoneViews views{Gui::Populations::makeRosaceView(selector),
                                          Gui::Populations::makeTripletView(dataSet, selector), {}};
        views.threeD.widget = new QWidget(selector);
        return views;
    };
}

// The order is channel configuration, axes, every chamber selected, show, then the first
// population row. If the window is not exposed, the failure is only logged and the editor is still
// returned.
std::unique_ptr<PopulationEditor> shownEditor(Gui::MainWindow& window)
{
    auto* dataSet = window.dataSet();
    auto editor = std::make_unique<PopulationEditor>(dataSet, nullptr, viewsForThisPlatform());
    editor->resize(editorSize);
    const auto axes = LibLumetQt::Data::axisParametersOf(dataSet);
    editor->processNewChannelConfiguration(axes);
    editor->updateAxis(axes);
    QList<LibLumet::Index> chambers;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    for (std::size_t c = 0; c < dataSet->chamberCount(); ++c) {
        chambers << LibLumet::Index(c);
        rows << LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(c));
    }
    editor->onChamberSelectionChanged(chambers, rows);
    editor->show();
    if (!QTest::qWaitForWindowExposed(editor.get()))
        std::cerr << "population editor: the window was not exposed\n";
    // The first population is selected once the editor is shown, so the tabs draw that population.
    editor->populationList()->selectRow(0);
    QApplication::processEvents();
    return editor;
}

// The 3D tab is refused before any editor is built when there is no display. The other tabs are
// grabbed from the widget. The 3D tab is read back from the screen window after a 2.5 s wait.
QPixmap grabTab(Gui::MainWindow& window, int tab)
{
    const bool threeD = tab == ZoneSelector::ThreeDTab;
    if (threeD && !onADisplay()) {
        std::cerr << "population_editor_3d: the 3D view needs a display (run korvan_screens under xvfb-run)\n";
        return {};
    }
    auto editor = shownEditor(window);
    editor->zoneSelector()->tabs()->setCurrentIndex(tab);
    QApplication::processEvents();
    if (!threeD)
        return editor->grab();
    // Software OpenGL takes a few frames to draw the first picture.
    QTest::qWait(2500);
    return editor->screen()->grabWindow(editor->winId());
}

// Opens the positivity tab, clicks edit, expands the negatives group and clicks its edit button.
// Each child is found by object name and its step is skipped if it is absent, so the picture then
// lacks that step.
QPixmap grabEdition(Gui::MainWindow& window)
{
    auto editor = shownEditor(window);
    editor->zoneSelector()->tabs()->setCurrentIndex(ZoneSelector::PositivityTab);
    if (auto* edit = editor->findChild<QPushButton*>(QStringLiteral("edit_population_button")))
        edit->click();
    if (auto* negatives = editor->findChild<LibLumetGui::CollapsableGroupBox*>(QStringLiteral("negatives_group")))
        negatives->setCollapsed(false);
    if (auto* editNegatives = editor->findChild<QPushButton*>(QStringLiteral("edit_negatives_button")))
        editNegatives->click();
    QApplication::processEvents();
    return editor->grab();
}

const Screens::RegisterShot rosace(QStringLiteral("population_editor_rosace"),
                                   [](Gui::MainWindow& w) { return grabTab(w, ZoneSelector::RosaceTab); });
const Screens::RegisterShot triplet(QStringLiteral("population_editor_2d"),
                                    [](Gui::MainWindow& w) { return grabTab(w, ZoneSelector::TripletTab); });
// Off a display this shot returns a null picture, so it is skipped.
const Screens::RegisterShot threeD(QStringLiteral("population_editor_3d"),
                                   [](Gui::MainWindow& w) { return grabTab(w, ZoneSelector::ThreeDTab); });
const Screens::RegisterShot positivity(QStringLiteral("population_editor_positivity"),
                                       [](Gui::MainWindow& w) { return grabTab(w, ZoneSelector::PositivityTab); });
const Screens::RegisterShot edition(QStringLiteral("population_editor_edition"), grabEdition);

} // namespace
