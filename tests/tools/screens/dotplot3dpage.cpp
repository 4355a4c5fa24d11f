// The 3D dot-plot page over the demo experiment: its first three channels, all chambers. The 3D
// view is drawn with OpenGL, so the picture needs a display: run the tool under xvfb-run.
#include "screens/extrashots.h"

#include "shell/mainwindow.h"
#include "visualization/dotplot3dwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QTest>

#include <iostream>

namespace {

using namespace Korvan;

QPixmap shootDotplot3dPage(Gui::MainWindow& window)
{
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        std::cerr << "dotplot3d_page: the 3D view needs a display (run korvan_screens under xvfb-run)\n";
        return {};
    }
    auto* dataSet = window.dataSet();
    QWidget host;
    host.resize(1200, 800);
    auto* layout = new QHBoxLayout(&host);
    auto* page = new Gui::Dotplot3dWidget(dataSet, &host);
    layout->addWidget(page);
    page->processNewChannelConfiguration(LibLumetQt::Data::axisParametersOf(dataSet));
    QList<LibLumet::Index> chambers;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    for (std::size_t c = 0; c < dataSet->chamberCount(); ++c) {
        chambers << LibLumet::Index(c);
        rows << LibLumetQt::ExperimentMvc::RowId(LibLumet::Index(c));
    }
    page->onChamberSelectionChanged(chambers, rows);
    host.show();
    if (!QTest::qWaitForWindowExposed(&host))
        return {};
    // Software OpenGL takes a few frames to draw the first picture.
    QTest::qWait(2500);
    return host.screen()->grabWindow(host.winId());
}

const Screens::RegisterShot shot(QStringLiteral("dotplot3d_page"), shootDotplot3dPage);

} // namespace
