#pragma once

#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace Korvan::Gui {

// Stands in for a section page that is not built yet: its title, and the chamber selection the
// section screen hands every page.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(const QString& title, QWidget* parent);

    const QList<LibLumetQt::ExperimentMvc::SortedIndex>& chamberSelection() const { return m_selection; }

public slots:
    void setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);

private:
    QLabel* m_selectionText = nullptr;
    QList<LibLumetQt::ExperimentMvc::SortedIndex> m_selection;
};

} // namespace Korvan::Gui
