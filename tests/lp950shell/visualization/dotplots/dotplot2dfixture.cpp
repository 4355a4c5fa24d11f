/*
 * Builds a plot data set with an electronic-records stub and a user allowed to analyse, so edits
 * land in an audit trail. It also shows plots at a fixed size and sends clicks and drags to their
 * canvas. load must come before show or prepare, since both read dataSet. auditTrail and lastAudit
 * read back the messages the plots' edits append.
 */
#include "lp950shell/visualization/dotplots/dotplot2dfixture.h"

#include "guisupport/widgetapplication.h"

#include "liblumetqt/model/chamber.h"

#include <qwt_plot_canvas.h>
#include <qwt_scale_map.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

void Dotplot2dFixture::load(TestSupport::PlotFixture fixture)
{
    TestSupport::ensureWidgetApplication();
    dataSet = TestSupport::plotDataSet(fixture);
    // After the data set, whose research stub is published on first use; the previous stub goes
    // first, since it puts back what it found.
    stub.reset();
    stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
    // A user with the Analyst role is logged in, so edits are allowed until logOut replaces the
    // stub.
    stub->logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
    // Gives the experiment regulatory data starting with an empty audit trail, which auditTrail()
    // reads.
    dataSet->experiment().regulatoryData().emplace(std::nullopt, std::vector<LibElectronicRecords::AuditTrailEntry>{});
}

TestSupport::PlotFixture Dotplot2dFixture::allPatterns(std::size_t count)
{
    TestSupport::PlotFixture fixture;
    std::vector<unsigned> chamber;
    // Each pattern 0 to 7 is repeated count times in order, so count 4 gives 32 droplets; both
    // chambers get the same list.
    for (unsigned pattern = 0; pattern < 8; ++pattern)
        for (std::size_t d = 0; d < count; ++d)
            chamber.push_back(pattern);
    fixture.chambers = {chamber, chamber};
    return fixture;
}

void Dotplot2dFixture::prepare(Dotplot2d& plot, std::vector<LibLumet::Index> chambers)
{
    // A fixed size keeps the canvas pixel of a given plot point the same from test to test.
    plot.resize(500, 400);
    plot.updateAxis(LibLumetQt::Data::axisParametersOf(dataSet.get()));
    plot.show();
    plot.setSelection(std::move(chambers), {});
    plot.updateLayout();
    plot.redraw();
    // Handles pending events so layout and painting are done before a test presses on the canvas.
    QApplication::processEvents();
}

QPoint Dotplot2dFixture::canvasPoint(const Dotplot2d& plot, double x, double y)
{
    // Truncates each mapped coordinate to a whole pixel.
    return {static_cast<int>(plot.canvasMap(QwtPlot::xBottom).transform(x)),
            static_cast<int>(plot.canvasMap(QwtPlot::yLeft).transform(y))};
}

void Dotplot2dFixture::press(Dotplot2d& plot, QPoint onCanvas, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // A press and release at one point, that is, a click.
    QTest::mousePress(plot.canvas(), button, modifiers, onCanvas);
    QTest::mouseRelease(plot.canvas(), button, modifiers, onCanvas);
}

void Dotplot2dFixture::drag(Dotplot2d& plot, QPoint from, QPoint to)
{
    // Each move reports the left button held, as during a real drag.
    const auto move = [&plot](QPoint at) {
        QMouseEvent event(QEvent::MouseMove, at, plot.canvas()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(plot.canvas(), &event);
    };
    QTest::mousePress(plot.canvas(), Qt::LeftButton, Qt::NoModifier, from);
    // Passes through the midpoint, so the canvas sees a move before the final one.
    move(from + (to - from) / 2);
    move(to);
    QTest::mouseRelease(plot.canvas(), Qt::LeftButton, Qt::NoModifier, to);
}

std::vector<std::wstring> Dotplot2dFixture::auditTrail() const
{
    std::vector<std::wstring> messages;
    for (const auto& entry : dataSet->experiment().auditTrail())
        messages.push_back(entry.message);
    return messages;
}

std::wstring Dotplot2dFixture::lastAudit() const
{
    const auto trail = auditTrail();
    // Empty when no entry has been written.
    return trail.empty() ? std::wstring() : trail.back();
}

std::wstring Dotplot2dFixture::chamberName(std::size_t chamber) const
{
    return dataSet->experiment().chamber(LibLumet::Index(chamber)).displayName();
}

std::wstring Dotplot2dFixture::channelName(std::uint64_t channel) const
{
    return dataSet->channelName(channel).toStdWString();
}

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
