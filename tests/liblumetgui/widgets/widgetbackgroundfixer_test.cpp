/*
 * Checks that wrapping a QWidget subclass in WidgetBackgroundFixer makes its style-sheet
 * background paint. Two children share the object name that one red rule selects, and a grab of
 * the parent shows red only under the wrapped child.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QImage>

#include <gtest/gtest.h>

namespace Korvan::LibLumetGui {
namespace {

// A QWidget subclass, as the pages are: without the fixer its style-sheet background stays unpainted.
class PlainSubclass : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
};

TEST(WidgetBackgroundFixerTest, PaintsTheStyleSheetBackgroundOfASubclass)
{
    TestSupport::ensureWidgetApplication();
    QWidget parent;
    parent.setStyleSheet(QStringLiteral("QWidget#page { background-color: #ff0000; }"));
    parent.resize(40, 40);
    auto* plain = new PlainSubclass(&parent);
    plain->setObjectName(QStringLiteral("page"));
    plain->setGeometry(0, 0, 20, 20);
    auto* fixed = new WidgetBackgroundFixer<PlainSubclass>(&parent);
    fixed->setObjectName(QStringLiteral("page"));
    fixed->setGeometry(20, 20, 20, 20);

    // grab renders the parent together with its children. Pixel (10, 10) lies inside the plain
    // child at 0..20 and pixel (30, 30) inside the wrapped one at 20..40, so each check looks at
    // exactly one child.
    const QImage image = parent.grab().toImage();
    EXPECT_NE(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(30, 30), QColor(Qt::red));
}

} // namespace
} // namespace Korvan::LibLumetGui

#include "widgetbackgroundfixer_test.moc"
