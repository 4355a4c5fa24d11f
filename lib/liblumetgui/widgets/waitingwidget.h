#pragma once

#include <QWidget>

class QMovie;
class QPaintEvent;
class QShowEvent;

namespace Korvan::LibLumetGui {

class BeneathPicture;

// The small white tile with a waiting indicator shown over the middle of the window while a
// background task runs; the animation keeps running while the tile is hidden.
class WaitingWidget : public QWidget
{
    Q_OBJECT

public:
    explicit WaitingWidget(QWidget* parent = nullptr, bool still = false);
    ~WaitingWidget() override;

    // Null for the still variant.
    QMovie* movie() const { return m_movie; }
    // Where the display cannot show a translucent window, the picture of the window beneath that
    // the tile paints around its disc; null elsewhere.
    BeneathPicture* beneathPicture() const { return m_beneath; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QMovie* m_movie = nullptr;
    BeneathPicture* m_beneath = nullptr;
};

} // namespace Korvan::LibLumetGui
