/*
 * Tests the picture writer, which writes images in call order in the background. write returns an
 * empty path, or the path of an earlier picture that failed, and once a failure occurs nothing
 * more is written. finish reports a failure still pending, and each failure is reported only once.
 * Destroying a writer waits for any picture in flight.
 */
#include "visualization/plotpagesupport.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace Korvan::Gui::PlotPages {
namespace {

// A single colour makes one pixel enough to tell which picture ended up in a file.
QImage filled(Qt::GlobalColor color)
{
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
}

// An unreadable file gives an invalid colour, so the comparison fails instead of reading a null
// image.
QColor colorAt(const QString& path)
{
    const QImage read(path);
    return read.isNull() ? QColor() : read.pixelColor(0, 0);
}

TEST(PictureWriter, WritesInOrderSoThatTheLaterPictureForAPathWins)
{
    QTemporaryDir folder;
    const QString first = folder.filePath("a.png");
    const QString second = folder.filePath("b.png");
    PictureWriter writer;
    EXPECT_TRUE(writer.write(filled(Qt::red), first).isEmpty());
    EXPECT_TRUE(writer.write(filled(Qt::green), second).isEmpty());
    // A second picture for a.png must replace the first, because writes run in call order.
    EXPECT_TRUE(writer.write(filled(Qt::blue), first).isEmpty());
    EXPECT_TRUE(writer.finish().isEmpty());
    EXPECT_EQ(colorAt(first), QColor(Qt::blue));
    EXPECT_EQ(colorAt(second), QColor(Qt::green));
    EXPECT_EQ(QImage(second).size(), QSize(40, 30));
    // Hidden files are counted too, so a leftover temporary file would show up.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no temporary file stays";
}

TEST(PictureWriter, AFailedPictureIsReportedByTheNextCallAndNothingIsWrittenAfterIt)
{
    QTemporaryDir folder;
    const QString unwritable = folder.filePath("missing/a.png");
    const QString blocked = folder.filePath("blocked.png");
    // A folder with this name makes writing an image to that path fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir("blocked.png")) << "a folder where the image should go";
    const QString after = folder.filePath("after.png");

    PictureWriter writer;
    EXPECT_TRUE(writer.write(filled(Qt::red), unwritable).isEmpty());
    // The failed path is only reported by the next call, and that call's own picture is dropped.
    EXPECT_EQ(writer.write(filled(Qt::red), after), unwritable);
    EXPECT_TRUE(writer.finish().isEmpty()) << "the dropped picture was never started";
    EXPECT_FALSE(QFileInfo::exists(after));

    EXPECT_TRUE(writer.write(filled(Qt::red), blocked).isEmpty());
    // This failure shows up only when finish waits for the write.
    EXPECT_EQ(writer.finish(), blocked);
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_TRUE(writer.finish().isEmpty()) << "a failure is reported once";
}

TEST(PictureWriter, LeavingWithAPictureInFlightWaitsForIt)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("a.png");
    {
        PictureWriter writer;
        EXPECT_TRUE(writer.write(filled(Qt::red), path).isEmpty());
    }
    EXPECT_EQ(colorAt(path), QColor(Qt::red));
}

} // namespace
} // namespace Korvan::Gui::PlotPages
