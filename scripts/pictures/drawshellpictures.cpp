// Draws the pictures of the application shell into src/resources/images. They are the project's
// own simple drawings; run this again after changing one and commit the PNG files:
//   g++ -std=c++17 -fPIC drawshellpictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawshellpictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawshellpictures ../../src/resources/images
#include <QGuiApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>
#include <iostream>

namespace {

const QColor green(0x00, 0xa6, 0x51);
const QColor dark(0x33, 0x33, 0x33);
const QColor grey(0x9b, 0x9b, 0x9b);

// Set once in main from the single command-line argument, before any picture is drawn; draw() puts
// it in front of every file name.
QString folder;

// Paints one picture through the callback and writes it as a PNG into the folder. The image starts
// fully transparent, so whatever the callback leaves unpainted stays see-through; only the
// formulas and the homepage background fill their whole area.
void draw(const QString& name, int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    // The painter is ended before the save, so every stroke is in the image when it is written.
    painter.end();
    // A failed write is reported on standard error and the next pictures are still drawn; the exit
    // status stays 0.
    if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
        std::cerr << "cannot write " << name.toStdString() << '\n';
}

// Three droplets in a row, the mark of the application.
void droplets(QPainter& p, QRectF box, QColor colour)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double r = box.height() / 2;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(box.left() + r + i * (box.width() - 2 * r) / 2, box.center().y()), r * (0.7 + 0.15 * i), r * (0.7 + 0.15 * i));
}

// Replaces the painter's font and pen. Code that draws more text afterwards, such as formula(),
// must set its own font again.
void wordmark(QPainter& p, QRectF box, QColor colour, const QString& text, int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// A 20 by 20 outline at (5, 5), with a shutter cut into its top edge and a label resting on its
// bottom edge. It is drawn with no brush, so the background shows through.
void floppy(QPainter& p, QColor colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 5, 20, 20), 2, 2);
    p.drawRect(QRectF(10, 5, 10, 7));
    p.drawRect(QRectF(9, 16, 12, 9));
}

// The same outline as floppy(), with a thinner diagonal stroke across the label that sets the
// vector variant apart.
void vectorMark(QPainter& p, QColor colour)
{
    floppy(p, colour);
    p.setPen(QPen(colour, 1.5));
    p.drawLine(QPointF(11, 23), QPointF(19, 18));
}

// Two rounded outlines offset by 6 pixels in each direction. With no brush, both outlines stay
// visible where they overlap.
void copyMark(QPainter& p, QColor colour)
{
    p.setPen(QPen(colour, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(5, 9, 14, 16), 2, 2);
    p.drawRoundedRect(QRectF(11, 5, 14, 16), 2, 2);
}

// The ring and the "?" share the same 24 by 24 box, so the text is centred inside the circle.
void questionMark(QPainter& p, QColor ring, QColor mark)
{
    p.setPen(QPen(ring, 2.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 24, 24));
    wordmark(p, QRectF(3, 3, 24, 24), mark, QStringLiteral("?"), 17);
}

// The buttons of the chamber edition table.
void arrow(QPainter& p, bool up)
{
    p.setPen(Qt::NoPen);
    p.setBrush(dark);
    // Only the tip changes between the two directions; the base of the triangle stays at y 16. The
    // stem spans y 15 to 28 going up and y 4 to 17 going down, so in both cases it overlaps the
    // base by one pixel.
    const double tip = up ? 4 : 28;
    p.drawPolygon(QPolygonF({QPointF(16, tip), QPointF(4, 16), QPointF(28, 16)}));
    p.drawRect(up ? QRectF(12, 15, 8, 13) : QRectF(12, 4, 8, 13));
}

// Two chambers (discs) inside a frame, dashed when they are about to be unpooled.
void chambers(QPainter& p, bool pooled)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(dark, 2));
    p.drawEllipse(QRectF(4, 10, 11, 11));
    p.drawEllipse(QRectF(17, 10, 11, 11));
    // The two states differ only in the frame's line style: solid for pooled, dashed for unpooled.
    p.setPen(QPen(green, 2, pooled ? Qt::SolidLine : Qt::DashLine));
    p.drawRoundedRect(QRectF(1.5, 6.5, 29, 19), 5, 5);
}

// A fraction: the numerator over a bar over the denominator, centred in the box.
void fraction(QPainter& p, QRectF box, const QString& numerator, const QString& denominator)
{
    // Regular weight at 20 pixels. This replaces the bold font that formula() set before calling.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    p.setFont(font);
    p.setPen(QPen(dark, 2));
    const double middle = box.center().y();
    // With a box 160 high, middle is 80: the numerator is laid out in y 46 to 76, the bar sits at
    // 80, inset 6 pixels from each side, and the denominator goes in y 84 to 114.
    p.drawText(QRectF(box.left(), middle - 34, box.width(), 30), Qt::AlignCenter, numerator);
    p.drawLine(QPointF(box.left() + 6, middle), QPointF(box.right() - 6, middle));
    p.drawText(QRectF(box.left(), middle + 4, box.width(), 30), Qt::AlignCenter, denominator);
}

// The formula of a post-processing kind, written out on white.
void formula(QPainter& p, QSizeF size, const QString& left, const QString& numerator, const QString& denominator,
             const QString& right = {})
{
    p.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(green);
    // The name on the left gets its text width plus 12 pixels of padding. The fraction then takes
    // whatever width remains between the left and right parts.
    const double leftWidth = QFontMetricsF(font).horizontalAdvance(left) + 12;
    p.drawText(QRectF(0, 0, leftWidth, size.height()), Qt::AlignCenter, left);
    // When there is no right-hand term, it takes no width and the fraction reaches the right edge.
    const double rightWidth = right.isEmpty() ? 0 : QFontMetricsF(font).horizontalAdvance(right) + 12;
    fraction(p, QRectF(leftWidth, 0, size.width() - leftWidth - rightWidth, size.height()), numerator, denominator);
    if (!right.isEmpty()) {
        // fraction() left a regular font and a pen two pixels wide, so the bold font is set again
        // before the right-hand term is drawn.
        p.setFont(font);
        p.setPen(dark);
        p.drawText(QRectF(size.width() - rightWidth, 0, rightWidth, size.height()), Qt::AlignCenter, right);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    // Any count other than exactly one folder argument stops the program before anything is
    // written.
    if (argc != 2) {
        std::cerr << "usage: drawshellpictures <folder>\n";
        return 2;
    }
    folder = QString::fromLocal8Bit(argv[1]);

    draw("logo-korvan.png", 200, 100, [](QPainter& p) {
        // The droplets fill the left part of the picture, and the text is centred in the area to
        // their right, from x 70 to 200.
        droplets(p, QRectF(8, 36, 60, 28), green);
        wordmark(p, QRectF(70, 0, 130, 100), Qt::white, QStringLiteral("LP950"), 34);
    });
    // The small logo belongs to the widget library: scripts/pictures/drawpictures.cpp draws it.
    draw("logo-hollin-inverted.png", 300, 150, [](QPainter& p) {
        droplets(p, QRectF(20, 55, 90, 40), Qt::white);
        wordmark(p, QRectF(110, 0, 190, 150), Qt::white, QStringLiteral("LP950"), 52);
    });
    draw("language_icon.png", 30, 30, [](QPainter& p) {
        p.setPen(QPen(Qt::white, 2));
        p.drawEllipse(QRectF(4, 4, 22, 22));
        p.drawEllipse(QRectF(10, 4, 10, 22));
        p.drawLine(QPointF(4, 15), QPointF(26, 15));
    });
    draw("tool_bar-save_normal.png", 30, 30, [](QPainter& p) { floppy(p, Qt::white); });
    draw("tool_bar-save_hover.png", 30, 30, [](QPainter& p) { floppy(p, green); });
    draw("tool_bar-save_vect_normal.png", 30, 30, [](QPainter& p) { vectorMark(p, Qt::white); });
    draw("tool_bar-save_vect_hover.png", 30, 30, [](QPainter& p) { vectorMark(p, green); });
    draw("tool_bar-copy_screenshot_normal.png", 30, 30, [](QPainter& p) { copyMark(p, Qt::white); });
    draw("tool_bar-copy_screenshot_hover.png", 30, 30, [](QPainter& p) { copyMark(p, green); });
    draw("tool_bar-arrow_down_white.png", 10, 10, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(9, 3), QPointF(5, 8)}));
    });
    // The settings button of the plots: a cog.
    draw("parameters.png", 32, 32, [](QPainter& p) {
        // The origin is moved to the centre, so each rotation turns about the middle of the
        // picture. Eight teeth at 45 degrees each make 360 degrees, which returns the painter to
        // its starting orientation.
        p.translate(16, 16);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.drawRect(QRectF(-3, -15, 6, 8));
            p.rotate(45);
        }
        // The body disc, 10 pixels in radius, covers the inner ends of the teeth, which start 7
        // pixels from the centre.
        p.drawEllipse(QPointF(0, 0), 10, 10);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 4, 4);
    });
    draw("help_1-3.png", 30, 30, [](QPainter& p) { questionMark(p, Qt::white, Qt::white); });
    draw("help_2.png", 30, 30, [](QPainter& p) { questionMark(p, green, green); });
    draw("homepage_background.png", 400, 240, [](QPainter& p) {
        QLinearGradient gradient(0, 0, 400, 240);
        gradient.setColorAt(0, QColor(0x1d, 0x2b, 0x24));
        gradient.setColorAt(1, QColor(0x00, 0x5e, 0x2e));
        p.fillRect(QRect(0, 0, 400, 240), gradient);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 18));
        // Fourteen translucent discs with an alpha of 18. x runs from 30 to 381 in steps of 27, y
        // is 200 - (37 i mod 160) (for i = 5, 200 - 25 = 175), and the radius cycles through 9,
        // 12, 15 and 18.
        for (int i = 0; i < 14; ++i)
            p.drawEllipse(QPointF(30 + 27 * i, 200 - (i * 37) % 160), 9 + i % 4 * 3, 9 + i % 4 * 3);
    });
    draw("homepage_getting_started.png", 40, 40, [](QPainter& p) {
        p.setPen(QPen(Qt::white, 3));
        p.drawPolyline(QPolygonF({QPointF(8, 30), QPointF(18, 18), QPointF(24, 24), QPointF(33, 10)}));
    });
    draw("hompage_start_guide.png", 32, 32, [](QPainter& p) {
        p.setPen(QPen(dark, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(7, 4, 18, 24));
        // Three text lines inside the page outline.
        for (int y : {11, 16, 21})
            p.drawLine(QPointF(11, y), QPointF(21, y));
    });
    draw("fleche-haut.png", 32, 32, [](QPainter& p) { arrow(p, true); });
    draw("fleche-bas.png", 32, 32, [](QPainter& p) { arrow(p, false); });
    draw("plus.png", 32, 32, [](QPainter& p) {
        // Both bars are 6 pixels thick and 24 long, crossing at (16, 16) in the centre of the 32
        // by 32 picture. The minus sign uses the same horizontal bar.
        p.fillRect(QRectF(13, 4, 6, 24), dark);
        p.fillRect(QRectF(4, 13, 24, 6), dark);
    });
    draw("moins.png", 32, 32, [](QPainter& p) { p.fillRect(QRectF(4, 13, 24, 6), dark); });
    draw("pool_chambers.png", 32, 32, [](QPainter& p) { chambers(p, true); });
    draw("unpool_chambers.png", 32, 32, [](QPainter& p) { chambers(p, false); });
    draw("pp_cnv_formula.png", 360, 160, [](QPainter& p) {
        // Only this formula passes a right-hand term; the others leave it empty, so their fraction
        // extends to the right edge.
        formula(p, QSizeF(360, 160), QStringLiteral("CNV ="), QStringLiteral("C target"), QStringLiteral("C ref"),
                QStringLiteral("\u00d7 CN ref"));
    });
    draw("pp_maf_formula.png", 320, 160, [](QPainter& p) {
        formula(p, QSizeF(320, 160), QStringLiteral("MAF ="), QStringLiteral("C target"), QStringLiteral("C target + C ref"));
    });
    draw("pp_gex_formula.png", 320, 160, [](QPainter& p) {
        formula(p, QSizeF(320, 160), QStringLiteral("GEX ="), QStringLiteral("C target"),
                QStringLiteral("\u221a\u207f(C ref\u2081 \u2026 C ref\u2099)"));
    });
    draw("pp_linkage_formula.png", 420, 160, [](QPainter& p) {
        formula(p, QSizeF(420, 160), QStringLiteral("RA ="), QStringLiteral("C fragment"), QStringLiteral("\u03a3 C all fragments"));
    });
    return 0;
}
