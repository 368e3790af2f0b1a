#pragma once
// The prompts of the tests: answers come from a queue the test fills beforehand, every prompt
// shown is recorded (kind, title, text), and a prompt that finds no fitting answer fails the
// running test at once and gets the harmless answer (No, Cancel), so a test never blocks.
// Message boxes need no answer; they are only recorded.

#include "platform/prompts/prompts.h"

#include <QList>
#include <deque>

namespace kontava {

class ScriptedPrompts final : public Prompts {
public:
    struct Shown {
        PromptKind kind;
        MessageIcon icon = MessageIcon::None;
        QString title;             // the program title; a file dialog's own title
        QString text;              // the message, question or input prompt; a file dialog's preset name
        QString defaultText;       // of an input box
        FileDialogOptions options; // of a file dialog
        PrinterChoice printer;     // of a printer dialog: the one preselected
    };

    // Installs itself as prompts() and puts the previous implementation back when destroyed.
    ScriptedPrompts();
    // Fails the running test when scripted answers were left unused.
    ~ScriptedPrompts() override;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;

    ScriptedPrompts& answerYes();
    ScriptedPrompts& answerNo();
    ScriptedPrompts& answerInput(const QString& text);
    ScriptedPrompts& answerOpenFile(const QString& path);
    ScriptedPrompts& answerSaveFile(const QString& path);
    ScriptedPrompts& answerPrinter(const PrinterChoice& printer);
    // Cancels the next prompt, which must be of this kind (input, file or printer dialog).
    ScriptedPrompts& cancel(PromptKind kind);

    const QList<Shown>& shown() const { return shown_; }
    // The texts of all prompts shown, in order.
    QStringList texts() const;
    // The texts of the message boxes shown with this icon.
    QStringList messages(MessageIcon icon) const;
    qsizetype pendingAnswers() const { return static_cast<qsizetype>(answers_.size()); }
    void clearShown() { shown_.clear(); }

    void message(MessageIcon icon, const QString& text) override;
    Answer question(const QString& text, MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText = {}) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& current) override;

protected:
    // Answered by answerSaveFile; the question before replacing an existing file that follows it
    // is answered as any other question.
    std::optional<QString> saveFileDialog(const FileDialogOptions& options) override;

private:
    struct Scripted {
        PromptKind kind;
        bool cancelled = false;
        Answer answer = Answer::No;
        QString text;
        PrinterChoice printer;
    };

    // The next answer when it is meant for a prompt of this kind; otherwise the test fails.
    std::optional<Scripted> take(PromptKind kind, const QString& text);

    std::deque<Scripted> answers_;
    QList<Shown> shown_;
    Prompts* previous_ = nullptr;
};

QString toString(PromptKind kind);

} // namespace kontava
