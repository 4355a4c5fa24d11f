// Draws the legend pictures of the uncertainty curves into src/pages/results/resources/images. They are the project's own
// simple drawings; run this again after changing one and commit the PNG files:
//   g++ -std=c++17 -fPIC drawresultspictures.cpp $(pkg-config --cflags --libs Qt5Gui) -o /tmp/drawresultspictures
//   QT_QPA_PLATFORM=offscreen /tmp/drawresultspictures src/pages/results/resources/images
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <functional>

namespace {

const QColor blue(0x2f, 0x39, 0xc0);
const QColor limit(210, 210, 210);

QString folder;

void draw(const QString& name, const std::function<void(QPainter&)>& paint)
{
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    image.save(folder + "/" + name);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("images");
    draw("legend_u_curve.png", [](QPainter& p) {
        QPainterPath path(QPointF(3, 6));
        path.cubicTo(QPointF(12, 40), QPointF(28, 40), QPointF(37, 14));
        p.setPen(QPen(blue, 4));
        p.drawPath(path);
    });
    draw("legend_u_curve_chamber.png", [](QPainter& p) {
        p.setPen(QPen(blue, 2, Qt::DotLine));
        p.drawLine(QPointF(2, 20), QPointF(38, 20));
        p.drawLine(QPointF(20, 2), QPointF(20, 38));
        p.setPen(Qt::NoPen);
        p.setBrush(blue);
        p.drawEllipse(QPointF(20, 20), 9, 9);
    });
    draw("legend_u_curve_min.png", [](QPainter& p) {
        p.setPen(QPen(blue, 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(20, 20), 10, 10);
    });
    draw("legend_u_lod.png", [](QPainter& p) {
        p.setPen(QPen(limit.darker(120), 4, Qt::DashLine));
        p.drawLine(QPointF(12, 2), QPointF(12, 38));
        p.drawLine(QPointF(28, 2), QPointF(28, 38));
    });
    return 0;
}
