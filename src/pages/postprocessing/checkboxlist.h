#pragma once

#include <QFrame>

#include <vector>

class QCheckBox;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::PostProcessingEditionDelegates {

// The reference-list editor: one check box per population, box i for population i. It keeps the
// focus while the user ticks boxes; the view closes it the usual way.
class CheckBoxList : public QFrame
{
    Q_OBJECT

public:
    CheckBoxList(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);

    const std::vector<QCheckBox*>& boxes() const { return m_boxes; }

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::vector<QCheckBox*> m_boxes;
};

} // namespace Korvan::Gui::PostProcessingEditionDelegates
