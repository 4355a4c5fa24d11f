#pragma once

#include <QStringList>
#include <QWidget>

class QVBoxLayout;

namespace Korvan::Gui {

// One row per missing file: its name and a file selector to choose a replacement.
class MissingFilesWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MissingFilesWidget(QWidget* parent = nullptr);

public slots:
    void resetFiles(const QStringList& names);

private:
    QVBoxLayout* m_layout;
};

} // namespace Korvan::Gui
