#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLabel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// A caption ("label_" + caption) and a value ("value_for_" + caption) that it asks the callback
// for on every refresh.
class LabelAndValueWidget : public QWidget
{
    Q_OBJECT

public:
    // Orientation 1 (Qt::Horizontal) puts the value beside the caption, anything else below it.
    LabelAndValueWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, const QString& caption,
                        std::function<QString()> value, int orientation, QWidget* parent = nullptr);

public slots:
    void updateValues();

private:
    std::function<QString()> m_value;
    QLabel* m_valueLabel;
    QLabel* m_captionLabel;
};

} // namespace Korvan::Gui
