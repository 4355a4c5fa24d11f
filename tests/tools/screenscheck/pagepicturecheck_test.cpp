/*
 * Writes page lists and pictures into a temporary folder and checks that checkPagePictures passes
 * a good list, reports each kind of fault with exactly its own message, and fails with no list or
 * an empty one.
 */
#include "pagepicturecheck.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace Korvan::Screens {
namespace {

// A 40 x 30 picture: white, with a black square in its lower right quarter.
QImage pictureWithSquare()
{
    // The square covers x 25 to 29 and y 20 to 24, so a rectangle reaching it shows two colours,
    // while the upper left 20 × 20 is all white.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(25, 20, 5, 5, Qt::black);
    return image;
}

class PagePictureCheckTest : public ::testing::Test
{
protected:
    void writeList(const QString& text)
    {
        QFile list(QDir(folder.path()).filePath("pages.txt"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // Every list gets the header line, which the check skips, so only the given text counts as
        // pages.
        list.write(("# picture\tx\ty\twidth\theight\tpage\n" + text).toUtf8());
    }
    void writePicture(const QString& name) { ASSERT_TRUE(pictureWithSquare().save(QDir(folder.path()).filePath(name))); }
    void writeBytes(const QString& name, const QByteArray& bytes)
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    QTemporaryDir folder;
};

TEST_F(PagePictureCheckTest, EveryPageWithAPictureThatShowsSomethingPasses)
{
    writePicture("0_a-b.png");
    writePicture("0_a-b--tab.png");
    // The second rectangle, from 20,15 to 40,30, is the lower right quarter and holds the square.
    writeList("0_a-b.png\t0\t0\t40\t30\tA / B\n0_a-b--tab.png\t20\t15\t20\t15\tA / B / Tab\n");
    EXPECT_TRUE(checkPagePictures(folder.path()).isEmpty());
}

struct Case
{
    const char* name;
    // The list's line for page "P", after the picture files were set up by `setUp`.
    const char* line;
    int setUp; // 0 nothing, 1 the good picture, 2 an empty file, 3 bytes that are no picture
    const char* problem;
};

class PagePictureCheckFaults : public PagePictureCheckTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(PagePictureCheckFaults, AreReported)
{
    const Case& c = GetParam();
    // good.png and its line come first in every case, so the single expected problem can only come
    // from P's line.
    writePicture("good.png");
    if (c.setUp == 1)
        writePicture("p.png");
    if (c.setUp == 2)
        writeBytes("p.png", {});
    if (c.setUp == 3)
        writeBytes("p.png", "not a picture");
    writeList(QString("good.png\t0\t0\t40\t30\tGood\n") + c.line);
    const QStringList problems = checkPagePictures(folder.path());
    // The problems are joined into the failure message, so an unexpected extra one is shown.
    ASSERT_EQ(problems.size(), 1) << problems.join("; ").toStdString();
    EXPECT_EQ(problems[0].toStdString(), c.problem);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PagePictureCheckFaults,
    ::testing::Values(Case{"Missing", "p.png\t0\t0\t40\t30\tP\n", 0, "P: no picture (p.png)"},
                      Case{"EmptyFile", "p.png\t0\t0\t40\t30\tP\n", 2, "P: empty picture file (p.png)"},
                      Case{"NotAPicture", "p.png\t0\t0\t40\t30\tP\n", 3, "P: unreadable picture (p.png)"},
                      // The page's part of the picture is white although the picture is not.
                      Case{"BlankPage", "p.png\t0\t0\t20\t20\tP\n", 1, "P: the page is blank, one colour (p.png)"},
                      Case{"PageOutsideItsPicture", "p.png\t50\t50\t10\t10\tP\n", 1, "P: the page lies outside its picture (p.png)"},
                      Case{"NameLeavingTheFolder", "../p.png\t0\t0\t40\t30\tP\n", 1,
                           "P: the picture name \"../p.png\" is not a file of the folder"},
                      Case{"UnreadableLine", "p.png\t0\tzero\t40\t30\tP\n", 1, "unreadable line: p.png\t0\tzero\t40\t30\tP"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(PagePictureCheckTest, NoListOrAnEmptyOneFails)
{
    // Without pages.txt the only problem is the missing list; a list holding only its header then
    // yields the "names no page" problem.
    EXPECT_EQ(checkPagePictures(folder.path()).size(), 1);
    writeList("");
    const QStringList problems = checkPagePictures(folder.path());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].contains("names no page"));
}

} // namespace
} // namespace Korvan::Screens
