#include "liblumetgui/widgets/numberediting.h"

namespace Korvan::Gui {

QLocale numberEditingLocale()
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    return locale;
}

bool carriesForeignMark(const QString& text, bool wholeNumber)
{
    return text.contains(QLatin1Char(',')) || (wholeNumber && text.contains(QLatin1Char('.')));
}

WholeNumberValidator::WholeNumberValidator(int bottom, int top, QObject* parent)
    : QIntValidator(bottom, top, parent)
{
    setLocale(numberEditingLocale());
}

QValidator::State WholeNumberValidator::validate(QString& input, int& position) const
{
    if (carriesForeignMark(input, true))
        return Intermediate;
    return QIntValidator::validate(input, position);
}

void WholeNumberValidator::fixup(QString& input) const
{
    if (!carriesForeignMark(input, true))
        QIntValidator::fixup(input);
}

} // namespace Korvan::Gui
