#pragma once

#include <QStringList>
#include <QWidget>

namespace Korvan::Gui {

// The welcome page shown in a pop-up: the brand, an OPEN button, the recent files and the user
// manual. It only announces what the user asked for.
class HomePage : public QWidget
{
    Q_OBJECT

public:
    HomePage(const QStringList& recent_files, QWidget* parent);

signals:
    void openExperiment();
    void doOpenExperiment(QString file_path);
    void help();

private:
    void openRecentFile(const QString& path);
};

// The web address the "User Manual" button opens.
QUrl userManualAddress();

} // namespace Korvan::Gui
