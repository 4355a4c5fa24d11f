#pragma once

#include <QColor>
#include <QFileDialog>
#include <QPixmap>
#include <QRect>
#include <QString>

class QDialog;
class QWidget;

namespace Korvan::LibLumetGui {

// What a message pop-up says; the kind chooses its icon and where it is drawn.
enum class MessageKind { Message, Error, Success, NoExperiment, ErrorOnPrimaryScreen };

struct MessageRequest
{
    MessageKind kind = MessageKind::Message;
    QString text;
    QString iconPath;
    QString buttonStyle;
    // Where the backdrop lies; the kinds other than Message fill it in themselves.
    QRect geometry;
};

struct QuestionRequest
{
    QString text;
    bool withCancel = false;
    QString firstButton;
    QString secondButton;
    QString buttonStyle;
    QPixmap icon;
};

struct FileRequest
{
    enum class Mode { Open, Save, Directory };
    Mode mode = Mode::Open;
    QString caption;
    QString directory;
    QString filter;
    QFileDialog::Options options;
};

struct ColorRequest
{
    QColor initial;
    QString title;
};

struct HelpRequest
{
    QString title;
    QString text;
};

// Every modal question, message, file, colour and help dialog of the application is asked
// through the service installed here, never through Qt's static dialog functions, so that a
// test can install a scripted service that answers at once and records what was asked.
class DialogService
{
public:
    virtual ~DialogService() = default;

    virtual void showMessage(QWidget* parent, const MessageRequest& request) = 0;
    // QMessageBox::Yes for the first button, QMessageBox::No for the second, QMessageBox::Cancel
    // for every other way out.
    virtual int askQuestion(QWidget* parent, const QuestionRequest& request) = 0;
    // The chosen path, empty when the user cancelled.
    virtual QString chooseFile(QWidget* parent, const FileRequest& request) = 0;
    // Invalid when the user cancelled.
    virtual QColor chooseColor(QWidget* parent, const ColorRequest& request) = 0;
    virtual void showHelp(QWidget* parent, const HelpRequest& request) = 0;
    // Runs a dialog that the caller built (login, attributes, settings) and returns its result.
    virtual int runModal(QDialog& dialog) = 0;
};

// The installed service; the system dialogs unless a test installed another.
DialogService& dialogs();
// Installs a service (not owned) and returns the one it replaces; null restores the system
// dialogs. GUI thread only.
DialogService* installDialogService(DialogService* service);

// Installs a service for the lifetime of the guard and restores the previous one afterwards.
class ScopedDialogService
{
public:
    explicit ScopedDialogService(DialogService& service) : m_previous(installDialogService(&service)) {}
    ~ScopedDialogService() { installDialogService(m_previous); }
    ScopedDialogService(const ScopedDialogService&) = delete;
    ScopedDialogService& operator=(const ScopedDialogService&) = delete;

private:
    DialogService* m_previous;
};

} // namespace Korvan::LibLumetGui
