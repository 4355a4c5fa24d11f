// Draws the pictures of the zoning panels into src/pages/analyze/resources/images: the seven dot-plot
// legends (three overlapping channel circles, the same layout in each) and the plot-page navigation
// icons. They are the project's own simple drawings; run this again after changing one and commit
// the PNG files:
//   g++ -std=c++17 -fPIC drawanalyzepictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawanalyzepictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawanalyzepictures ../../src/pages/analyze/resources/images
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <array>
#include <functional>
#include <iostream>

namespace {

QString folder;

void draw(const QString& name, int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
        std::cerr << "cannot write " << name.toStdString() << '\n';
}

// Circle order: blue (top), green (lower left), red (lower right).
enum Circle { Blue = 0, Green = 1, Red = 2 };

QPainterPath circle(int which)
{
    static const std::array<QPointF, 3> centres = {QPointF(245, 162), QPointF(168, 295), QPointF(322, 295)};
    QPainterPath path;
    path.addEllipse(centres[std::size_t(which)], 152, 152);
    return path;
}

// The colour of a region inside exactly the circles of the mask (bit = circle) when only the active
// circles keep their colours.
QColor regionColour(int mask, int active)
{
    const int lit = mask & active;
    switch (lit) {
    case 0b001: return QColor(0x1f, 0x5f, 0xd6);
    case 0b010: return QColor(0x2e, 0xb0, 0x4b);
    case 0b100: return QColor(0xe0, 0x30, 0x2a);
    case 0b011: return QColor(0x28, 0xc8, 0xdc);
    case 0b101: return QColor(0xa0, 0x3c, 0xc4);
    case 0b110: return QColor(0xf2, 0xd0, 0x22);
    case 0b111: return QColor(0xff, 0xff, 0xff);
    default: return QColor(0x55, 0x58, 0x5e);
    }
}

void rosace(QPainter& p, int active)
{
    for (int mask = 1; mask < 8; ++mask) {
        QPainterPath region;
        bool first = true;
        for (int c = 0; c < 3; ++c) {
            if (!(mask & (1 << c)))
                continue;
            region = first ? circle(c) : region.intersected(circle(c));
            first = false;
        }
        for (int c = 0; c < 3; ++c)
            if (!(mask & (1 << c)))
                region = region.subtracted(circle(c));
        p.fillPath(region, regionColour(mask, active));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 3));
    for (int c = 0; c < 3; ++c)
        p.drawPath(circle(c));
}

void chevron(QPainter& p, int size, bool pointsLeft)
{
    p.setPen(QPen(QColor(0, 0, 0), size / 12.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const double x0 = size * 0.58, x1 = size * 0.40;
    QPolygonF line;
    if (pointsLeft)
        line << QPointF(x0, size * 0.28) << QPointF(x1, size * 0.5) << QPointF(x0, size * 0.72);
    else
        line << QPointF(size - x0, size * 0.28) << QPointF(size - x1, size * 0.5) << QPointF(size - x0, size * 0.72);
    p.drawPolyline(line);
}

void sign(QPainter& p, int size, bool plus)
{
    p.setPen(QPen(QColor(0, 0, 0), size / 8.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.2, size * 0.5), QPointF(size * 0.8, size * 0.5));
    if (plus)
        p.drawLine(QPointF(size * 0.5, size * 0.2), QPointF(size * 0.5, size * 0.8));
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const int all = 0b111;
    draw("rosace_big.png", 490, 464, [&](QPainter& p) { rosace(p, all); });
    draw("Rosaces_2D_blue_green.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Blue | 1 << Green); });
    draw("Rosaces_2D_blue_red.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Blue | 1 << Red); });
    draw("Rosaces_2D_red_green.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Red | 1 << Green); });
    draw("Rosaces_1D_blue.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Blue); });
    draw("Rosaces_1D_green.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Green); });
    draw("Rosaces_1D_red.png", 490, 464, [](QPainter& p) { rosace(p, 1 << Red); });
    draw("Previous_1.png", 76, 76, [](QPainter& p) { chevron(p, 76, true); });
    draw("Next_1.png", 76, 76, [](QPainter& p) { chevron(p, 76, false); });
    draw("plus.png", 24, 24, [](QPainter& p) { sign(p, 24, true); });
    draw("moins.png", 24, 24, [](QPainter& p) { sign(p, 24, false); });
    return 0;
}
