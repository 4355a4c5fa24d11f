// Draws the pictures of the widget library into lib/liblumetgui/resources. They are the project's
// own simple drawings; run this again after changing one and commit the PNG files:
//   g++ -std=c++17 -fPIC drawpictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawpictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawpictures ../../lib/liblumetgui/resources
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <iostream>

namespace {

const QColor green(0x00, 0xa6, 0x51);
const QColor red(0xd6, 0x3a, 0x2f);
const QColor dark(0x33, 0x33, 0x33);
const QColor grey(0x9b, 0x9b, 0x9b);
const QColor lightGrey(0xe4, 0xe4, 0xe4);
const QColor blue(0x2b, 0x6c, 0xb8);

// The output folder for draw. main changes it four times (images, a subfolder of images, a
// temporary frames folder, then a sibling of images), so each picture goes to the folder current
// at its call.
QString folder;

// Each picture is drawn antialiased on a transparent image of the given size and saved as PNG
// under folder; a failed save is only reported, and main still returns 0.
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

// Draws the box's two diagonals, so the cross is as large as the box and centred on it; the round
// caps reach half the pen width past its corners.
void cross(QPainter& p, QColor colour, double width, QRectF box)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(box.topLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomLeft());
}

// The three points are fractions of size, so the tick scales with a square picture of that side:
// at 64 they are (16, 33.3), (27.5, 44.8) and (48.6, 20.5).
void tick(QPainter& p, QColor colour, double width, double size)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(size * 0.25, size * 0.52);
    path.lineTo(size * 0.43, size * 0.70);
    path.lineTo(size * 0.76, size * 0.32);
    // Without NoBrush, a brush left by an earlier call would fill the open path's closing
    // triangle; on the check pictures disc has just set a coloured brush.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// No pen, so the disc is exactly the box's ellipse; it leaves the pen off and the brush set for
// whatever is drawn next.
void disc(QPainter& p, QColor colour, QRectF box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(box);
}

// A filled triangle in a square of side size, with its base at 70 % of the height when pointing up
// or at 30 % when pointing down. At 16 the up one is (2.4, 11.2), (8, 4.8), (13.6, 11.2).
void arrow(QPainter& p, QColor colour, double size, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    QPolygonF triangle;
    if (up)
        triangle << QPointF(size * 0.15, size * 0.7) << QPointF(size * 0.5, size * 0.3) << QPointF(size * 0.85, size * 0.7);
    else
        triangle << QPointF(size * 0.15, size * 0.3) << QPointF(size * 0.5, size * 0.7) << QPointF(size * 0.85, size * 0.3);
    p.drawPolygon(triangle);
}

// Laid out for a 60 by 20 picture: a 44 by 14 track from x 8 to 52 with fully round ends (radius 7
// is half its height), and an 18 pixel knob. The knob's left edge is at 8 when off and at 34 when
// on, so it ends flush with the track's right end.
void toggleSwitch(QPainter& p, bool on, QColor track, QColor knob)
{
    p.setPen(Qt::NoPen);
    p.setBrush(track);
    p.drawRoundedRect(QRectF(8, 3, 44, 14), 7, 7);
    p.setBrush(knob);
    p.setPen(QPen(grey, 1));
    p.drawEllipse(on ? QRectF(34, 1, 18, 18) : QRectF(8, 1, 18, 18));
}

// A cursor arrow with a tail, its tip at (1, 1) in the top left corner; the outline is drawn in
// black over the given fill.
void pointer(QPainter& p, QColor fill)
{
    QPolygonF shape;
    shape << QPointF(1, 1) << QPointF(1, 24) << QPointF(7, 18) << QPointF(11, 28) << QPointF(15, 26)
          << QPointF(11, 17) << QPointF(19, 17);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(fill);
    p.drawPolygon(shape);
}

// A droplet: a circle drawn to a point at the top.
void droplet(QPainter& p, QRectF box, QColor colour)
{
    // r is 36 % of the width, and the circle's centre sits r plus 6 % of the height above the
    // bottom; the tip is 4 % of the height below the top. For the 48 by 56 box at (8, 4): cx 32, r
    // 17.28, cy 60 - 17.28 - 3.36 = 39.36, and the tip at y 6.24.
    QPainterPath path;
    const double cx = box.center().x();
    const double r = box.width() * 0.36;
    const double cy = box.bottom() - r - box.height() * 0.06;
    path.moveTo(cx, box.top() + box.height() * 0.04);
    path.cubicTo(cx + r * 0.4, cy - r * 1.2, cx + r, cy - r * 0.6, cx + r, cy);
    // A span of -180 from 0 runs clockwise on screen from the right side through the bottom to the
    // left side, the lower half; the two cubics join its ends to the tip as mirror images.
    path.arcTo(QRectF(cx - r, cy - r, 2 * r, 2 * r), 0, -180);
    path.cubicTo(cx - r, cy - r * 0.6, cx - r * 0.4, cy - r * 1.2, cx, box.top() + box.height() * 0.04);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // The pictures go into the images folder of this argument and into the subfolders set below;
    // only the temporary one is created here, so a missing folder shows up as failed saves.
    if (argc < 2) {
        std::cerr << "usage: drawpictures <resources folder>\n";
        return 1;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    folder = root + QStringLiteral("/images");

    draw("close.png", 32, 32, [](QPainter& p) { cross(p, dark, 3, QRectF(9, 9, 14, 14)); });
    draw("Global_Close_1.png", 64, 64, [](QPainter& p) {
        disc(p, red, QRectF(4, 4, 56, 56));
        cross(p, Qt::white, 6, QRectF(22, 22, 20, 20));
    });
    draw("Global_Check.png", 64, 64, [](QPainter& p) {
        disc(p, green, QRectF(4, 4, 56, 56));
        tick(p, Qt::white, 6, 64);
    });
    draw("Global_Help_1.png", 64, 64, [](QPainter& p) {
        disc(p, blue, QRectF(4, 4, 56, 56));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The hook starts at 180 degrees (the left) and sweeps 240 clockwise over the top and down
        // the right side, ending lower right near the stem's top at (32, 33).
        p.drawArc(QRectF(22, 14, 20, 18), 180 * 16, -240 * 16);
        p.drawLine(QPointF(32, 33), QPointF(32, 38));
        disc(p, Qt::white, QRectF(28.5, 44, 7, 7));
    });
    // The toggle switch of check boxes and its states.
    draw("Global_Check_unchecked.png", 60, 20, [](QPainter& p) { toggleSwitch(p, false, lightGrey, Qt::white); });
    // Hover on the off state: only the track darkens to grey, and the knob stays at the left.
    draw("Global_Uncheck_hover.png", 60, 20, [](QPainter& p) { toggleSwitch(p, false, grey, Qt::white); });
    draw("Global_Check_unchecked_disable.png", 60, 20,
         [](QPainter& p) { toggleSwitch(p, false, lightGrey, lightGrey); });
    // darker(120) divides the green's brightness by 1.2 for the hovered on state.
    draw("Global_Check_hover.png", 60, 20, [](QPainter& p) { toggleSwitch(p, true, green.darker(120), Qt::white); });
    // Checked but not to be changed (an item that is always exported, a zone outside edition):
    // the checked picture, paled, so that it still reads as on.
    draw("Global_Check_disable.png", 64, 64, [](QPainter& p) {
        disc(p, QColor(0x8c, 0xd7, 0xb1), QRectF(4, 4, 56, 56));
        tick(p, Qt::white, 6, 64);
    });
    draw("List_Up_1.png", 16, 16, [](QPainter& p) { arrow(p, dark, 16, true); });
    draw("List_Down_1.png", 16, 16, [](QPainter& p) { arrow(p, dark, 16, false); });
    // The same down arrow under a second name.
    draw("arrow_down.png", 16, 16, [](QPainter& p) { arrow(p, dark, 16, false); });
    // The contrast and brightness step buttons beside a chamber image.
    draw("List_Plus_1.png", 16, 16, [](QPainter& p) {
        p.setPen(QPen(dark, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
        p.drawLine(QPointF(8, 3), QPointF(8, 13));
    });
    draw("List_Minus_1.png", 16, 16, [](QPainter& p) {
        p.setPen(QPen(dark, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 8), QPointF(13, 8));
    });
    // The legend of the quality-control chamber image: the marks it draws on artefacts, analysed
    // droplets and the droplets of the chosen population.
    draw("Annotation_red_cross.png", 16, 16, [](QPainter& p) { cross(p, Qt::red, 1.5, QRectF(3, 3, 10, 10)); });
    draw("Annotation_green_cross.png", 16, 16, [](QPainter& p) { cross(p, Qt::green, 1.5, QRectF(3, 3, 10, 10)); });
    // The cross is inset to 4..12 so it stays inside the 13 pixel ring, which is centred at 8 like
    // the cross.
    draw("Annotation_circle_and_cross.png", 16, 16, [](QPainter& p) {
        cross(p, Qt::green, 1.5, QRectF(4, 4, 8, 8));
        p.setPen(QPen(Qt::blue, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    });
    // The expand button of the result tables: two arrows pointing apart.
    draw("Global_Expand.png", 24, 24, [](QPainter& p) {
        p.setPen(QPen(dark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A shaft across the middle with a chevron at each end; each chevron's point is a shaft
        // end, and its arms reach 4 back and 4 up and down.
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({QPointF(8, 8), QPointF(4, 12), QPointF(8, 16)}));
        p.drawPolyline(QPolygonF({QPointF(16, 8), QPointF(20, 12), QPointF(16, 16)}));
    });
    // Laid over a quality flag when the chamber has excluded areas: a red diagonal bar.
    draw("flag_overlay_excluded.png", 18, 18, [](QPainter& p) {
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3, 15), QPointF(15, 3));
    });
    draw("btn_up.png", 20, 20, [](QPainter& p) { arrow(p, dark, 20, true); });
    draw("btn_down.png", 20, 20, [](QPainter& p) { arrow(p, dark, 20, false); });
    draw("btn_up_hover.png", 20, 20, [](QPainter& p) { arrow(p, green, 20, true); });
    draw("btn_down_hover.png", 20, 20, [](QPainter& p) { arrow(p, green, 20, false); });
    // Two quadratic curves between (6, 32) and (58, 32) bulge to y 19 and 45, which is half the
    // way to their control points at 6 and 58. The 20 pixel pupil sits in the middle.
    draw("Visibily2_on.png", 64, 64, [](QPainter& p) {
        QPainterPath eye;
        eye.moveTo(6, 32);
        eye.quadTo(32, 6, 58, 32);
        eye.quadTo(32, 58, 6, 32);
        p.setPen(QPen(dark, 4));
        p.setBrush(Qt::white);
        p.drawPath(eye);
        disc(p, dark, QRectF(22, 22, 20, 20));
    });
    draw("common_pointer_32.png", 32, 32, [](QPainter& p) { pointer(p, Qt::white); });
    // The plain pointer with a 13 pixel blue disc in the top right corner holding a question mark;
    // drawText takes its colour from the pen set just before.
    draw("help_pointer_32.png", 32, 32, [](QPainter& p) {
        pointer(p, Qt::white);
        disc(p, blue, QRectF(18, 2, 13, 13));
        p.setPen(QPen(Qt::white, 2));
        p.drawText(QRectF(18, 2, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
    });
    // Colour modes: two, four and eight colours, and one chosen population.
    draw("Global_Simplex.png", 64, 64, [](QPainter& p) {
        disc(p, grey, QRectF(8, 20, 24, 24));
        disc(p, green, QRectF(32, 20, 24, 24));
    });
    draw("Global_Duplex.png", 64, 64, [](QPainter& p) {
        disc(p, grey, QRectF(8, 8, 22, 22));
        disc(p, blue, QRectF(34, 8, 22, 22));
        disc(p, green, QRectF(8, 34, 22, 22));
        disc(p, QColor(0xf3, 0xa6, 0x00), QRectF(34, 34, 22, 22));
    });
    draw("Global_Triplex.png", 64, 64, [](QPainter& p) {
        // Eight 13 pixel discs in two rows of four: disc i goes to column i % 4 and row i / 4,
        // with a column step of 14.5 and a row step of 15. For example, i = 5 lands at (18.5, 33).
        const QColor colours[] = {grey, blue, green, QColor(0x6d, 0xc6, 0xd9), red, QColor(0xa6, 0x53, 0x9b),
                                  QColor(0xf3, 0xe6, 0x00), QColor(0x4b, 0x4f, 0x5d)};
        for (int i = 0; i < 8; ++i)
            disc(p, colours[i], QRectF(4 + (i % 4) * 14.5, 18 + (i / 4) * 15, 13, 13));
    });
    draw("Global_Population_Selection.png", 64, 64, [](QPainter& p) {
        // A 3 by 3 grid of 12 pixel grey discs on a 17 pixel step (8, 25, 42). The larger 18 pixel
        // disc drawn afterwards (23..41) covers the middle one (25..37).
        for (int i = 0; i < 9; ++i)
            disc(p, grey, QRectF(8 + (i % 3) * 17, 8 + (i / 3) * 17, 12, 12));
        disc(p, QColor(0xf7, 0x8c, 0x3e), QRectF(23, 23, 18, 18));
    });
    draw("Global_Compensation.png", 64, 64, [](QPainter& p) {
        p.setPen(QPen(dark, 4));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(10, 10, 44, 44));
        // The diagonal runs from the square's bottom left to its top right corner, and the green
        // disc sits in the lower right half.
        p.drawLine(QPointF(10, 54), QPointF(54, 10));
        disc(p, green, QRectF(36, 36, 14, 14));
    });
    draw("signed_experiment.png", 64, 64, [](QPainter& p) {
        p.setPen(QPen(dark, 3));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(12, 6, 40, 52));
        p.setPen(QPen(blue, 3, Qt::SolidLine, Qt::RoundCap));
        QPainterPath signature;
        signature.moveTo(18, 44);
        signature.cubicTo(24, 30, 28, 52, 34, 40);
        signature.cubicTo(38, 32, 42, 48, 46, 40);
        p.setBrush(Qt::NoBrush);
        p.drawPath(signature);
    });

    // The regulated edition's pictures and the about page's marks.
    draw("logo-korvan-petit.png", 128, 48, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        // Three discs 36 apart whose radius grows from 9.8 to 11.9 to 14 (14 times 0.7, 0.85 and
        // 1.0).
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(28 + i * 36, 24), 14 * (0.7 + 0.15 * i), 14 * (0.7 + 0.15 * i));
    });
    // White strokes on a transparent image, so it only shows over a darker background. The 0 to
    // 180 degree chord is the upper half of the 36 by 32 ellipse, closed along its middle at y 52.
    draw("login_out.png", 68, 68, [](QPainter& p) {
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 60, 60));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(24, 14, 20, 20));
        p.drawChord(QRectF(16, 36, 36, 32), 0, 180 * 16);
    });
    draw("Verif_green_check.png", 64, 64, [](QPainter& p) {
        disc(p, green, QRectF(2, 2, 60, 60));
        tick(p, Qt::white, 7, 64);
    });
    draw("Verif_red_cross.png", 64, 64, [](QPainter& p) {
        disc(p, red, QRectF(2, 2, 60, 60));
        cross(p, Qt::white, 7, QRectF(20, 20, 24, 24));
    });
    // The 2 pixel border is centred on a rect inset by 1, so the stroke covers pixels 0..2 and
    // stays inside the image; the bold text starts at a third of the height.
    const auto boxedText = [](const QString& name, int width, int height, const QString& text) {
        draw(name, width, height, [=](QPainter& p) {
            p.setPen(QPen(dark, 2));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1, 1, width - 2, height - 2));
            QFont font = p.font();
            font.setPixelSize(height / 3);
            font.setBold(true);
            p.setFont(font);
            // Long words shrink until they fit inside the frame.
            while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(text) > width - 10) {
                // At 80 pixels the start size is 26 (80 / 3 in integer division) and the text must
                // fit in 70 pixels; the loop gives up at 6 pixels even if the text still
                // overflows.
                font.setPixelSize(font.pixelSize() - 1);
                p.setFont(font);
            }
            p.drawText(QRectF(0, 0, width, height), Qt::AlignCenter, text);
        });
    };
    boxedText("udi_icon.png", 48, 48, QStringLiteral("UDI"));
    boxedText("ifu_icon.png", 80, 80, QStringLiteral("i"));
    boxedText("ce_icon.png", 80, 80, QStringLiteral("MARK"));
    boxedText("ivd_icon.png", 80, 80, QStringLiteral("IVD"));
    draw("factory_address.png", 540, 80, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        // Eight points: a left wall, two sawtooth roof steps down to y 44, and a tall block up to
        // y 10. The two lines of text are left aligned from x 76 and centred vertically as one
        // block.
        p.drawPolygon(QPolygonF({QPointF(4, 76), QPointF(4, 30), QPointF(24, 44), QPointF(24, 30), QPointF(44, 44), QPointF(44, 10),
                                 QPointF(60, 10), QPointF(60, 76)}));
        p.setPen(dark);
        QFont font = p.font();
        font.setPixelSize(20);
        p.setFont(font);
        p.drawText(QRectF(76, 0, 464, 80), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Example Laboratory Instruments\n1 Example Street, 00000 Example City"));
    });
    // Only the pictures drawn after this change land in the subfolder.
    folder = root + QStringLiteral("/images/dunmoor");
    draw("wait.png", 32, 32, [](QPainter& p) {
        p.setPen(QPen(green, 4, Qt::SolidLine, Qt::RoundCap));
        // Three quarters of a ring, starting at the top and turning clockwise (a negative span) to
        // the left side.
        p.drawArc(QRectF(4, 4, 24, 24), 90 * 16, -270 * 16);
    });
    // The waiting animation: twelve frames of a turning arc, joined into a GIF with
    //   convert -delay 8 -loop 0 -dispose background <tmp>/waiting-frames/*.png images/waiting.gif
    folder = QDir::tempPath() + QStringLiteral("/waiting-frames");
    // The frames live in the system's temporary folder; mkpath also succeeds when the folder
    // already exists, and frames of the same names are overwritten.
    QDir().mkpath(folder);
    for (int frame = 0; frame < 12; ++frame) {
        // Zero-padding to two digits (frame00 to frame11) makes the shell glob in the command
        // above list the frames in order; frame10 would otherwise sort before frame2.
        draw(QStringLiteral("frame%1.png").arg(frame, 2, 10, QLatin1Char('0')), 64, 64, [frame](QPainter& p) {
            // An opaque white fill replaces the transparent start of draw; the full grey ring goes
            // under the green arc.
            p.fillRect(QRectF(0, 0, 64, 64), Qt::white);
            p.setPen(QPen(lightGrey, 8));
            p.drawEllipse(QRectF(8, 8, 48, 48));
            p.setPen(QPen(green, 8, Qt::SolidLine, Qt::RoundCap));
            // The arc starts 30 degrees further clockwise each frame (frame 0 from 90 to 0, frame
            // 3 from 0 to -90), so twelve frames make one full turn.
            p.drawArc(QRectF(8, 8, 48, 48), (90 - frame * 30) * 16, -90 * 16);
        });
    }

    folder = root + QStringLiteral("/zav");
    draw("zav_analyzer_icon_droplet_only.png", 64, 64, [](QPainter& p) { droplet(p, QRectF(8, 4, 48, 56), green); });
    // A smaller droplet in the top 48 pixels leaves a 16 pixel band below for the text.
    draw("zav_analyzer_icon.png", 64, 64, [](QPainter& p) {
        droplet(p, QRectF(12, 2, 40, 46), green);
        p.setPen(dark);
        QFont font = p.font();
        font.setPixelSize(12);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 48, 64, 16), Qt::AlignCenter, QStringLiteral("LP950"));
    });
    draw("splash_screen_zav_analyzer.png", 480, 270, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 480, 270), Qt::white);
        // An opaque white picture with a green band along its bottom 40 pixels; the droplet sits
        // left of the text, which starts at x 170.
        p.fillRect(QRectF(0, 230, 480, 40), green);
        droplet(p, QRectF(40, 60, 110, 130), green);
        p.setPen(dark);
        QFont font = p.font();
        font.setPixelSize(30);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(170, 90, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LP950 Analysis"));
    });
    return 0;
}
