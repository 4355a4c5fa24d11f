#pragma once

#include "liblumetqt/model/droplet.h"

#include <QPixmap>
#include <QPolygonF>
#include <QRect>
#include <QString>

#include <cstddef>

class QObject;

// Small helpers that the data set, the item models and the pages share for showing values.
namespace Korvan::LibLumetQt {

// Numbers as tables, workbooks and reports show and store them: above 1000 truncated, above 10
// one decimal, otherwise two. NaN and infinities unchanged.
double roundForDisplay(double x);
// For small quantities: above 1000 truncated, from 1 two decimals, from 0.001 three, from 0.0001
// four, below (negatives included) five. NaN and infinities unchanged.
double roundSmallForDisplay(double x);

// "Blue", "Green", "Red" for the older three-channel forms, else "Channel_<position + 1>".
QString channelDisplayName(std::size_t position, std::size_t channelCount);

// The picture of a quality flag ("Red", "Yellow", "Green", "Gray", exactly); a null pixmap for
// any other name. Needs a GUI application object.
QPixmap flagPixmap(const QString& colour);

// Whether the droplet's point in the two channels lies inside the polygon (odd-even rule).
// Contract: the droplet carries both channels.
bool dropletInPolygon(const LibLumet::Droplet& droplet, const QPolygonF& polygon, std::size_t xChannel, std::size_t yChannel);

// Whether the receiver declares the slot; false for a null receiver.
bool hasSlot(const QObject* receiver, const char* signature);
// Calls the member by name, without arguments, only when the receiver declares the slot.
void invokeSlotIfPresent(QObject* receiver, const char* member, const char* signature);

// The main window's background area, in global coordinates: null until the window sets it.
QRect& backgroundRect();

} // namespace Korvan::LibLumetQt
