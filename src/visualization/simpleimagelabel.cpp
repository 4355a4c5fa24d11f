/*
 * Shows a pixmap centred between two stretches in a horizontal layout, scaled from the kept source
 * picture to the last requested box.
 */
#include "visualization/simpleimagelabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace Korvan::Gui {

SimpleImageLabel::SimpleImageLabel(const QString& imagePath, QWidget* parent, QSize size)
    : QWidget(parent), m_source(imagePath), m_size(size), m_label(new QLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(m_label);
    layout->addStretch();
    // The first fit is always 200 by 200, whatever size was passed in; the passed size is only
    // kept for givenSize.
    rescale(QSize(200, 200));
}

SimpleImageLabel::~SimpleImageLabel() = default;

QPixmap SimpleImageLabel::shownPicture() const
{
    return m_label->pixmap(Qt::ReturnByValue);
}

void SimpleImageLabel::setImage(const QPixmap& picture)
{
    m_source = picture;
    // Refits into m_box, the last box requested, rather than into the shown pixmap's size.
    rescale(m_box);
}

void SimpleImageLabel::rescale(QSize size)
{
    m_box = size;
    // QSize::isEmpty is true when either side is zero or negative, so such a box, or a null source
    // such as a missing file, shows an empty pixmap.
    if (m_source.isNull() || size.isEmpty()) {
        m_label->setPixmap(QPixmap());
        return;
    }
    m_label->setPixmap(m_source.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace Korvan::Gui
