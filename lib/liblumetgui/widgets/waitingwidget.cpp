#include "liblumetgui/widgets/waitingwidget.h"

#include "liblumetgui/popup/beneathpicture.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

WaitingWidget::WaitingWidget(QWidget* parent, bool still)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    // Where the display cannot show a translucent window, the tile paints the window beneath it
    // around the disc itself, as the pop-ups do.
    if (translucentWindowsShow())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        m_beneath = new BeneathPicture(this);
    setStyleSheet(QStringLiteral("background-color:white;border-radius: 29px;font-size:1px;min-width:60px;min-height:60px;"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel();
    label->setAlignment(Qt::AlignCenter);
    if (still) {
        label->setPixmap(QPixmap(QStringLiteral(":/images/dunmoor/wait.png")));
        label->setStyleSheet(QStringLiteral("QLabel:disable{image: url(:/images/dunmoor/wait.png)}"));
    } else {
        m_movie = new QMovie(QStringLiteral(":/images/waiting.gif"));
        m_movie->setScaledSize(QSize(32, 32));
        label->setMovie(m_movie);
        m_movie->start();
    }
    layout->addWidget(label);

    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(25);
    shadow->setColor(QColor(0, 0, 0, 180));
    shadow->setOffset(0, 0);
    // The shadow follows the disc's outline; painted from the tile as a whole, it would lie under
    // the opaque picture of the window beneath.
    if (m_beneath)
        label->setGraphicsEffect(shadow);
    else
        setGraphicsEffect(shadow);
}

void WaitingWidget::paintEvent(QPaintEvent* event)
{
    if (!m_beneath) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    m_beneath->paint(painter);
}

WaitingWidget::~WaitingWidget()
{
    // The label only shows the movie; it does not own it.
    delete m_movie;
}

void WaitingWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    move(LibLumetQt::backgroundRect().center() - QPoint(40, 40));
}

} // namespace Korvan::LibLumetGui
