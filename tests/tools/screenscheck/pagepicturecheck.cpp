/*
 * Reads the page list line by line, skips blank lines and lines starting with '#', and checks each
 * other line with checkLine, collecting one message per faulty line; a list with no page line at
 * all is itself a fault. checkLine tests the line's fields, then the file, then the image, then
 * the page's rectangle inside it, stopping at the first problem.
 */
#include "pagepicturecheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRect>
#include <QTextStream>

namespace Korvan::Screens {

namespace {

bool isOneColour(const QImage& image, const QRect& area)
{
    // The caller passes a non-empty area already cut to the image, so every pixel read lies inside
    // it; the scan stops at the first pixel that differs.
    const QRgb first = image.pixel(area.topLeft());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// The problem with one line of the list, empty when none.
QString checkLine(const QDir& folder, const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    // Fields are picture, x, y, width, height and an optional description. Fewer than five fields,
    // or a non-integer among the four numbers, makes the line unreadable, since toInt clears
    // numbers and that ends the loop.
    bool numbers = fields.size() >= 5;
    int values[4] = {0, 0, 0, 0};
    for (int i = 0; numbers && i < 4; ++i)
        values[i] = fields[i + 1].toInt(&numbers);
    if (!numbers)
        return QStringLiteral("unreadable line: %1").arg(line);
    const QString name = fields[0];
    // A line without a description names the page by its picture.
    const QString page = fields.size() > 5 ? fields[5] : name;
    // The names come from a file: a picture stays inside the folder.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..")
        || name == QLatin1String("."))
        return QStringLiteral("%1: the picture name \"%2\" is not a file of the folder").arg(page, name);
    const QFileInfo file(folder.filePath(name));
    if (!file.exists())
        return QStringLiteral("%1: no picture (%2)").arg(page, name);
    if (file.size() == 0)
        return QStringLiteral("%1: empty picture file (%2)").arg(page, name);
    QImage image;
    if (!image.load(file.filePath()) || image.isNull())
        return QStringLiteral("%1: unreadable picture (%2)").arg(page, name);
    // Example: "50 50 10 10" on a 40 × 30 picture intersects to an empty rectangle and is reported
    // as lying outside.
    const QRect area = QRect(values[0], values[1], values[2], values[3]).intersected(image.rect());
    if (area.isEmpty())
        return QStringLiteral("%1: the page lies outside its picture (%2)").arg(page, name);
    if (isOneColour(image, area))
        return QStringLiteral("%1: the page is blank, one colour (%2)").arg(page, name);
    return {};
}

} // namespace

QStringList checkPagePictures(const QString& folderPath)
{
    const QDir folder(folderPath);
    QFile list(folder.filePath(QStringLiteral("pages.txt")));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {QStringLiteral("no page list %1").arg(list.fileName())};
    QStringList problems;
    int pages = 0;
    QTextStream in(&list);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        ++pages;
        const QString problem = checkLine(folder, line);
        if (!problem.isEmpty())
            problems.append(problem);
    }
    // A list holding only its header counts as naming no page.
    if (pages == 0)
        problems.append(QStringLiteral("the page list %1 names no page").arg(list.fileName()));
    return problems;
}

} // namespace Korvan::Screens
