/*
 * Opens each kind of dialog on the heap, holds it in a QPointer, runs it through runModal, reads
 * its result only while the pointer is still set, then deletes it. The QPointer turns null if the
 * dialog is destroyed during its run, for instance together with its parent. In that case the
 * result read and the delete both skip the freed object.
 */
#include "liblumetgui/dialogs/systemdialogservice.h"

#include "liblumetgui/popup/popupwidget.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <memory>

namespace Korvan::LibLumetGui {

namespace {

// A finished pop-up is deleted at once, so that pop-ups do not pile up under their parent; the
// guard covers a parent that was destroyed while the pop-up ran.
template <typename Dialog>
void deleteAfterRun(QPointer<Dialog>& dialog)
{
    // Deleting a null pointer does nothing, so a dialog already destroyed with its parent is
    // skipped.
    delete dialog.data();
}

} // namespace

void SystemDialogService::showMessage(QWidget* parent, const MessageRequest& request)
{
    // release hands the pop-up from the unique pointer to the QPointer; from here it is freed by
    // deleteAfterRun, or earlier by its parent.
    QPointer<PopUpWidget> popup =
        PopUpWidget::makeMessage(parent, request.text, request.iconPath, request.buttonStyle, request.geometry).release();
    runModal(*popup);
    deleteAfterRun(popup);
}

int SystemDialogService::askQuestion(QWidget* parent, const QuestionRequest& request)
{
    QPointer<PopUpWidget> popup = PopUpWidget::makeQuestion(parent, request.text, request.withCancel,
                                                            request.firstButton, request.secondButton,
                                                            request.buttonStyle, request.icon)
                                      .release();
    runModal(*popup);
    // A pop-up that was destroyed before its answer could be read counts as cancelled.
    const int answer = popup ? popup->questionAnswer() : int(QMessageBox::Cancel);
    deleteAfterRun(popup);
    return answer;
}

QString SystemDialogService::chooseFile(QWidget* parent, const FileRequest& request)
{
    QPointer<QFileDialog> dialog = new QFileDialog(parent, request.caption, request.directory, request.filter);
    dialog->setOptions(request.options);
    // Open accepts only an existing file, Save accepts any name including a new one, and Directory
    // accepts only a folder.
    switch (request.mode) {
    case FileRequest::Mode::Open:
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case FileRequest::Mode::Save:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        break;
    case FileRequest::Mode::Directory:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        break;
    }
    const int result = runModal(*dialog);
    // Stays empty when the dialog was cancelled, destroyed or returned no file; value(0) gives an
    // empty string for an empty list instead of failing.
    QString path;
    if (dialog && result == QDialog::Accepted)
        path = dialog->selectedFiles().value(0);
    deleteAfterRun(dialog);
    return path;
}

QColor SystemDialogService::chooseColor(QWidget* parent, const ColorRequest& request)
{
    QPointer<QColorDialog> dialog = new QColorDialog(request.initial, parent);
    dialog->setWindowTitle(request.title);
    const int result = runModal(*dialog);
    // A default QColor is invalid, and the caller gets it when the dialog was cancelled or
    // destroyed.
    QColor color;
    if (dialog && result == QDialog::Accepted)
        color = dialog->selectedColor();
    deleteAfterRun(dialog);
    return color;
}

void SystemDialogService::showHelp(QWidget* parent, const HelpRequest& request)
{
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Information, request.title, request.text,
                                                QMessageBox::Ok, parent);
    runModal(*box);
    deleteAfterRun(box);
}

// Returns whatever exec returns, the code the dialog finished with; the callers compare it against
// QDialog::Accepted.
int SystemDialogService::runModal(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace Korvan::LibLumetGui
