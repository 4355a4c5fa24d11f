#pragma once

#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLocale>
#include <QSpinBox>

#include <optional>
#include <type_traits>
#include <utility>

namespace Korvan::Gui {

// Numbers in the window are shown and typed with '.' as the decimal point and no digit grouping,
// whatever the system locale: the same form as in the tables, reports and exported files.
QLocale numberEditingLocale();

// How a typed text stands against that form, before the base editor reads it. Qt's spin boxes
// and validators would drop a mark they do not take and read "0,25" as 25 or "12.5" as 125.
enum class TypedMark {
    None,
    // A ',' in a real: held as unfinished, never read; the editor goes back to the value it had
    // before the typing began when editing ends.
    Unfinished,
    // A ',' or '.' in a whole number: the key is refused, so the field never holds a text that
    // is not a whole number.
    Refused,
};
TypedMark typedMark(const QString& text, bool wholeNumber);

// A spin box in numberEditingLocale() under the rule above. Every complete value is taken as it
// is typed (keyboard tracking), so whatever follows the box sees the value before Enter.
template <typename Base>
class NumberSpinBox : public Base
{
public:
    static constexpr bool wholeNumber = std::is_same_v<Base, QSpinBox>;

    explicit NumberSpinBox(QWidget* parent = nullptr)
        : Base(parent)
    {
        Base::setLocale(numberEditingLocale());
        Base::setKeyboardTracking(true);
    }

    QValidator::State validate(QString& input, int& position) const override
    {
        switch (typedMark(input, wholeNumber)) {
        case TypedMark::Refused:
            return QValidator::Invalid;
        case TypedMark::Unfinished:
            return QValidator::Intermediate;
        case TypedMark::None:
            break;
        }
        return Base::validate(input, position);
    }

    void fixup(QString& input) const override
    {
        if (typedMark(input, wholeNumber) == TypedMark::None)
            Base::fixup(input);
    }

    // The text is held as unfinished: committing it would keep whatever was typed before the mark
    // ("1" of "1,5"), which tracking has already taken.
    bool holdsUnfinishedText() const { return typedMark(Base::text(), wholeNumber) == TypedMark::Unfinished; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!m_beforeTyping)
            m_beforeTyping = Base::value();
        const bool ends = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        if (ends)
            restoreUnfinished();
        Base::keyPressEvent(event);
        if (ends)
            m_beforeTyping.reset();
    }

    void focusInEvent(QFocusEvent* event) override
    {
        m_beforeTyping.reset();
        Base::focusInEvent(event);
    }

    void focusOutEvent(QFocusEvent* event) override
    {
        restoreUnfinished();
        m_beforeTyping.reset();
        Base::focusOutEvent(event);
    }

    void stepBy(int steps) override
    {
        Base::stepBy(steps);
        m_beforeTyping.reset();
    }

private:
    void restoreUnfinished()
    {
        if (m_beforeTyping && holdsUnfinishedText())
            Base::setValue(*m_beforeTyping);
    }

    std::optional<decltype(std::declval<const Base&>().value())> m_beforeTyping;
};

using DecimalSpinBox = NumberSpinBox<QDoubleSpinBox>;
using WholeNumberSpinBox = NumberSpinBox<QSpinBox>;

// The validator of a whole-number line edit under the same rule.
class WholeNumberValidator : public QIntValidator
{
    Q_OBJECT

public:
    WholeNumberValidator(int bottom, int top, QObject* parent);

    State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
};

} // namespace Korvan::Gui
