#pragma once

#include <QList>
#include <QPair>
#include <QWidget>

class QComboBox;
class QLabel;

namespace Korvan::Gui {

// The language choice. It only stores the choice: catalogues are installed once at start-up, so
// the pop-up asks for a restart.
class LanguagePopup : public QWidget
{
    Q_OBJECT

public:
    LanguagePopup();

    // (code, display name) in the order the combo box shows them.
    static QList<QPair<QString, QString>> languages();

private slots:
    void changeLanguage(int index);

private:
    QComboBox* m_combo = nullptr;
    QLabel* m_restartMessage = nullptr;
    QList<QPair<QString, QString>> m_languages;
};

} // namespace Korvan::Gui
