#pragma once

#include <QWidget>

class QMovie;
class QShowEvent;

namespace Korvan::LibLumetGui {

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    QMovie* m_movie = nullptr;
};

} // namespace Korvan::LibLumetGui
