#pragma once

#include "liblumetqt/model/twinfos.h"

#include <QString>
#include <QWidget>

class QLabel;
class QShowEvent;

namespace Korvan::LibLumetGui {

// The about page: who made this build, its version, the legal and support text, and the notices
// of the libraries it uses.
class HelpInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HelpInfoWidget(const Gui::TWInfos& infos, QWidget* parent = nullptr);

    QLabel* noticesLabel() const { return m_noticesLabel; }
    QLabel* versionLabel() const { return m_versionLabel; }

    // Where the notices are read from; tests point it elsewhere.
    static QString noticesResource();
    static void setNoticesResource(const QString& path);

public slots:
    void openThirdPartiesFile();
    void openLink(QString link);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_noticesLabel = nullptr;
    QLabel* m_versionLabel = nullptr;
    Gui::TWInfos m_infos;
};

} // namespace Korvan::LibLumetGui
