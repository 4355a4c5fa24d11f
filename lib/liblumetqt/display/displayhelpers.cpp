/*
 * Formatting, naming and lookup helpers whose only shared state is the once-only resource
 * registration and the background rectangle. The two rounding functions print a value in fixed
 * notation and parse it back, choosing the number of decimals by magnitude. The flag lookup
 * registers the library's resources before loading a picture. The slot helpers check a receiver's
 * meta-object before calling a member by name.
 */
#include "liblumetqt/display/displayhelpers.h"

#include "libutils/numbertext.h"

#include <QMetaObject>
#include <QObject>

#include <gsl/assert>

#include <array>
#include <cmath>
#include <mutex>

// Resources of a static library are registered explicitly, once, outside any namespace.
static void registerFlagPictures()
{
    // std::call_once makes the registration happen a single time, even when several threads ask
    // for a flag first.
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(liblumetqt); });
}

namespace Korvan::LibLumetQt {

namespace {

// Printed in fixed notation and read back, independently of the locale, so that what is shown
// and what is stored are the same number.
double withDecimals(double x, int decimals)
{
    // Falls back to the unrounded x when the text does not parse back.
    return LibUtils::parseReal(LibUtils::fixedText(x, decimals)).value_or(x);
}

} // namespace

double roundForDisplay(double x)
{
    if (!std::isfinite(x))
        return x;
    // Example: 1234.56 gives 1234. A negative value never takes this branch or the next, so -5000
    // keeps two decimals.
    if (x > 1000)
        return std::trunc(x);
    if (x > 10)
        return withDecimals(x, 1);
    return withDecimals(x, 2);
}

double roundSmallForDisplay(double x)
{
    if (!std::isfinite(x))
        return x;
    if (x > 1000)
        return std::trunc(x);
    if (x >= 1)
        return withDecimals(x, 2);
    // Checked before 0.001 so that the finer case wins: 0.00005 takes five decimals, 0.0005 four
    // and 0.5 three.
    if (x < 0.0001)
        return withDecimals(x, 5);
    if (x < 0.001)
        return withDecimals(x, 4);
    return withDecimals(x, 3);
}

QString channelDisplayName(std::size_t position, std::size_t channelCount)
{
    if (channelCount == 3) {
        if (position == 0)
            return QObject::tr("Blue");
        if (position == 1)
            return QObject::tr("Green");
        // Any position other than 0 and 1 is Red in the three-channel form.
        return QObject::tr("Red");
    }
    // Positions are shown 1-based: position 0 of a four-channel list is Channel_1.
    return QObject::tr("Channel_%1").arg(position + 1);
}

QPixmap flagPixmap(const QString& colour)
{
    static const std::array<std::pair<const char*, const char*>, 4> pictures{{
        {"Red", ":/images/red-flag.png"},
        {"Yellow", ":/images/yellow-flag.png"},
        {"Green", ":/images/green-flag.png"},
        {"Gray", ":/images/gray-flag.png"},
    }};
    registerFlagPictures();
    for (const auto& [name, path] : pictures) {
        // The comparison is case-sensitive, so "red" yields the null pixmap.
        if (colour == QLatin1String(name))
            return QPixmap(QString::fromLatin1(path));
    }
    return {};
}

bool dropletInPolygon(const LibLumet::Droplet& droplet, const QPolygonF& polygon, std::size_t xChannel, std::size_t yChannel)
{
    Expects(droplet.fluo.contains(xChannel) && droplet.fluo.contains(yChannel));
    const QPointF point(static_cast<double>(droplet.fluo.at(xChannel)), static_cast<double>(droplet.fluo.at(yChannel)));
    // Under the odd-even rule, a region where a self-intersecting polygon overlaps itself counts
    // as outside.
    return polygon.containsPoint(point, Qt::OddEvenFill);
}

bool hasSlot(const QObject* receiver, const char* signature)
{
    if (receiver == nullptr)
        return false;
    // Normalizing lets spellings with extra spaces or const-reference forms match the stored
    // signature.
    return receiver->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(signature).constData()) != -1;
}

void invokeSlotIfPresent(QObject* receiver, const char* member, const char* signature)
{
    if (hasSlot(receiver, signature))
        QMetaObject::invokeMethod(receiver, member, Qt::AutoConnection);
}

QRect& backgroundRect()
{
    // One function-local rectangle is shared by every caller, so a write through the returned
    // reference is seen everywhere.
    static QRect rect;
    return rect;
}

} // namespace Korvan::LibLumetQt
