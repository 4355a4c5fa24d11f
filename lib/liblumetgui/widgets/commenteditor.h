#pragma once

#include <QTextEdit>

namespace Korvan::Gui {

// A text edit that reports every loss of focus as a probable end of editing.
class CommentEditor : public QTextEdit
{
    Q_OBJECT

public:
    using QTextEdit::QTextEdit;

signals:
    void editionProbablyFinished();

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace Korvan::Gui
