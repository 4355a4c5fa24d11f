/*
 * Pairs a disc in the channel's colour with an integer line edit from makeIntLineEdit, and reports
 * a finished edit as valueUpdated with the channel id captured at construction. commit stores the
 * value shown and reset shows it again. setValue and clear adjust the maximum length, so a stored
 * value appears in full while typing stays within five characters.
 */
#include "visualization/thresholdeditor.h"

#include "liblumetgui/shell/widgethelpers.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>

namespace Korvan::Gui {

namespace {

// What the editor takes when typed into: five characters, 0 to 65535.
constexpr int typedLength = 5;

} // namespace

ThresholdEditor::ThresholdEditor(std::size_t channel_id, const QColor& channel_color, QWidget* parent)
    : WidgetBackgroundFixer<QWidget>(parent), m_edit(makeIntLineEdit())
{
    setStyleSheet(QStringLiteral("QWidget{background-color: white; border-radius: 8px; border:2px solid #E4E4E4};"));
    auto* disc = new ColoredBallWidget(channel_color, 20, this);
    disc->setStyleSheet(QStringLiteral("border:none;"));
    m_edit->setParent(this);
    m_edit->setStyleSheet(m_edit->styleSheet() + QStringLiteral("border:none;"));
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(disc);
    layout->addWidget(m_edit);
    // The channel id is captured by value, so each editor reports only its own channel.
    connect(m_edit, &QLineEdit::editingFinished, this, [this, channel_id] {
        // editingFinished comes only with acceptable input; the check keeps it so whatever the
        // line edit's own rules.
        if (m_edit->hasAcceptableInput())
            emit valueUpdated(channel_id, value());
    });
}

std::size_t ThresholdEditor::value() const
{
    bool ok = false;
    // toULongLong fails on empty text, so a cleared editor reads as 0.
    const qulonglong number = m_edit->text().toULongLong(&ok);
    return ok ? std::size_t(number) : 0;
}

void ThresholdEditor::setValue(std::size_t value)
{
    const QString text = QString::number(qulonglong(value));
    // For example, 123456 has six digits and raises the limit to 6, while 42 keeps the limit at 5.
    m_edit->setMaxLength(std::max(typedLength, int(text.size())));
    m_edit->setText(text);
}

void ThresholdEditor::commit()
{
    // commit reads the current text, so an editor that is empty or holds something other than a
    // number commits 0.
    m_committed = value();
}

void ThresholdEditor::reset()
{
    setValue(m_committed);
}

void ThresholdEditor::clear()
{
    // Restores the five-character limit after setValue may have widened it.
    m_edit->clear();
    m_edit->setMaxLength(typedLength);
}

} // namespace Korvan::Gui
