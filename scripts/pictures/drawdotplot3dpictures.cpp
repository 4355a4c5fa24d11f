// Draws the pictures of the 3D dot-plot page into src/resources/images: the camera views, the
// background colours and the settings. They are the project's own simple drawings; run this again
// after changing one and commit the PNG files:
//   g++ -std=c++17 -fPIC drawdotplot3dpictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawdotplot3dpictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawdotplot3dpictures ../../src/resources/images
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <functional>
#include <iostream>

namespace {

const QColor dark(0x4b, 0x4f, 0x5d);
const QColor grey(0x9b, 0x9b, 0x9b);
const QColor red(0xfa, 0x0a, 0x0a);
const QColor blue(0x0a, 0x0a, 0xfa);
const QColor green(0x0a, 0xc8, 0x0a);

// The output folder, set once from the single argument before any picture is drawn.
QString folder;

// Every picture here is 100 by 100 pixels on a transparent background; a failed save is only
// reported, and main still returns 0.
void draw(const QString& name, const std::function<void(QPainter&)>& paint)
{
    QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    painter.end();
    if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
        std::cerr << "cannot write " << name.toStdString() << '\n';
}

void letter(QPainter& p, QPointF centre, const QString& text, QColor colour)
{
    // Pixel size rather than point size keeps the letters the same size whatever the screen
    // resolution; Qt substitutes another face if this family is missing.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    // A 30 pixel square centred on the point, so the text is centred there whatever its width.
    p.drawText(QRectF(centre.x() - 15, centre.y() - 15, 30, 30), Qt::AlignCenter, text);
}

void arrow(QPainter& p, QPointF from, QPointF to, QColor colour)
{
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    // Each head stroke leaves the tip at 2.6 radians (about 149 degrees) from the shaft's
    // direction, so it folds back along the shaft. For the up arrow from (24, 76) to (24, 12) the
    // angle is -pi/2, and one stroke ends 14 pixels away at about (31.2, 24).
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const double head = 14;
    QPainterPath path;
    path.moveTo(to + QPointF(std::cos(angle + 2.6) * head, std::sin(angle + 2.6) * head));
    path.lineTo(to);
    path.lineTo(to + QPointF(std::cos(angle - 2.6) * head, std::sin(angle - 2.6) * head));
    p.drawPath(path);
}

// A face of the cube seen square on: the vertical axis up, the horizontal one to the right.
void face(QPainter& p, const QString& up, QColor upColour, const QString& right, QColor rightColour)
{
    p.setPen(QPen(grey, 3));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    // The square spans 24..84 by 16..76. Both axes start at its bottom left corner (24, 76) and
    // overshoot its edges, to y 12 and x 90, so the arrow heads stand clear of the frame.
    p.drawRect(QRectF(24, 16, 60, 60));
    arrow(p, QPointF(24, 76), QPointF(24, 12), upColour);
    arrow(p, QPointF(24, 76), QPointF(90, 76), rightColour);
    letter(p, QPointF(50, 44), up + right, dark);
}

// The cube seen from a corner.
void cube(QPainter& p, QColor colour)
{
    // A hexagon outline plus three inner edges meeting at (50, 50) give the corner view of the
    // cube; the shape spans 18..82 across and 14..86 down.
    const QPointF top(50, 14), left(18, 32), right(82, 32), centre(50, 50);
    const QPointF bottomLeft(18, 68), bottomRight(82, 68), bottom(50, 86);
    p.setPen(QPen(colour, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({top, right, bottomRight, bottom, bottomLeft, left}));
    p.drawLine(left, centre);
    p.drawLine(right, centre);
    p.drawLine(centre, bottom);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Exactly one argument is needed; otherwise nothing is drawn and the exit status is 2.
    if (argc != 2) {
        std::cerr << "usage: drawdotplot3dpictures <folder>\n";
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);

    draw("3D_ResetView_1.png", [](QPainter& p) {
        // With scale before translate, a point x maps to (x + 6) * 0.8. The cube's 18..82 becomes
        // 19.2..70.4 and its 14..86 becomes 16..73.6, which leaves the lower right corner for the
        // turning arrow.
        p.scale(0.8, 0.8);
        p.translate(6, 6);
        cube(p, dark);
        // Back to full-size coordinates for the arc and its head.
        p.resetTransform();
        p.setPen(QPen(dark, 5, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree: this starts at 90 (the top) and sweeps 270
        // counterclockwise, three quarters of a circle in the 58..94 box.
        p.drawArc(QRectF(58, 58, 36, 36), 90 * 16, 270 * 16);
        arrow(p, QPointF(70, 60), QPointF(80, 58), dark);
    });
    draw("3D_YX.png", [](QPainter& p) { face(p, QStringLiteral("Y"), red, QStringLiteral("X"), blue); });
    draw("3D_YZ.png", [](QPainter& p) { face(p, QStringLiteral("Y"), red, QStringLiteral("Z"), green); });
    draw("3D_XZ.png", [](QPainter& p) { face(p, QStringLiteral("X"), blue, QStringLiteral("Z"), green); });
    draw("3D_White_1.png", [](QPainter& p) {
        p.setPen(QPen(dark, 4));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(14, 14, 72, 72), 10, 10);
        // At full scale the cube's 18..82 span sits inside the 14..86 rounded frame.
        cube(p, grey);
    });
    draw("3D_Black_1.png", [](QPainter& p) {
        p.setPen(QPen(dark, 4));
        p.setBrush(Qt::black);
        p.drawRoundedRect(QRectF(14, 14, 72, 72), 10, 10);
        cube(p, grey);
    });
    draw("3D_Parameters.png", [](QPainter& p) {
        // Three sliders.
        for (int i = 0; i < 3; ++i) {
            // The tracks lie 24 pixels apart at y 26, 50 and 74, and each knob steps 20 to the
            // right (x 30, 50, 70), so the knobs form a diagonal.
            const double y = 26 + i * 24;
            p.setPen(QPen(grey, 6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, y), QPointF(84, y));
            p.setPen(QPen(dark, 4));
            p.setBrush(Qt::white);
            p.drawEllipse(QPointF(30 + i * 20, y), 9, 9);
        }
    });
    return 0;
}
