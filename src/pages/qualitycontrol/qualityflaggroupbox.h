#pragma once

#include <QGroupBox>

class QLabel;

namespace Korvan::Gui {

// One quality indicator of a chamber: its name as the title, its flag picture and its score.
class QualityFlagGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    // The flag is drawn into a square of `flagSize` pixels.
    QualityFlagGroupBox(const QString& name, int flagSize, QWidget* parent = nullptr);

    QString score() const;
    // The flag colour name last set.
    const QString& flag() const { return m_flag; }
    const QLabel* flagLabel() const { return m_flagLabel; }
    const QLabel* scoreLabel() const { return m_scoreLabel; }

public slots:
    void setScore(const QString& score);
    void setFlag(const QString& flag);

private:
    QLabel* m_scoreLabel = nullptr;
    QLabel* m_flagLabel = nullptr;
    int m_flagSize = 30;
    QString m_flag;
};

} // namespace Korvan::Gui
