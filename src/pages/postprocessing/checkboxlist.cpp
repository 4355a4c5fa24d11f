/*
 * Builds a framed, scrollable column of check boxes, one per population in index order, so
 * boxes()[i] is population i. Each box re-polishes on toggle so the checked colour shows. The
 * frame takes the focus back whenever it loses it.
 */
#include "pages/postprocessing/checkboxlist.h"

#include "pages/postprocessing/postprocstyles.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QCheckBox>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace Korvan::Gui::PostProcessingEditionDelegates {

CheckBoxList::CheckBoxList(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent) : QFrame(parent)
{
    setStyleSheet(QStringLiteral(
        "Korvan--Gui--PostProcessingEditionDelegates--CheckBoxList{border: 1px solid black; background-color: white;}"));
    setAutoFillBackground(true);
    auto* scroll = new QScrollArea;
    scroll->setAutoFillBackground(true);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { max-width: 12px; background: white; }"
        "QScrollBar::handle:vertical { background: #9B9B9B; border-radius: 4px; min-height: 30px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical, QScrollBar::add-page:vertical,"
        " QScrollBar::sub-page:vertical { height: 0px; background: none; }"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setWidgetResizable(true);

    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    const QString boxStyle =
        PostProcStyles::checkMarkStyleSheet(QStringLiteral("QCheckBox")) + QStringLiteral("QCheckBox:checked { color: #00a651; }");
    // Boxes are made only here; the list does not follow later changes to the populations.
    for (std::size_t population = 0; population < dataSet->populationCount(); ++population) {
        auto* box = new QCheckBox(dataSet->population(LibLumetQt::Population::Index(population)).name);
        box->setStyleSheet(boxStyle);
        // Unpolishing and polishing re-applies the style sheet after each toggle, so the :checked
        // colour follows the box's state.
        connect(box, &QCheckBox::toggled, box, [box] {
            box->style()->unpolish(box);
            box->style()->polish(box);
        });
        m_boxes.push_back(box);
        layout->addWidget(box);
    }
    scroll->setWidget(content);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(scroll);
    setFocusPolicy(Qt::StrongFocus);
    // The fixed policy keeps the editor at its size hint instead of stretching with the cell.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CheckBoxList::focusOutEvent(QFocusEvent* event)
{
    QFrame::focusOutEvent(event);
    // Calling setFocus right after the base handler pulls focus back from the clicked box, so
    // ticking boxes does not end the edit.
    setFocus(Qt::OtherFocusReason);
}

} // namespace Korvan::Gui::PostProcessingEditionDelegates
