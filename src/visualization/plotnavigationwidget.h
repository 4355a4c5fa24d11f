#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// Moves between plot pages, adds one at the end and deletes the current one, with a "page / count"
// counter. It only counts and announces: the holder adds, removes and shows the pages. Pages are
// numbered from 1 and there is always at least one.
class PlotNavigationWidget : public QWidget
{
    Q_OBJECT

public:
    PlotNavigationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, bool compact, QWidget* parent = nullptr);

    int currentPage() const { return m_currentPage; }
    int pageCount() const { return m_pageCount; }

signals:
    void setToDisplayChanged(int set_index, int previous_index);
    void addSet();
    // current_index counts from 0.
    void removeCurrentSet(int removed_index, int current_index);

public slots:
    void numberOfElementsChanged(int total, int current_index);

private:
    void createButtons(bool compact);
    void createLayout(bool compact);
    void applyStyle(bool compact);
    void connectButtons();
    void updateButtons();
    void updateCounter();
    void onPreviousClicked();
    void onNextClicked();
    void onAddClicked();
    void onDeleteClicked();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    int m_currentPage = 1;
    int m_pageCount = 1;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_counter = nullptr;
};

} // namespace Korvan::Gui
