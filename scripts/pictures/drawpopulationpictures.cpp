// Draws the pictures of the population editor into src/pages/analyze/resources/images: the checked
// box of the positivity grid, the help icon and the explanation of specific negative droplets. They
// are the project's own simple drawings; run this again after changing one and commit the PNG files:
//   g++ -std=c++17 -fPIC drawpopulationpictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawpopulationpictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawpopulationpictures ../../src/pages/analyze/resources/images
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QString>

#include <functional>
#include <iostream>

namespace {

const QColor green(0x00, 0xa6, 0x51);
const QColor blue(0x2b, 0x6c, 0xb8);
const QColor dark(0x33, 0x33, 0x33);
const QColor grey(0x9b, 0x9b, 0x9b);
const QColor lightGrey(0xe4, 0xe4, 0xe4);
const QColor population(0xb3, 0x7c, 0x4e);
const QColor negative(0x2e, 0x7d, 0xd1);

QString folder;

void draw(const QString& name, int width, int height, const std::function<void(QPainter&)>& paint)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paint(painter);
    painter.end();
    if (!image.save(folder + QLatin1Char('/') + name, "PNG"))
        std::cerr << "cannot write " << name.toStdString() << '\n';
}

void disc(QPainter& p, QColor colour, QRectF box)
{
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(box);
}

// A cloud of droplets around a centre, the same for every run.
void cloud(QPainter& p, QPointF centre, double spread, int count, QColor colour, quint32 seed)
{
    QRandomGenerator random(seed);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int k = 0; k < count; ++k) {
        const double dx = (random.generateDouble() + random.generateDouble() + random.generateDouble() - 1.5) * spread;
        const double dy = (random.generateDouble() + random.generateDouble() + random.generateDouble() - 1.5) * spread;
        p.drawEllipse(centre + QPointF(dx, dy), 3.5, 3.5);
    }
}

// One 2D dot plot of four clusters split by two threshold lines; the population is the upper right
// cluster, the negatives are drawn in blue.
void plot(QPainter& p, QPointF origin, const QString& title, bool specific)
{
    const double size = 400;
    p.setPen(QPen(dark, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(origin, QSizeF(size, size)));
    p.setPen(QPen(grey, 2, Qt::DashLine));
    p.drawLine(origin + QPointF(size / 2, 0), origin + QPointF(size / 2, size));
    p.drawLine(origin + QPointF(0, size / 2), origin + QPointF(size, size / 2));
    const QPointF lowLeft = origin + QPointF(100, 300);
    const QPointF lowRight = origin + QPointF(300, 300);
    const QPointF upLeft = origin + QPointF(100, 100);
    const QPointF upRight = origin + QPointF(300, 100);
    cloud(p, lowLeft, 60, 160, negative, 1);
    cloud(p, lowRight, 60, 90, specific ? grey : negative, 2);
    cloud(p, upLeft, 60, 90, specific ? grey : negative, 3);
    cloud(p, upRight, 60, 70, population, 4);
    QFont font = p.font();
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(dark);
    p.drawText(QRectF(origin + QPointF(0, -70), QSizeF(size, 50)), Qt::AlignCenter, title);
}

void legend(QPainter& p, QPointF at, QColor colour, const QString& text)
{
    disc(p, colour, QRectF(at, QSizeF(22, 22)));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(false);
    p.setFont(font);
    p.setPen(dark);
    p.drawText(QRectF(at + QPointF(34, -6), QSizeF(300, 34)), Qt::AlignVCenter | Qt::AlignLeft, text);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::cerr << "usage: drawpopulationpictures <folder>\n";
        return 1;
    }
    folder = QString::fromLocal8Bit(argv[1]);

    // The checked box of the positivity grid: a green disc with a white centre.
    draw("Global_Radio_Checked.png", 40, 40, [](QPainter& p) {
        disc(p, green, QRectF(2, 2, 36, 36));
        disc(p, Qt::white, QRectF(13, 13, 14, 14));
    });
    draw("help.png", 64, 64, [](QPainter& p) {
        disc(p, blue, QRectF(4, 4, 56, 56));
        p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(22, 14, 20, 18), 180 * 16, -240 * 16);
        p.drawLine(QPointF(32, 33), QPointF(32, 38));
        disc(p, Qt::white, QRectF(28.5, 44, 7, 7));
    });
    // Default negatives (every droplet outside the population) beside specific ones (one zone).
    draw("specific_negatives.png", 1000, 620, [](QPainter& p) {
        p.fillRect(QRectF(0, 0, 1000, 620), Qt::white);
        plot(p, QPointF(60, 100), QStringLiteral("Default negatives"), false);
        plot(p, QPointF(540, 100), QStringLiteral("Specific negatives"), true);
        legend(p, QPointF(110, 545), population, QStringLiteral("Population (positives)"));
        legend(p, QPointF(420, 545), negative, QStringLiteral("Negatives"));
        legend(p, QPointF(640, 545), grey, QStringLiteral("Not counted"));
    });
    return 0;
}
