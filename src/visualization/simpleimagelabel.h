#pragma once

#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;

namespace Korvan::Gui {

// Holds a picture and shows it centred, scaled to the size the holder asks for; the source picture
// is kept unscaled so that every rescale starts from it.
class SimpleImageLabel : public QWidget
{
public:
    // The picture first shows within 200 by 200 pixels. A missing picture shows as empty.
    SimpleImageLabel(const QString& imagePath, QWidget* parent, QSize size);
    ~SimpleImageLabel() override;

    // Shows the picture within the size the one shown now was fitted into, then keeps it as the
    // source picture. Fitting into the box rather than into the shown picture's own size keeps a
    // row of changes from shrinking the picture by a rounding pixel each time.
    void setImage(const QPixmap& picture);
    // Shows the source picture within the size, keeping its aspect ratio.
    void rescale(QSize size);

    const QPixmap& sourcePicture() const { return m_source; }
    QSize givenSize() const { return m_size; }
    // The picture as shown.
    QPixmap shownPicture() const;

private:
    QPixmap m_source;
    QSize m_size;
    QLabel* m_label;
    // The box of the last rescale.
    QSize m_box;
};

} // namespace Korvan::Gui
