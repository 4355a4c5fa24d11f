/*
 * Holds a caption label and a word-wrapped value label, side by side or stacked, and fills the
 * value only when updateValues calls the stored callback. Until then the value label stays empty.
 */
#include "liblumetgui/widgets/labelandvaluewidget.h"

#include <QBoxLayout>
#include <QLabel>

namespace Korvan::Gui {

LabelAndValueWidget::LabelAndValueWidget(LibLumetQt::Data::ExperimentDataSet*, const QString& caption,
                                         std::function<QString()> value, int orientation, QWidget* parent)
    : QWidget(parent), m_value(std::move(value)), m_valueLabel(new QLabel), m_captionLabel(new QLabel(caption))
{
    // Object names come from the caption, so two widgets with the same caption get the same names.
    m_valueLabel->setObjectName(QStringLiteral("value_for_") + caption);
    m_valueLabel->setWordWrap(true);
    m_captionLabel->setObjectName(QStringLiteral("label_") + caption);
    if (orientation == Qt::Horizontal) {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(m_captionLabel);
        layout->addWidget(m_valueLabel);
    } else {
        auto* layout = new QVBoxLayout(this);
        const auto alignment = Qt::Alignment(0xA4);
        layout->addWidget(m_captionLabel, 0, alignment);
        layout->addWidget(m_valueLabel, 0, alignment);
    }
}

void LabelAndValueWidget::updateValues()
{
    // The callback must be set, because calling an empty std::function throws
    // std::bad_function_call.
    m_valueLabel->setText(m_value());
}

} // namespace Korvan::Gui
