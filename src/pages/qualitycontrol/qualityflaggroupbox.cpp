/*
 * Shows one quality indicator as a group box, with its name as the centred title and, below it, a
 * row holding the flag picture on the left and the score text on the right. setFlag keeps the flag
 * name and draws its picture scaled into a square of m_flagSize pixels.
 */
#include "pages/qualitycontrol/qualityflaggroupbox.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

QualityFlagGroupBox::QualityFlagGroupBox(const QString& name, int flagSize, QWidget* parent)
    : QGroupBox(name, parent)
    , m_scoreLabel(new QLabel())
    , m_flagLabel(new QLabel())
    , m_flagSize(flagSize)
{
    setAlignment(Qt::AlignHCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Adds 16 pixels of space above the flag-and-score row.
    layout->addSpacing(16);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(5, 5, 5, 5);
    row->setSpacing(0);
    m_flagLabel->setAlignment(Qt::AlignCenter);
    m_scoreLabel->setMargin(0);
    m_scoreLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_flagLabel);
    row->addWidget(m_scoreLabel);
    layout->addLayout(row);
}

QString QualityFlagGroupBox::score() const
{
    return m_scoreLabel->text();
}

void QualityFlagGroupBox::setScore(const QString& score)
{
    m_scoreLabel->setText(score);
}

void QualityFlagGroupBox::setFlag(const QString& flag)
{
    m_flag = flag;
    const QPixmap picture = LibLumetQt::flagPixmap(flag);
    // A flag with no picture gives a null pixmap and clears the label. Otherwise the picture is
    // scaled to fit the square with its aspect ratio kept, so 60×40 with a size of 30 becomes
    // 30×20.
    m_flagLabel->setPixmap(picture.isNull() ? QPixmap()
                                            : picture.scaled(m_flagSize, m_flagSize, Qt::KeepAspectRatio, Qt::FastTransformation));
}

} // namespace Korvan::Gui
