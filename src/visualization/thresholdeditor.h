#pragma once

#include "liblumetgui/widgets/widgetbackgroundfixer.h"

#include <QColor>
#include <QWidget>

#include <cstddef>

class QLineEdit;

namespace Korvan::Gui {

// One channel's threshold in the thresholds panel: a disc in the channel's colour and a whole-number
// editor of 0 to 65535. Only an acceptable text is ever reported.
class ThresholdEditor : public LibLumetGui::WidgetBackgroundFixer<QWidget>
{
    Q_OBJECT

public:
    ThresholdEditor(std::size_t channel_id, const QColor& channel_color, QWidget* parent = nullptr);

    // The text read as a whole number; 0 when it is not one.
    std::size_t value() const;
    std::size_t committedValue() const { return m_committed; }
    QLineEdit* lineEdit() const { return m_edit; }

signals:
    void valueUpdated(std::size_t channel_id, std::size_t value);

public slots:
    // Shows the value whole: a stored threshold above what can be typed widens the editor for it
    // instead of being cut to its first five digits. Such a text is not acceptable input, so it is
    // never reported back as a typed value.
    void setValue(std::size_t value);
    void commit();
    void reset();
    void clear();

private:
    QLineEdit* m_edit;
    std::size_t m_committed = 0;
};

} // namespace Korvan::Gui
