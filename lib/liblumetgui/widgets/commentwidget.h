#pragma once

#include <QWidget>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class CommentEditor;

// The "Comment" block of the experiment header; leaving the editor stores the comment.
class CommentWidget : public QWidget
{
    Q_OBJECT

public:
    CommentWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    void setReadOnly(bool readOnly);
    // The editor is enabled exactly when the user may analyse the experiment.
    void updatePermissions();
    CommentEditor* editor() const { return m_editor; }

public slots:
    void updateValues();

private:
    void onEditionFinished();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    CommentEditor* m_editor;
};

} // namespace Korvan::Gui
