/*
 * Tests several display widgets: the colour cell delegate, the coloured ball geometry, the colour
 * mode button strip, the comment editor bound to an experiment data set, the experiment name
 * strip, and a label-value pair filled from a callback. Widgets bound to ExperimentDataSet are
 * driven by emitting its signals or by sending events directly. The tests then read back labels,
 * tooltips, pixmaps and the data set.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/widgets/colordelegate.h"
#include "liblumetgui/widgets/coloredballwidget.h"
#include "liblumetgui/widgets/colormodewidget.h"
#include "liblumetgui/widgets/commenteditor.h"
#include "liblumetgui/widgets/commentwidget.h"
#include "liblumetgui/widgets/experimentnamewidget.h"
#include "liblumetgui/widgets/labelandvaluewidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "support/datasetfixtures.h"
#include "support/saveservices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

namespace ColorModes = LibLumetQt::ColorModes;

class DisplayWidgetsTest : public ::testing::Test
{
protected:
    // The widget application first: the services' fixture would otherwise make a plain one.
    void SetUp() override
    {
        TestSupport::ensureWidgetApplication();
        services = std::make_unique<TestSupport::SaveServices>(false, nullptr);
    }
    // Held by the fixture, so the services stay alive for the whole test body.
    std::unique_ptr<TestSupport::SaveServices> services;
};

TEST_F(DisplayWidgetsTest, ColorSwatchIsEighteenOrNineteenPixelsCentred)
{
    struct Case
    {
        QRect cell;
        QRect swatch;
    };
    // A 30x24 cell gives an 18-pixel swatch at ((30-18)/2, (24-18)/2) = (6, 3). A 31x25 cell gives
    // 19 pixels, also at (6, 3). An 18x18 cell at (10, 20) is filled exactly, with no margin.
    for (const Case& row : {Case{QRect(0, 0, 30, 24), QRect(6, 3, 18, 18)}, Case{QRect(0, 0, 31, 25), QRect(6, 3, 19, 19)},
                            Case{QRect(10, 20, 18, 18), QRect(10, 20, 18, 18)}})
        EXPECT_EQ(ColorDelegate::swatchRect(row.cell), row.swatch);

    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem;
    // The delegate reads the colour from Qt::UserRole + 1, so it is stored there rather than in a
    // standard role.
    item->setData(QColor(Qt::red), Qt::UserRole + 1);
    model.setItem(0, 0, item);
    ColorDelegate delegate;
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 30, 24);
    QImage image(30, 24, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    delegate.paint(&painter, option, item->index());
    painter.end();
    // (15, 12) lies inside the swatch, which spans x 6 to 23 and y 3 to 20. (2, 12) lies in the
    // left margin.
    EXPECT_EQ(image.pixelColor(15, 12), QColor(Qt::red));
    EXPECT_NE(image.pixelColor(2, 12), QColor(Qt::red));
}

TEST_F(DisplayWidgetsTest, ColoredBallDiscSizeAndColour)
{
    // The disc is smaller than its rect: 14 gives 8 and 20 gives 12.
    EXPECT_EQ(Impl::ColoredBallWidget::discRect(QRect(0, 0, 14, 14)).size(), QSize(8, 8));
    EXPECT_EQ(Impl::ColoredBallWidget::discRect(QRect(0, 0, 20, 20)).size(), QSize(12, 12));
    ColoredBallWidget ball(Qt::red, 20);
    // The second constructor argument sets the size of the disc widget.
    EXPECT_EQ(ball.disc()->size(), QSize(20, 20));
    ball.changeColor(Qt::blue);
    EXPECT_EQ(ball.disc()->color(), QColor(Qt::blue));
}

TEST_F(DisplayWidgetsTest, ColorModeButtonsFollowTheirEnabledState)
{
    ColorModeWidget widget(ColorModes::Full);
    auto* simplex = widget.findChild<QPushButton*>(QStringLiteral("two_colors_btn"));
    auto* duplex = widget.findChild<QPushButton*>(QStringLiteral("four_colors_btn"));
    auto* full = widget.findChild<QPushButton*>(QStringLiteral("true_colors_btn"));
    auto* population = widget.findChild<QPushButton*>(QStringLiteral("population_selection"));
    ASSERT_TRUE(simplex && duplex && full && population);
    // At start only the full-colour buttons are usable. Simplex and duplex must be enabled before
    // they can be chosen.
    EXPECT_FALSE(simplex->isEnabled());
    EXPECT_FALSE(duplex->isEnabled());
    EXPECT_TRUE(full->isChecked());
    EXPECT_EQ(widget.colorMode(), ColorModes::Full);

    QSignalSpy changed(&widget, &ColorModeWidget::colorModeChanged);
    // Asking for a disabled mode is ignored: no signal is emitted and the mode stays Full.
    widget.setColorMode(ColorModes::Simplex);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(widget.colorMode(), ColorModes::Full);

    widget.enableSimplexColorMode(true);
    widget.setColorMode(ColorModes::Simplex);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).toInt(), ColorModes::Simplex);
    EXPECT_EQ(widget.colorMode(), ColorModes::Simplex);

    widget.setColorMode(ColorModes::Simplex);
    EXPECT_EQ(changed.count(), 1) << "an enabled button emits also when already checked";
    // 3 has no button, so no signal is emitted.
    widget.setColorMode(3);
    EXPECT_EQ(changed.count(), 1);
    widget.setColorMode(ColorModes::PopulationSelection);
    EXPECT_EQ(widget.colorMode(), ColorModes::PopulationSelection);

    // A window frozen for a heavy task disables every button with it; the pages still set the mode.
    QWidget frozen;
    widget.setParent(&frozen);
    frozen.setEnabled(false);
    widget.setColorMode(ColorModes::Full);
    EXPECT_EQ(widget.colorMode(), ColorModes::Full);
    EXPECT_EQ(changed.takeLast().at(0).toInt(), ColorModes::Full);
    // Detached before frozen goes out of scope. frozen is declared later, so it is destroyed first
    // and would otherwise delete widget as its child before widget's own destructor runs.
    widget.setParent(nullptr);

    ColorModeWidget simplexFirst(ColorModes::Simplex);
    EXPECT_TRUE(simplexFirst.findChild<QPushButton*>(QStringLiteral("two_colors_btn"))->isChecked());
    // When the start value has no button, no button is checked and colorMode falls back to
    // PopulationSelection.
    ColorModeWidget none(3);
    EXPECT_EQ(none.colorMode(), ColorModes::PopulationSelection) << "no button checked";
}

TEST_F(DisplayWidgetsTest, LeavingTheCommentEditorStoresAndAuditsTheComment)
{
    LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(TestSupport::loadedRun({{1, 10}}));
    // Cleared so the isModified check below reflects only the editor's write.
    dataSet.setModified(false);
    CommentWidget widget(&dataSet);
    auto* editor = widget.findChild<CommentEditor*>(QStringLiteral("comment_editor"));
    ASSERT_NE(editor, nullptr);
    QSignalSpy finished(editor, &CommentEditor::editionProbablyFinished);

    editor->setPlainText(QStringLiteral("checked twice"));
    QFocusEvent focusOut(QEvent::FocusOut);
    // sendEvent delivers the focus-out at once, so the comment is stored before the checks. The
    // editor never needs to be shown or focused.
    QApplication::sendEvent(editor, &focusOut);
    EXPECT_EQ(finished.count(), 1);
    // The data set keeps the comment as a wide string.
    EXPECT_EQ(dataSet.experiment().comment, L"checked twice");
    EXPECT_TRUE(dataSet.isModified());

    dataSet.experiment().comment = L"from the file";
    // updateValues pulls the data set's comment back into the editor and overwrites the typed
    // text.
    widget.updateValues();
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("from the file"));
}

TEST_F(DisplayWidgetsTest, ExperimentNameStripShowsNameAndMarks)
{
    LibLumetQt::Data::ExperimentDataSet dataSet;
    ExperimentNameWidget widget(&dataSet);
    auto* name = widget.findChild<QLabel*>(QStringLiteral("ExperimentNameLabel"));
    auto* compensation = widget.findChild<QLabel*>(QStringLiteral("compensation_icon"));
    ASSERT_TRUE(name && compensation);
    EXPECT_EQ(name->text(), QStringLiteral("---"));
    EXPECT_EQ(widget.width(), 300);

    emit dataSet.experimentNameChanged(QStringLiteral("*Run"));
    EXPECT_EQ(name->text(), QStringLiteral("---")) << "the name arrives queued";
    // Runs the queued call that sets the name and tooltip.
    QApplication::processEvents();
    EXPECT_EQ(name->text(), QStringLiteral("*Run"));
    EXPECT_EQ(name->toolTip(), QStringLiteral("*Run"));

    // The compensation and signature signals update the labels straight away, without
    // processEvents.
    emit dataSet.compensationApplied(true);
    EXPECT_FALSE(compensation->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(compensation->toolTip(), QStringLiteral("Compensation is applied"));
    emit dataSet.signatureChanged(true);
    EXPECT_EQ(widget.signatureLabel()->toolTip(), QStringLiteral("The experiment has been signed."));
    emit dataSet.signatureChanged(false);
    // Passing false removes both the signature pixmap and its tooltip.
    EXPECT_TRUE(widget.signatureLabel()->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_TRUE(widget.signatureLabel()->toolTip().isEmpty());
}

TEST_F(DisplayWidgetsTest, LabelAndValueAsksItsCallbackOnEveryRefresh)
{
    QString current = QStringLiteral("first");
    // The label text also makes up the object names of both labels, as label_... and
    // value_for_....
    LabelAndValueWidget widget(nullptr, QStringLiteral("Standard Experiment Name"), [&] { return current; }, 0);
    auto* value = widget.findChild<QLabel*>(QStringLiteral("value_for_Standard Experiment Name"));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(widget.findChild<QLabel*>(QStringLiteral("label_Standard Experiment Name")), nullptr);
    // Construction does not call the callback, so the value stays empty until the first
    // updateValues.
    EXPECT_TRUE(value->text().isEmpty());
    widget.updateValues();
    EXPECT_EQ(value->text(), QStringLiteral("first"));
    current = QStringLiteral("second");
    // The callback captures current by reference, so each refresh shows its latest value.
    widget.updateValues();
    EXPECT_EQ(value->text(), QStringLiteral("second"));
}

} // namespace
} // namespace Korvan::Gui
