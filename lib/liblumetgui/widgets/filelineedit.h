#pragma once

#include <QLineEdit>

namespace Korvan::LibLumetGui {

// A line edit for a path; when it checks existence it stays orange until its text names an
// existing file or folder.
class FileLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit FileLineEdit(bool checkExistence, QWidget* parent = nullptr);

public slots:
    void onTextChanged(const QString& text);
    void turnRed();

private:
    bool m_checkExistence;
};

} // namespace Korvan::LibLumetGui
