#pragma once

#include "liblumetgui/dialogs/dialogservice.h"

#include <QColor>
#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;

namespace Korvan::TestSupport {

// A dialog service for widget tests: installed for its lifetime, it answers every dialog at once
// from the answers queued beforehand and records what was asked. A dialog without a queued answer
// is cancelled: a question gives QMessageBox::Cancel, a file dialog an empty path, a colour
// dialog an invalid colour, a modal dialog QDialog::Rejected.
class ScriptedDialogs : public LibLumetGui::DialogService
{
public:
    enum class Kind { Message, Question, File, Color, Help, Modal };

    struct Call
    {
        Kind kind;
        QWidget* parent = nullptr;
        // The message, question or help text; the caption of a file dialog; the title of a colour
        // dialog; the object name of a modal dialog.
        QString text;
        LibLumetGui::MessageRequest message;
        LibLumetGui::QuestionRequest question;
        LibLumetGui::FileRequest file;
        LibLumetGui::ColorRequest color;
        LibLumetGui::HelpRequest help;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void queueQuestionAnswer(int answer) { m_questionAnswers.push_back(answer); }
    void queueFile(const QString& path) { m_files.push_back(path); }
    void queueColor(const QColor& color) { m_colors.push_back(color); }
    // The function may drive the dialog's widgets; its result is the dialog's.
    void queueModal(std::function<int(QDialog&)> answer) { m_modals.push_back(std::move(answer)); }

    const std::vector<Call>& calls() const { return m_calls; }
    std::size_t count(Kind kind) const;
    // The last call of that kind; contract: there is one.
    const Call& last(Kind kind) const;

    void showMessage(QWidget* parent, const LibLumetGui::MessageRequest& request) override;
    int askQuestion(QWidget* parent, const LibLumetGui::QuestionRequest& request) override;
    QString chooseFile(QWidget* parent, const LibLumetGui::FileRequest& request) override;
    QColor chooseColor(QWidget* parent, const LibLumetGui::ColorRequest& request) override;
    void showHelp(QWidget* parent, const LibLumetGui::HelpRequest& request) override;
    int runModal(QDialog& dialog) override;

private:
    Call& record(Kind kind, QWidget* parent, const QString& text);

    LibLumetGui::DialogService* m_previous = nullptr;
    std::vector<Call> m_calls;
    std::deque<int> m_questionAnswers;
    std::deque<QString> m_files;
    std::deque<QColor> m_colors;
    std::deque<std::function<int(QDialog&)>> m_modals;
};

} // namespace Korvan::TestSupport
