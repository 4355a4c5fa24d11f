/*
 * Makes a group box whose check box folds its content layout away. The check indicator is styled
 * as up and down arrows from the image resources. A user click on it reaches setLayoutVisible
 * through the clicked signal. setCollapsed sets the same state from code.
 */
#include "liblumetgui/widgets/collapsablegroupbox.h"

#include "liblumetgui/resources/guiresources.h"

#include <QLayout>
#include <QVBoxLayout>

namespace Korvan::LibLumetGui {

void setLayoutVisible(QLayout* layout, bool visible)
{
    if (!layout)
        return;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        // Spacer items have neither a widget nor a layout, so they are skipped; nested layouts are
        // walked recursively.
        if (QWidget* widget = item->widget())
            widget->setVisible(visible);
        else if (QLayout* inner = item->layout())
            setLayoutVisible(inner, visible);
    }
}

CollapsableGroupBox::CollapsableGroupBox(const QString& title, QLayout* content, QWidget* parent)
    : QGroupBox(parent), m_content(content)
{
    // The resources must be loaded before the style sheet below refers to the arrow images.
    initResources();
    setTitle(title);
    setAlignment(Qt::AlignLeft);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addSpacing(12);
    if (content)
        layout->addLayout(content);
    // A Maximum vertical policy lets the box shrink when its content is hidden.
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    setCheckable(true);
    setChecked(true);
    // clicked only fires on user interaction, not on setChecked, which is why setCollapsed hides
    // the content itself.
    connect(this, &QGroupBox::clicked, this, [this](bool checked) { setLayoutVisible(m_content, checked); });
    setStyleSheet(QStringLiteral(
        "QGroupBox{font: 10pt}QGroupBox::title {subcontrol-origin: margin; subcontrol-position: top left; left: "
        "20px;top: -5px;}QGroupBox::indicator {width: 20px; height: 20px; margin-top: "
        "5px;}QGroupBox::indicator:unchecked{ image: url(:/images/btn_down.png);}QGroupBox::indicator:checked{ image: "
        "url(:/images/btn_up.png); }QGroupBox::indicator:unchecked:hover{ image: "
        "url(:/images/btn_down_hover.png);}QGroupBox::indicator:checked:hover{ image: url(:/images/btn_up_hover.png); }"));
}

void CollapsableGroupBox::setCollapsed(bool collapsed)
{
    setChecked(!collapsed);
    setLayoutVisible(m_content, !collapsed);
}

} // namespace Korvan::LibLumetGui
