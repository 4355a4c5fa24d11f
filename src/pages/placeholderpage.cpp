/*
 * Builds a placeholder page with a title, a fixed note and a count of selected chamber rows, with
 * an optional left menu beside them. A selection arrives either from the menu's signal, which also
 * passes it on to the data set, or through setChamberSelection, which pushes it into the menu.
 * Both routes end in showSelection, which stores the list and refreshes the label.
 */
#include "pages/placeholderpage.h"

#include "home/leftmenu.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace Korvan::Gui {

PlaceholderPage::PlaceholderPage(const QString& title, QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet)
    : QWidget(parent)
    , m_selectionText(new QLabel())
{
    setObjectName(QStringLiteral("PlaceholderPage"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor("#F4F4F4"));
    setPalette(palette);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Without a data set m_leftMenu stays null, and setChamberSelection only updates the label.
    if (dataSet != nullptr) {
        m_leftMenu = new LeftMenu(QString(), dataSet, this);
        row->addWidget(m_leftMenu, 0);
        connect(m_leftMenu, &LeftMenu::currentSelectionChanged, this,
                [this, dataSet](const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes) {
                    showSelection(indexes);
                    dataSet->onChamberSelectionChanged(indexes);
                });
    }
    auto* layout = new QVBoxLayout();
    // Stretch 1 against the menu's 0 gives the text column all the width the menu leaves.
    row->addLayout(layout, 1);
    auto* heading = new QLabel(title);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("font-size: 18pt; color: #000000;"));
    auto* note = new QLabel(tr("This page is not available in this version."));
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("font-size: 11pt; color: #9B9B9B;"));
    m_selectionText->setAlignment(Qt::AlignCenter);
    // Stretches of 1 above and 2 below set the text block about a third of the way down rather
    // than centred.
    layout->addStretch(1);
    layout->addWidget(heading);
    layout->addWidget(note);
    layout->addWidget(m_selectionText);
    layout->addStretch(2);
}

void PlaceholderPage::setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    showSelection(indexes);
    // The list reports only a real change, which the data set already holds: no loop.
    if (m_leftMenu != nullptr)
        m_leftMenu->setChamberSelection(indexes);
}

void PlaceholderPage::showSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes)
{
    m_selection = indexes;
    // An empty list clears the label; otherwise %n becomes the count with plural forms, so three
    // indexes read "3 chamber row(s) selected" untranslated.
    m_selectionText->setText(indexes.isEmpty() ? QString() : tr("%n chamber row(s) selected", nullptr, indexes.size()));
}

} // namespace Korvan::Gui
