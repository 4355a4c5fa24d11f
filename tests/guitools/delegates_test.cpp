/*
 * Tests the item delegates and the colour editor, each on a bare editor or delegate with a
 * one-cell QStandardItemModel instead of a view. The fixture makes the widget application before
 * any widget and supplies a default style option. The tests cover which delegate each column kind
 * creates, each editor's validation and range, and the round trip of setEditorData and
 * setModelData. They also cover how the dilution editor treats a decimal comma and text not yet
 * finished, and that the colour editor emits only when the scripted colour dialog returns a
 * colour.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "guitools/delegates/abstractdelegate.h"
#include "guitools/delegates/checkboxdelegate.h"
#include "guitools/delegates/dillutiondelegate.h"
#include "guitools/delegates/stringdelegate.h"
#include "guitools/delegates/typedelegate.h"
#include "guitools/widgets/coloreditor.h"
#include "support/decimalcommalocale.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace Korvan::LumetGui::Tarnwell {
namespace {

using namespace ExperimentMvc::Delegates;

class DelegatesTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
    // Default-constructed and shared by the tests; none of them sets geometry or state on it.
    QStyleOptionViewItem option;
};

TEST_F(DelegatesTest, ColumnKindChoosesTheDelegate)
{
    // Parent of every delegate the loop creates, so they are deleted with it at the end of the
    // test.
    QObject owner;
    struct Case
    {
        int kind;
        const char* className;
    };
    // Kinds 1 and 2 both give the dilution delegate; the class name is checked through the
    // meta-object, which carries the full namespace.
    for (const Case& row : {Case{0, "Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates::TypeDelegate"},
                            Case{1, "Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates::DillutionDelegate"},
                            Case{2, "Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates::DillutionDelegate"},
                            Case{3, "Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates::StringDelegate"},
                            Case{4, "Korvan::LumetGui::Tarnwell::ExperimentMvc::Delegates::CheckBoxDelegate"}}) {
        QStyledItemDelegate* delegate = createDelegate(row.kind, &owner);
        ASSERT_NE(delegate, nullptr) << row.kind;
        EXPECT_STREQ(delegate->metaObject()->className(), row.className);
        EXPECT_EQ(delegate->parent(), &owner);
    }
    // Kinds outside 0 to 4, negative ones included, give no delegate.
    for (int kind : {5, -1, 100})
        EXPECT_EQ(createDelegate(kind, &owner), nullptr) << kind;
}

TEST_F(DelegatesTest, FileNameTextRefusesForbiddenCharacters)
{
    StringDelegate delegate;
    QWidget parent;
    auto* editor = qobject_cast<QLineEdit*>(delegate.createEditor(&parent, option, QModelIndex()));
    ASSERT_NE(editor, nullptr);
    struct Case
    {
        QString text;
        QValidator::State state;
    };
    // Spaces, underscores and parentheses pass. Each of "/", "\" and ":" is refused alone, and the
    // other forbidden characters are refused as a group. The empty text is Acceptable.
    for (Case row : {Case{QStringLiteral("plate_1 (rerun)"), QValidator::Acceptable},
                     Case{QStringLiteral("a/b"), QValidator::Invalid}, Case{QStringLiteral("a\\b"), QValidator::Invalid},
                     Case{QStringLiteral("x:y"), QValidator::Invalid}, Case{QStringLiteral("w*\"<>|?"), QValidator::Invalid},
                     Case{QString(), QValidator::Acceptable}}) {
        // validate takes the cursor position by reference, so it needs a variable.
        int position = 0;
        EXPECT_EQ(editor->validator()->validate(row.text, position), row.state) << row.text.toStdString();
    }
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("A1"));
    // The line edit is filled from the model and written back to it through the delegate, not by
    // editing the model directly.
    delegate.setEditorData(editor, model.index(0, 0));
    EXPECT_EQ(editor->text(), QStringLiteral("A1"));
    editor->setText(QStringLiteral("B2"));
    delegate.setModelData(editor, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("B2"));
}

TEST_F(DelegatesTest, TypeEditorOffersTheFourTypes)
{
    TypeDelegate delegate;
    QWidget parent;
    auto* editor = qobject_cast<QComboBox*>(delegate.createEditor(&parent, option, QModelIndex()));
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->count(), 4);
    EXPECT_EQ(editor->itemText(0), QStringLiteral("U"));
    EXPECT_EQ(editor->itemText(3), QStringLiteral("S"));
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("P"));
    delegate.setEditorData(editor, model.index(0, 0));
    // "P" is item 2 of U, N, P, S; choosing item 1 then writes "N".
    EXPECT_EQ(editor->currentIndex(), 2);
    editor->setCurrentIndex(1);
    delegate.setModelData(editor, &model, model.index(0, 0));
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("N"));
}

TEST_F(DelegatesTest, DilutionEditorRefusesZero)
{
    DillutionDelegate delegate;
    QWidget parent;
    auto* editor = qobject_cast<QDoubleSpinBox*>(delegate.createEditor(&parent, option, QModelIndex()));
    ASSERT_NE(editor, nullptr);
    // A positive minimum is how zero is refused: the spin box clamps any smaller value up to the
    // minimum.
    EXPECT_GT(editor->minimum(), 0.0);
    EXPECT_EQ(editor->maximum(), std::numeric_limits<double>::max());
    EXPECT_EQ(editor->decimals(), 2);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), QStringLiteral("2.5"));
    delegate.setEditorData(editor, model.index(0, 0));
    EXPECT_DOUBLE_EQ(editor->value(), 2.5);
    editor->setValue(0);
    // setValue(0) is clamped rather than refused, so the editor holds minimumFactor and that is
    // what reaches the model.
    EXPECT_DOUBLE_EQ(editor->value(), DillutionDelegate::minimumFactor);
    delegate.setModelData(editor, &model, model.index(0, 0));
    EXPECT_DOUBLE_EQ(model.data(model.index(0, 0)).toDouble(), DillutionDelegate::minimumFactor);
}

// A dilution or reference concentration typed key by key reaches the model as typed under either
// locale; a comma keeps the value the editor opened with (the editor's range would otherwise make
// "0,5" the 5 of grouped digits), and the table shows the value with a point.
TEST_F(DelegatesTest, DilutionEditorTakesWhatIsTypedWithAPointUnderEitherLocale)
{
    // Each case starts from a model value of 2.5, so an expected 2.5 means the typed text was not
    // taken; "0,5" and "1,234.5" both keep it.
    const std::pair<const char*, double> cases[] = {{"0.5", 0.5}, {"1234.5", 1234.5}, {"0,5", 2.5}, {"1,234.5", 2.5}};
    for (const bool comma : {false, true}) {
        // With comma set, a DecimalCommaLocale lives for that pass of the outer loop; without it,
        // none is made.
        std::optional<TestSupport::DecimalCommaLocale> locale;
        if (comma)
            locale.emplace();
        DillutionDelegate delegate;
        // Checked once per locale: the shown text keeps a point even when the comma locale is in
        // place.
        EXPECT_EQ(delegate.displayText(0.1, QLocale()), QStringLiteral("0.1"));
        for (const auto& [typed, value] : cases) {
            SCOPED_TRACE(std::string(typed) + (comma ? " under a decimal comma" : " in the C locale"));
            QWidget parent;
            auto* editor = qobject_cast<QDoubleSpinBox*>(delegate.createEditor(&parent, option, QModelIndex()));
            ASSERT_NE(editor, nullptr);
            QStandardItemModel model(1, 1);
            model.setData(model.index(0, 0), 2.5);
            delegate.setEditorData(editor, model.index(0, 0));
            // Focus and a full selection make the typed keys replace the 2.5 shown instead of
            // adding to it.
            editor->setFocus();
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(typed));
            // Return makes the spin box interpret its text before the delegate reads the value.
            QTest::keyClick(editor, Qt::Key_Return);
            delegate.setModelData(editor, &model, model.index(0, 0));
            EXPECT_EQ(model.data(model.index(0, 0)).toDouble(), value);
        }
    }
}

// A view commits an editor whose focus leaves before the editor sees it leave: the complete value
// typed so far reaches the model, a text held as unfinished (a comma) leaves the model as it was.
TEST_F(DelegatesTest, DilutionEditorCommittedWhileTypingTakesOnlyCompleteValues)
{
    // No Return is sent, so the delegate reads the editor while the text is still as typed: "12"
    // arrives as 12, while "1,2" is held as unfinished and leaves 2.5.
    const std::pair<const char*, double> cases[] = {{"0.5", 0.5}, {"12", 12.0}, {"0,5", 2.5}, {"1,2", 2.5}};
    // The lambda's argument is added to each trace message, so a failure names the locale it ran
    // under.
    TestSupport::inEitherLocale([&](const std::string& where) {
        DillutionDelegate delegate;
        for (const auto& [typed, value] : cases) {
            SCOPED_TRACE(typed + where);
            QWidget parent;
            auto* editor = qobject_cast<QDoubleSpinBox*>(delegate.createEditor(&parent, option, QModelIndex()));
            ASSERT_NE(editor, nullptr);
            QStandardItemModel model(1, 1);
            model.setData(model.index(0, 0), 2.5);
            delegate.setEditorData(editor, model.index(0, 0));
            editor->selectAll();
            QTest::keyClicks(editor, QString::fromLatin1(typed));
            delegate.setModelData(editor, &model, model.index(0, 0));
            EXPECT_EQ(model.data(model.index(0, 0)).toDouble(), value);
        }
    });
}

TEST_F(DelegatesTest, CheckBoxTogglesOnReleaseOfEditableItemsOnly)
{
    QStandardItemModel model(1, 2);
    auto* editable = new QStandardItem;
    editable->setCheckable(true);
    editable->setCheckState(Qt::Checked);
    auto* locked = new QStandardItem;
    locked->setCheckable(true);
    locked->setCheckState(Qt::Unchecked);
    // setCheckable set ItemIsUserCheckable, so clearing it here keeps the check state on the item
    // but takes it out of the user's reach.
    locked->setFlags(locked->flags() & ~Qt::ItemIsUserCheckable);
    model.setItem(0, 0, editable);
    model.setItem(0, 1, locked);
    CheckBoxDelegate delegate;
    // The press carries LeftButton among the buttons held; the release holds none.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);

    delegate.editorEvent(&press, &model, option, editable->index());
    EXPECT_EQ(editable->checkState(), Qt::Checked) << "a press alone changes nothing";
    // The release is consumed and toggles: Qt::Unchecked is 0, so toBool false means Checked
    // became Unchecked, and the next release turns it back.
    EXPECT_TRUE(delegate.editorEvent(&release, &model, option, editable->index()));
    EXPECT_FALSE(editable->data(Qt::CheckStateRole).toBool());
    EXPECT_TRUE(delegate.editorEvent(&release, &model, option, editable->index()));
    EXPECT_TRUE(editable->data(Qt::CheckStateRole).toBool());
    // The release on the locked item is still consumed, but its state stays Unchecked.
    EXPECT_TRUE(delegate.editorEvent(&release, &model, option, locked->index()));
    EXPECT_EQ(locked->checkState(), Qt::Unchecked);
}

TEST_F(DelegatesTest, CheckBoxPictureAndIconSquare)
{
    const QString unchecked = QStringLiteral(":/images/Global_Check_unchecked.png");
    const QString checked = QStringLiteral(":/images/Global_Check.png");
    // 0 gives the unchecked picture; 1, Qt::Checked and true all give the checked one.
    EXPECT_EQ(CheckBoxDelegate::pictureOf(QVariant(0)), unchecked);
    EXPECT_EQ(CheckBoxDelegate::pictureOf(QVariant(int(Qt::Checked))), checked);
    EXPECT_EQ(CheckBoxDelegate::pictureOf(QVariant(true)), checked);
    EXPECT_EQ(CheckBoxDelegate::pictureOf(QVariant(1)), checked);
    // 30 high: half ceil(10.5) = 11, side ceil(21) = 21.
    EXPECT_EQ(CheckBoxDelegate::iconRect(QRect(0, 0, 40, 30)), QRect(19 - 11, 14 - 11, 21, 21));
}

TEST_F(DelegatesTest, ColorEditorEmitsOnlyForAChosenColour)
{
    // Made before the editor so that it is installed when the editor opens its dialog. Nothing is
    // queued yet, so the first click is cancelled.
    TestSupport::ScriptedDialogs scripted;
    ColorEditor editor;
    QSignalSpy changed(&editor, &ColorEditor::colorChanged);
    EXPECT_FALSE(editor.color().isValid());
    editor.setColor(Qt::red);
    EXPECT_EQ(editor.color(), QColor(Qt::red));
    EXPECT_EQ(changed.count(), 0);

    editor.click();
    EXPECT_EQ(changed.count(), 0) << "cancelled";
    EXPECT_EQ(editor.color(), QColor(Qt::red));
    // The colour dialog's title is what the log keeps as the call's text.
    EXPECT_EQ(scripted.last(TestSupport::ScriptedDialogs::Kind::Color).text, QStringLiteral("Select Color"));

    // Queued just before the second click, which is the click that takes this answer.
    scripted.queueColor(Qt::blue);
    editor.click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QColor>(), QColor(Qt::blue));
    EXPECT_EQ(editor.color(), QColor(Qt::blue));
}

} // namespace
} // namespace Korvan::LumetGui::Tarnwell
