/*
 * Tests the compensation matrix widget: a grid of spin boxes addressed as spinBox(column, row),
 * with row 0 holding each channel's translation and row r + 1 holding row r of the matrix, under
 * row and column header labels. The tests set values through the boxes, by typing, or through
 * setMatrix, and read them back through matrix(), the boxes' text and the valueChanged signal.
 * They also check clamping to each box's range, refusal of a singular matrix, and when header
 * texts are applied.
 */
#include "visualization/matrixwidget.h"

#include "guisupport/widgetapplication.h"

#include "libutils/runtimeerror.h"
#include "support/decimalcommalocale.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Korvan::Gui::Visualization {
namespace {

// Collects the label texts in the order the list holds them.
QStringList texts(const QList<QLabel*>& labels)
{
    QStringList result;
    for (const auto* label : labels)
        result << label->text();
    return result;
}

class MatrixWidgetTest : public ::testing::Test
{
protected:
    // Each test builds widgets, so the application must exist first.
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
};

TEST_F(MatrixWidgetTest, ANewWidgetOfSizeTwoShowsTheIdentityWithDisabledDiagonal)
{
    MatrixWidget widget(2);
    EXPECT_EQ(widget.objectName(), QStringLiteral("compensation_matrix_widget"));
    EXPECT_EQ(texts(widget.columnHeaderLabels()), (QStringList{"FAM", "HEX"}));
    // There is one row header more than there are channels, because NTC labels the translation row
    // 0.
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "FAM", "HEX"}));
    // Row labels are named by their grid row, so row 2 exists for two channels.
    EXPECT_NE(widget.findChild<QLabel*>(QStringLiteral("row_header_2")), nullptr);
    for (int column = 0; column < 2; ++column) {
        auto* diagonal = widget.spinBox(column, column + 1);
        // Coefficients show seven decimals. The diagonal is fixed at 1 and cannot be edited, while
        // translation boxes in row 0 stay enabled.
        EXPECT_EQ(diagonal->text(), QStringLiteral("1.0000000"));
        EXPECT_FALSE(diagonal->isEnabled());
        EXPECT_TRUE(widget.spinBox(column, 0)->isEnabled());
    }
    // The translation box of the second channel, found by name as automation does.
    auto* translation = widget.findChild<QDoubleSpinBox*>(QStringLiteral("compensation_matrix_widget_1_0"));
    ASSERT_NE(translation, nullptr);
    // The name follows the pattern widget name, column, row, so _1_0 is the translation box of
    // column 1.
    EXPECT_EQ(translation, widget.spinBox(1, 0));
    const auto matrix = widget.matrix();
    EXPECT_TRUE(matrix.isIdentity());
    EXPECT_EQ(matrix.size(), 2u);
}

TEST_F(MatrixWidgetTest, SetMatrixOfAnotherSizeRebuildsAndFillsTheGrid)
{
    MatrixWidget widget(2);
    // Nine coefficients in row-major order, then the three translations.
    const LibLumet::Compensation three({1, 0.1, 0.2, 0.05, 1, 0.3, 0.01, 0.02, 1, 100, 50, 25});
    widget.setMatrix(three);
    EXPECT_EQ(widget.dimension(), 3);
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "FAM", "HEX", "ROX"}));
    EXPECT_EQ(widget.columnHeaderLabels().size(), 3);
    // Row 1, column 2 of the matrix sits in column 2 at grid row 2.
    EXPECT_DOUBLE_EQ(widget.spinBox(2, 2)->value(), 0.3);
    // The translation of channel 0 sits at column 0 in grid row 0.
    EXPECT_DOUBLE_EQ(widget.spinBox(0, 0)->value(), 100.0);
    EXPECT_EQ(widget.matrix(), three);
}

TEST_F(MatrixWidgetTest, OneEditReportsOnceAndSetMatrixOncePerChangedBox)
{
    MatrixWidget widget(2);
    QSignalSpy spy(&widget, &MatrixWidget::valueChanged);
    widget.spinBox(1, 1)->setValue(0.25);
    // One edit emits valueChanged exactly once.
    EXPECT_EQ(spy.count(), 1);
    spy.clear();
    widget.setMatrix(LibLumet::Compensation({1, 0.25, 0.5, 1, 7, 0}));
    // 0.25 stays; 0.5 and the translation 7 change.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(MatrixWidgetTest, ValuesOutsideTheRangesAreClampedAndSingularMatricesRefused)
{
    MatrixWidget widget(2);
    // 70000 is clamped to 65535, the translation range's top, and 12 to 10, the coefficient
    // range's top. Box (1, 1) is the same entry that matrixValue(1, 0) reads.
    widget.spinBox(0, 0)->setValue(70000);
    widget.spinBox(1, 1)->setValue(12);
    const auto clamped = widget.matrix();
    EXPECT_DOUBLE_EQ(clamped.translation(0), 65535.0);
    EXPECT_DOUBLE_EQ(clamped.matrixValue(1, 0), 10.0);
    widget.spinBox(1, 1)->setValue(1);
    // With both off-diagonal boxes at 1, all four coefficients are 1 and the determinant is 1·1 −
    // 1·1 = 0.
    widget.spinBox(0, 2)->setValue(1);
    try {
        (void)widget.matrix();
        // Reached only if matrix() returned without throwing.
        FAIL() << "a singular matrix was accepted";
    } catch (const LibUtils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Matrix is not invertible");
    }
}

// Typed key by key, as a user does, whatever the user's locale: a value with a point is that
// value; a comma keeps the previous value rather than being dropped ("0,25" read as 25).
TEST_F(MatrixWidgetTest, TypedValuesReachTheMatrixAsTypedUnderEitherLocale)
{
    struct Case
    {
        int column;
        int row;
        const char* typed;
        double translation;
        double coefficient;
        QString shown;
    };
    // Translations are shown with two decimals and coefficients with seven. Every rejected text
    // leaves the default value 0.
    const Case cases[] = {
        {1, 1, "0.25", 0.0, 0.25, "0.2500000"},   {1, 1, "-0.125", 0.0, -0.125, "-0.1250000"},
        {1, 1, "0,25", 0.0, 0.0, "0.0000000"},    {0, 0, "1234.5", 1234.5, 0.0, "1234.50"},
        {0, 0, "1,5", 0.0, 0.0, "0.00"},          {0, 0, "1.234,5", 0.0, 0.0, "0.00"},
    };
    TestSupport::inEitherLocale([&](const std::string& where) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed + where);
            // A fresh widget per case makes the "previous value" the default 0.
            MatrixWidget widget(2);
            auto* box = widget.spinBox(c.column, c.row);
            box->setFocus();
            // Focus and select-all make the typed keys replace the whole text; Return then commits
            // it.
            box->selectAll();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_EQ(box->text(), c.shown);
            const auto matrix = widget.matrix();
            EXPECT_EQ(matrix.translation(0), c.translation);
            EXPECT_EQ(matrix.matrixValue(1, 0), c.coefficient);
        }
    });
}

TEST_F(MatrixWidgetTest, HeaderTextsOfTheWrongLengthWaitForTheNextRebuild)
{
    MatrixWidget widget(2);
    // Three row texts and two column texts fit the current size of two, so both are applied at
    // once.
    widget.setHeaderLabels({"NTC", "A", "B"}, {"ChA", "ChB"});
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "A", "B"}));
    EXPECT_EQ(texts(widget.columnHeaderLabels()), (QStringList{"ChA", "ChB"}));
    // These lengths fit a size of three, so they are kept rather than applied, and the labels stay
    // as they were.
    widget.setHeaderLabels({"NTC", "A", "B", "C"}, {"X", "Y", "Z"});
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "A", "B"}));
    EXPECT_EQ(texts(widget.columnHeaderLabels()), (QStringList{"ChA", "ChB"}));
    // The rebuild at size three uses the texts kept from the call before.
    widget.setMatrix(LibLumet::Compensation(3));
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "A", "B", "C"}));
    EXPECT_EQ(texts(widget.columnHeaderLabels()), (QStringList{"X", "Y", "Z"}));
    // Too few row texts for a larger grid: the defaults.
    widget.setMatrix(LibLumet::Compensation(4));
    // A size of four needs five row texts and only four are held, so the default names are used.
    EXPECT_EQ(texts(widget.rowHeaderLabels()), (QStringList{"NTC", "FAM", "HEX", "ROX", "ATTO-590"}));
}

TEST_F(MatrixWidgetTest, MoreThanSevenChannelsHaveNoDefaultNames)
{
    // Default channel names run out after seven, so asking for eight throws.
    EXPECT_THROW(MatrixWidget(8), std::out_of_range);
}

} // namespace
} // namespace Korvan::Gui::Visualization
