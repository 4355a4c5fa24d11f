/*
 * Tests file path fields and related small widgets: a line edit that flags a missing path, a
 * selector that opens a file or folder dialog, a collapsible group box, a visibility check
 * delegate, and scale bar drawing. Dialogs go through ScriptedDialogs, which records each request
 * and returns queued answers, so browse clicks never block. A click with nothing queued behaves as
 * a cancel.
 */
#include "guisupport/scripteddialogs.h"
#include "guisupport/widgetapplication.h"

#include "liblumetgui/widgets/collapsablegroupbox.h"
#include "liblumetgui/widgets/filelineedit.h"
#include "liblumetgui/widgets/fileselector.h"
#include "liblumetgui/widgets/scalebar.h"
#include "liblumetgui/widgets/visibleselectiondelegate.h"

#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

using TestSupport::ScriptedDialogs;

class FileFieldsTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
    // A field counts as flagged when its sheet contains this colour.
    static bool isOrange(const QLineEdit& edit) { return edit.styleSheet().contains(QStringLiteral("#f6a119")); }
};

TEST_F(FileFieldsTest, CheckingLineEditIsOrangeUntilItsTextNamesAnExistingFileOrFolder)
{
    QTemporaryFile file;
    // open() creates the file on disk, so its name is an existing path.
    ASSERT_TRUE(file.open());
    QTemporaryDir folder;
    FileLineEdit edit(true);
    EXPECT_TRUE(isOrange(edit));
    // The flagging sheet is scoped to the class selector, where the namespace separators appear as
    // "--".
    EXPECT_TRUE(edit.styleSheet().startsWith(QStringLiteral("Korvan--LibLumetGui--FileLineEdit{")));
    edit.setText(file.fileName() + QStringLiteral(".missing"));
    EXPECT_TRUE(isOrange(edit));
    edit.setText(file.fileName());
    EXPECT_FALSE(isOrange(edit));
    // Once the path exists, the whole sheet is replaced by the plain bordered one.
    EXPECT_EQ(edit.styleSheet(), QStringLiteral("border: 1px solid #E4E4E4;width:300; height:21"));
    // A folder counts as an existing path too.
    edit.setText(folder.path());
    EXPECT_FALSE(isOrange(edit));

    // Built with false, the field never checks its path, so even a missing one stays unflagged.
    FileLineEdit unchecked(false);
    EXPECT_FALSE(isOrange(unchecked));
    unchecked.setText(QStringLiteral("/no/such/file"));
    EXPECT_FALSE(isOrange(unchecked));
}

TEST_F(FileFieldsTest, SelectorTakesTheChosenPathAndIgnoresACancelledDialog)
{
    ScriptedDialogs scripted;
    FileSelector selector(true, QStringLiteral("Choose"), QStringLiteral("*.lmx"), false);
    QSignalSpy changed(&selector, &FileSelector::fileChanged);
    selector.lineEdit()->setText(QStringLiteral("/old"));
    // Cleared so that only emissions caused by the browse clicks are counted.
    changed.clear();

    // Nothing is queued, so the dialog acts as cancelled: no signal is emitted and the old text
    // stays. The request is still recorded with its mode, caption and filter.
    selector.browseButton()->click();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(selector.lineEdit()->text(), QStringLiteral("/old"));
    const auto& asked = scripted.last(ScriptedDialogs::Kind::File).file;
    EXPECT_EQ(asked.mode, FileRequest::Mode::Open);
    EXPECT_EQ(asked.caption, QStringLiteral("Choose"));
    EXPECT_EQ(asked.filter, QStringLiteral("*.lmx"));

    // The queued path is returned by the next dialog, written into the edit, and emitted once.
    scripted.queueFile(QStringLiteral("/new.lmx"));
    selector.browseButton()->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(selector.lineEdit()->text(), QStringLiteral("/new.lmx"));

    // With the last argument true, the request becomes a Directory dialog with ShowDirsOnly and no
    // filter.
    FileSelector folders(false, QStringLiteral("Folder"), QStringLiteral("*.png"), true);
    folders.onImageFileSelectionClicked();
    const auto& folderRequest = scripted.last(ScriptedDialogs::Kind::File).file;
    EXPECT_EQ(folderRequest.mode, FileRequest::Mode::Directory);
    EXPECT_TRUE(folderRequest.options.testFlag(QFileDialog::ShowDirsOnly));
    EXPECT_TRUE(folderRequest.filter.isEmpty());
}

TEST_F(FileFieldsTest, GroupBoxFoldsWidgetsOfNestedLayouts)
{
    auto* content = new QVBoxLayout;
    auto* outer = new QLabel(QStringLiteral("outer"));
    auto* inner = new QLabel(QStringLiteral("inner"));
    // The nested layout shows that folding reaches widgets inside sub-layouts, not only the
    // top-level ones.
    auto* nested = new QHBoxLayout;
    nested->addWidget(inner);
    content->addWidget(outer);
    content->addLayout(nested);
    CollapsableGroupBox box(QStringLiteral("Options"), content);
    // Shown so that isVisible reflects the hiding done by collapsing.
    box.show();
    ASSERT_TRUE(box.isChecked());

    // Collapsing unchecks the box and hides widgets at every depth; expanding shows them again.
    box.setCollapsed(true);
    EXPECT_FALSE(box.isChecked());
    EXPECT_FALSE(outer->isVisible());
    EXPECT_FALSE(inner->isVisible());
    box.setCollapsed(false);
    EXPECT_TRUE(inner->isVisible());

    // The check box itself: a click signal with the new state folds and unfolds.
    emit box.clicked(false);
    EXPECT_FALSE(inner->isVisible());
    emit box.clicked(true);
    EXPECT_TRUE(outer->isVisible());
}

TEST_F(FileFieldsTest, VisibilityCellTogglesOnlyEditableItemsAndOnlyWhenToggling)
{
    QStandardItemModel model(1, 2);
    auto* editable = new QStandardItem;
    editable->setCheckable(true);
    editable->setCheckState(Qt::Checked);
    auto* locked = new QStandardItem;
    locked->setCheckable(true);
    locked->setCheckState(Qt::Checked);
    locked->setEnabled(false);
    model.setItem(0, 0, editable);
    model.setItem(0, 1, locked);

    // A left-button release at (1, 1), inside the 40x30 option rect.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 30);
    VisibleSelectionDelegate toggling(true);
    // Each release toggles an enabled item and reports the event as handled, so two releases
    // return it to Checked.
    EXPECT_TRUE(toggling.editorEvent(&release, &model, option, editable->index()));
    EXPECT_EQ(editable->checkState(), Qt::Unchecked);
    EXPECT_TRUE(toggling.editorEvent(&release, &model, option, editable->index()));
    EXPECT_EQ(editable->checkState(), Qt::Checked);
    // For the disabled item the event is still reported as handled.
    EXPECT_TRUE(toggling.editorEvent(&release, &model, option, locked->index()));
    EXPECT_EQ(locked->checkState(), Qt::Checked) << "a disabled item is never toggled";

    VisibleSelectionDelegate displayOnly(false);
    // Built with false, the delegate leaves the state as it is.
    displayOnly.editorEvent(&release, &model, option, locked->index());
    EXPECT_EQ(locked->checkState(), Qt::Checked);

    // The icon is a 21-pixel square centred on (19, 14) of a 40x30 cell, reaching 10 pixels each
    // way.
    EXPECT_EQ(VisibleSelectionDelegate::iconRect(QRect(0, 0, 40, 30)), QRect(19 - 10, 14 - 10, 21, 21));
}

TEST_F(FileFieldsTest, VisibilityCellShowsTheEyeOnlyWhenChecked)
{
    QStandardItemModel model(1, 1);
    auto* item = new QStandardItem;
    item->setCheckable(true);
    model.setItem(0, 0, item);
    VisibleSelectionDelegate delegate(true);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 40, 30);
    auto render = [&] {
        QImage image(40, 30, QImage::Format_ARGB32);
        // Filled red so that white at the centre can only come from the delegate's own painting.
        image.fill(Qt::red);
        QPainter painter(&image);
        delegate.paint(&painter, option, item->index());
        return image;
    };
    item->setCheckState(Qt::Unchecked);
    const QImage empty = render();
    EXPECT_EQ(empty.pixelColor(20, 15), QColor(Qt::white));
    item->setCheckState(Qt::Checked);
    // When checked, the eye icon is drawn over the centre.
    EXPECT_NE(render().pixelColor(20, 15), QColor(Qt::white));
}

TEST_F(FileFieldsTest, ScaleBarIsWhiteOutlinedInBlackAtTheMarginFromTheAnchor)
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QPainter painter(&image);
    drawScaleBar(&painter, {300, 200, 50, 80, 2, 10, -15, 20, 10, 2}, QStringLiteral("1 mm"));
    painter.end();
    // The bar spans x 170 to 250 at y 148 to 150; a blue image stays blue well away from it.
    EXPECT_EQ(image.pixelColor(210, 149), QColor(Qt::white)) << "inside the bar";
    // Just above the bar the outline darkens the pixel, so its blue channel drops below 255.
    EXPECT_EQ(image.pixelColor(210, 147).blue() < 255, true) << "its black outline";
    EXPECT_EQ(image.pixelColor(20, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(290, 190), QColor(0, 0, 255)) << "nothing inside the margin";
}

} // namespace
} // namespace Korvan::LibLumetGui
