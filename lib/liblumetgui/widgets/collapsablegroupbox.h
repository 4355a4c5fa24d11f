#pragma once

#include <QGroupBox>

class QLayout;

namespace Korvan::LibLumetGui {

// A group box whose check box, drawn as an arrow, folds its content away.
class CollapsableGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    CollapsableGroupBox(const QString& title, QLayout* content, QWidget* parent = nullptr);

    void setCollapsed(bool collapsed);

private:
    QLayout* m_content;
};

// Shows or hides every widget of the layout and of its sub-layouts; spacers are left alone.
void setLayoutVisible(QLayout* layout, bool visible);

} // namespace Korvan::LibLumetGui
