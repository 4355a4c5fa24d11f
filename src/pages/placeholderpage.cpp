#include "pages/placeholderpage.h"

#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent)
    : QWidget(parent)
    , m_selectionText(new QLabel())
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor("#F4F4F4"));
    setPalette(palette);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(title);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 18pt; color: #000000;"));
    auto* note = new QLabel(tr("This page is not available in this version."));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("font-size: 11pt; color: #9B9B9B;"));
    m_selectionText->setAlignment(Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addWidget(note);
    layout->addWidget(m_selectionText);
    layout->addStretch(2);
}

void PlaceholderPage::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    m_selection = indexes;
    m_selectionText->setText(indexes.isEmpty() ? QString() : tr("%n chamber row(s) selected", nullptr, indexes.size()));
}

} // namespace Korvan::Gui
