// The style-sheet registry re-applies every sheet to every registered widget on each resize event
// of the main window; this measures one such event with 300 registered widgets.
#include "liblumetgui/shell/stylesheetregistry.h"

#include <QApplication>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>


namespace {

void resizeEventsWith300Widgets(benchmark::State& state)
{
    static int argc = 1;
    static char name[] = "korvan_gui_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;

    using Korvan::Gui::StyleSheetRegistry;
    auto& registry = StyleSheetRegistry::instance();
    // Shown widgets, so that every new sheet re-polishes them as in the running application.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 300; ++i) {
        const int kind = 1 + i % 3;
        QWidget* widget = kind == StyleSheetRegistry::TabBar ? static_cast<QWidget*>(new QTabBar)
                                                             : new QPushButton(QStringLiteral("Button"));
        layout->addWidget(widget);
        registry.registerWidget(widget, kind);
    }
    for (int i = 0; i < 4; ++i) {
        auto* column = new QWidget;
        layout->addWidget(column);
        registry.registerResizableWidget(column);
    }
    window.show();
    QApplication::processEvents();
    // One resize event per iteration, crossing the 950-pixel switch every other time as a
    // window being dragged does (100 events per repetition).
    int event = 0;
    for (auto _ : state)
        registry.onWindowResized(QSize(1200, ++event % 2 ? 949 : 950));
}

} // namespace

BENCHMARK(resizeEventsWith300Widgets)->Unit(benchmark::kMillisecond)->Iterations(100)->Repetitions(3);
