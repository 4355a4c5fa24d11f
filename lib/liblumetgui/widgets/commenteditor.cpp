/*
 * Emits editionProbablyFinished after base focus-out handling, even when the text is unchanged.
 */
#include "liblumetgui/widgets/commenteditor.h"

namespace Korvan::Gui {

void CommentEditor::focusOutEvent(QFocusEvent* event)
{
    QTextEdit::focusOutEvent(event);
    emit editionProbablyFinished();
}

} // namespace Korvan::Gui
