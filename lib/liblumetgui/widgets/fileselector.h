#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

namespace Korvan::LibLumetGui {

class FileLineEdit;

// A path field with a browse button that opens a file or folder dialog.
class FileSelector : public QWidget
{
    Q_OBJECT

public:
    FileSelector(bool checkExistence, const QString& caption, const QString& filter, bool directoryMode,
                 QWidget* parent = nullptr);

    FileLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* browseButton() const { return m_browseButton; }

signals:
    void fileChanged();

public slots:
    void onImageFileSelectionClicked();

private:
    QString m_caption;
    QString m_filter;
    bool m_directoryMode;
    FileLineEdit* m_lineEdit;
    QPushButton* m_browseButton;
};

} // namespace Korvan::LibLumetGui
