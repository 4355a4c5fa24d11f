#pragma once

#include "liblumetgui/dialogs/dialogservice.h"

namespace Korvan::LibLumetGui {

// The real dialogs: the application's pop-ups, the platform file and colour dialogs and Qt's
// information box. Every dialog it opens runs through runModal, so a subclass can drive the real
// widgets without entering a nested event loop.
class SystemDialogService : public DialogService
{
public:
    void showMessage(QWidget* parent, const MessageRequest& request) override;
    int askQuestion(QWidget* parent, const QuestionRequest& request) override;
    QString chooseFile(QWidget* parent, const FileRequest& request) override;
    QColor chooseColor(QWidget* parent, const ColorRequest& request) override;
    void showHelp(QWidget* parent, const HelpRequest& request) override;
    int runModal(QDialog& dialog) override;
};

} // namespace Korvan::LibLumetGui
