#pragma once

#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QLocale>
#include <QSpinBox>

#include <type_traits>

namespace Korvan::Gui {

// Numbers in the window are shown and typed with '.' as the decimal point and no digit grouping,
// whatever the system locale: the same form as in the tables, reports and exported files.
QLocale numberEditingLocale();

// A typed text with a mark that this form does not take where a number's digits go (',', and '.'
// in a whole number) is held as unfinished rather than read: Qt's spin boxes and validators would
// drop the mark and read "0,25" as 25 or "12.5" as 125. Such a text is never committed; a spin
// box goes back to its previous value when editing ends.
bool carriesForeignMark(const QString& text, bool wholeNumber);

// A spin box in numberEditingLocale() under the rule above. It takes a typed value when editing
// ends, not key by key: otherwise "1,5" would leave the 1 typed before the comma behind.
template <typename Base>
class NumberSpinBox : public Base
{
public:
    explicit NumberSpinBox(QWidget* parent = nullptr)
        : Base(parent)
    {
        Base::setLocale(numberEditingLocale());
        Base::setKeyboardTracking(false);
    }

    QValidator::State validate(QString& input, int& position) const override
    {
        if (carriesForeignMark(input, std::is_same_v<Base, QSpinBox>))
            return QValidator::Intermediate;
        return Base::validate(input, position);
    }

    void fixup(QString& input) const override
    {
        if (!carriesForeignMark(input, std::is_same_v<Base, QSpinBox>))
            Base::fixup(input);
    }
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
