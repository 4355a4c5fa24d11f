/*
 * Implements the shared number form: a C locale that neither writes nor accepts digit grouping, a
 * check for typed commas and points, and an integer validator that refuses such marks before
 * QIntValidator sees them.
 */
#include "liblumetgui/widgets/numberediting.h"

namespace Korvan::Gui {

QLocale numberEditingLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

TypedMark typedMark(const QString& text, bool wholeNumber)
{
    if (wholeNumber)
        return text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.')) ? TypedMark::Refused : TypedMark::None;
    return text.contains(QLatin1Char(',')) ? TypedMark::Unfinished : TypedMark::None;
}

WholeNumberValidator::WholeNumberValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent)
{
    setLocale(numberEditingLocale());
}

QValidator::State WholeNumberValidator::validate(QString& input, int& position) const
{
    if (typedMark(input, true) != TypedMark::None)
        return Invalid;
    return QIntValidator::validate(input, position);
}

void WholeNumberValidator::fixup(QString& input) const
{
    if (typedMark(input, true) == TypedMark::None)
        QIntValidator::fixup(input);
}

} // namespace Korvan::Gui
