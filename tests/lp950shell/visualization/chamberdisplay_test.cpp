/*
 * Tests the chamber display: the colour mode it announces while being built and after button
 * clicks, which channel sets allow full colour, replacement of the channel buttons when another
 * experiment loads, and the buttons that drive the chamber image and exclusion editing. A
 * QSignalSpy can only connect once the object exists, so it misses signals sent from the
 * constructor. The first test therefore registers Qt's global signal hook around the construction
 * and records every changeColorMode argument. The fixture installs a non-regulated user stub and
 * scripted dialogs, then loads an image run into the data set in SetUp.
 */
#include "visualization/chamberdisplay.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"
#include "support/imagerunfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetgui/widgets/channelbutton.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetgui/widgets/colormodewidget.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

// Qt's hook for test tools that watch every signal, also those emitted before anything could
// connect to them (exported by QtCore, declared in its private headers).
struct QSignalSpyCallbackSet
{
    using BeginCallback = void (*)(QObject* caller, int signalOrMethodIndex, void** argv);
    using EndCallback = void (*)(QObject* caller, int signalOrMethodIndex);
    // Called before every signal emission of every object. The other three pointers are passed as
    // nullptr because only signals are watched.
    BeginCallback signal_begin_callback;
    BeginCallback slot_begin_callback;
    EndCallback signal_end_callback;
    EndCallback slot_end_callback;
};
// The test registers its callbacks just before building the display and passes nullptr right
// after, so only emissions made during construction are recorded.
void qt_register_signal_spy_callbacks(QSignalSpyCallbackSet* callbackSet);

namespace Korvan::Gui {
namespace {

using LibLumet::Index;

// A global, because the hook takes a plain function pointer with no place for context.
std::vector<int> emittedModes;

// The hook numbers signals alone, through the class hierarchy.
int signalIndexOf(const QMetaObject* metaObject, const QByteArray& name)
{
    // Counts signals only, because the hook's index ignores slots and other methods. For example,
    // if the method list were slot, signal A, slot, signal B, then B gets index 1. With overloaded
    // names the first signal matches, and a missing name gives -1, which no index equals.
    int signal = 0;
    for (int i = 0; i < metaObject->methodCount(); ++i) {
        const QMetaMethod method = metaObject->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        if (method.name() == name)
            return signal;
        ++signal;
    }
    return -1;
}

void recordColorMode(QObject* caller, int index, void** argv)
{
    // The hook sees emissions of every object, so the caller's type is checked before the index is
    // compared.
    if (qobject_cast<ChamberDisplay*>(caller) != nullptr
        && index == signalIndexOf(&ChamberDisplay::staticMetaObject, "changeColorMode"))
        emittedModes.push_back(*static_cast<int*>(argv[1]));
}

class ChamberDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        dataSet.loadExperiment(TestSupport::imageRun());
    }

    LibElectronicRecords::Testing::InstalledStub stub{false};
    TestSupport::ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

TEST_F(ChamberDisplayTest, AnnouncesTheFourColourModeWhenBuilt)
{
    emittedModes.clear();
    QSignalSpyCallbackSet callbacks{recordColorMode, nullptr, nullptr, nullptr};
    qt_register_signal_spy_callbacks(&callbacks);
    ChamberDisplay display(&dataSet);
    qt_register_signal_spy_callbacks(nullptr);
    // Exactly one announcement was made during construction.
    EXPECT_EQ(emittedModes, std::vector<int>{1});

    auto* modes = display.colorModeWidget();
    EXPECT_EQ(modes->colorMode(), LibLumetQt::ColorModes::Duplex);
    // In the initial mode the two-colour and population buttons start disabled.
    EXPECT_FALSE(modes->findChild<QPushButton*>("two_colors_btn")->isEnabled());
    EXPECT_FALSE(modes->findChild<QPushButton*>("population_selection")->isEnabled());

    QSignalSpy changed(&display, &ChamberDisplay::changeColorMode);
    // One click emits exactly one change with the new mode and applies that mode to the image as
    // well.
    QTest::mouseClick(modes->findChild<QPushButton*>("true_colors_btn"), Qt::LeftButton);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toInt(), LibLumetQt::ColorModes::Full);
    EXPECT_EQ(display.chamberImage()->colorMode(), LibLumetQt::ColorModes::Full);
}

TEST_F(ChamberDisplayTest, FullColourOnlyForTheStandardChannels)
{
    ChamberDisplay display(&dataSet);
    display.processNewChannelConfiguration({});
    auto* full = display.colorModeWidget()->findChild<QPushButton*>("true_colors_btn");
    EXPECT_TRUE(full->isEnabled());
    TestSupport::ImageRunOptions options;
    options.channels = {0, 2};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    // After an image run with channels {0, 2} is loaded and the configuration processed again, the
    // full-colour button turns off.
    display.processNewChannelConfiguration({});
    EXPECT_FALSE(full->isEnabled());
}

TEST_F(ChamberDisplayTest, ASecondExperimentReplacesTheChannelButtons)
{
    ChamberDisplay display(&dataSet);
    display.resize(900, 700);
    display.show();
    auto* first = display.channelSelection();
    EXPECT_NE(display.findChild<LibLumetGui::ChannelButton*>("ChannelButton5"), nullptr);
    TestSupport::ImageRunOptions options;
    options.channels = {0, 1};
    dataSet.loadExperiment(TestSupport::imageRun(options));
    // This trigger is what makes the display rebuild its channel selection.
    dataSet.triggerExperimentLoadedOrAdded();
    EXPECT_NE(display.channelSelection(), first);
    // The old buttons are deleted later through posted events, so those events are delivered
    // before the old button is looked for.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(display.findChild<LibLumetGui::ChannelButton*>("ChannelButton5"), nullptr);
    auto* second = display.findChild<LibLumetGui::ChannelButton*>("ChannelButton2");
    ASSERT_NE(second, nullptr);
    // A chamber is selected first so the image has something to switch channels on.
    display.onChamberSelectionChanged({Index(0)});
    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(display.chamberImage()->currentChannelIndex(), 1);
}

TEST_F(ChamberDisplayTest, ButtonsDriveTheImageAndForwardItsSignals)
{
    ChamberDisplay display(&dataSet);
    display.resize(900, 700);
    display.show();
    display.onChamberSelectionChanged({Index(0)});
    auto* image = display.chamberImage();
    ASSERT_FALSE(image->shownPixmap().isNull());
    QSignalSpy exclusions(&display, &ChamberDisplay::exclusionChanged);

    QTest::mouseClick(display.findChild<QPushButton*>("ChamberDisplay_contrast_plus"), Qt::LeftButton);
    // One press of the contrast button takes the contrast to 1.6.
    EXPECT_DOUBLE_EQ(image->currentContrast(), 1.6);
    QTest::mouseClick(display.findChild<QPushButton*>("ChamberDisplay_reset_btn"), Qt::LeftButton);
    EXPECT_TRUE(image->isImageOriginal());

    display.onPopulationSelected(LibLumetQt::PopulationSelection(dataSet.population(LibLumetQt::Population::Index(0)).zones,
                                                                 QColor(Qt::magenta)));
    auto* exclusionBox = display.findChild<QWidget*>("DropletExclusion");
    ASSERT_NE(exclusionBox, nullptr);
    const auto buttons = exclusionBox->findChildren<QPushButton*>();
    // Finds a button of the exclusion box by its text, or returns nullptr if none matches.
    const auto button = [&](const QString& text) {
        for (auto* candidate : buttons)
            if (candidate->text() == text)
                return candidate;
        return static_cast<QPushButton*>(nullptr);
    };
    QTest::mouseClick(button("Exclude displayed population"), Qt::LeftButton);
    QTest::mouseClick(button("Exclude"), Qt::LeftButton);
    // Excluding the displayed population and then applying stores four polygons for chamber 0 and
    // emits exclusionChanged once.
    EXPECT_EQ(dataSet.exclusionPolygons(Index(0)).size(), 4u);
    EXPECT_EQ(exclusions.count(), 1);
    QTest::mouseClick(button("Restore"), Qt::LeftButton);
    EXPECT_TRUE(dataSet.exclusionPolygons(Index(0)).empty());

    display.setExclusionButtonsEnabled(false);
    EXPECT_FALSE(button("Exclude")->isEnabled());
    EXPECT_FALSE(button("Restore")->isEnabled());
    EXPECT_FALSE(button("Exclude displayed population")->isEnabled());
    // Disabling the exclusion buttons leaves Cancel usable.
    EXPECT_TRUE(button("Cancel")->isEnabled());

    auto* slider = display.findChild<QSlider*>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(0);
    EXPECT_EQ(image->populationAlpha(), 0);
    // The opacity slider changes only the population's alpha; the four annotations remain.
    EXPECT_EQ(image->numberOfAnnotations(), 4);

    // No polygon in progress: nothing to cancel, and nothing trips.
    display.cancelPolygonCreation();
}

} // namespace
} // namespace Korvan::Gui
