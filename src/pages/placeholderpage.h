#pragma once

#include "liblumetqt/experimentmvc/sortedindex.h"

#include <QList>
#include <QWidget>

class QLabel;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class LeftMenu;

// Stands in for a section page that is not built yet: its title, and the chamber selection the
// section screen hands every page. Given a data set, the left menu on its left shows that selection
// and reports the user's changes to the data set.
class PlaceholderPage : public QWidget
{
    Q_OBJECT

public:
    PlaceholderPage(const QString& title, QWidget* parent, LibLumetQt::Data::ExperimentDataSet* dataSet = nullptr);

    const QList<LibLumetQt::ExperimentMvc::SortedIndex>& chamberSelection() const { return m_selection; }
    // Null without a data set.
    LeftMenu* leftMenu() const { return m_leftMenu; }

public slots:
    // Spelled with the full namespace: the section screen calls it by name with that type name.
    void setChamberSelection(const QList<Korvan::LibLumetQt::ExperimentMvc::SortedIndex>& indexes);

private:
    void showSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>& indexes);

    QLabel* m_selectionText = nullptr;
    LeftMenu* m_leftMenu = nullptr;
    QList<LibLumetQt::ExperimentMvc::SortedIndex> m_selection;
};

} // namespace Korvan::Gui
