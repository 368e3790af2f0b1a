/*
 * Implements the test Prompts. Each prompt is first appended to shown_, then answered from the
 * front of answers_, which the answer and cancel builders fill in order. take pops one entry for
 * each prompt that needs an answer and adds a Google Test failure when the queue is empty or its
 * front is for another kind; callers then fall back to No or to a cancel. Construction installs
 * the object through setPrompts, and destruction restores the previous implementation and reports
 * leftover answers. saveFileDialog covers only the dialog itself; the replace question that
 * Prompts::saveFile may ask afterwards takes a separate Yes or No from the queue.
 */
#include "platform/prompts/scripted/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kontava {

QString toString(PromptKind kind) {
    switch (kind) {
    case PromptKind::Message:
        return QStringLiteral("message box");
    case PromptKind::Question:
        return QStringLiteral("question");
    case PromptKind::Input:
        return QStringLiteral("input box");
    case PromptKind::OpenFile:
        return QStringLiteral("open-file dialog");
    case PromptKind::SaveFile:
        return QStringLiteral("save-file dialog");
    case PromptKind::Printer:
        return QStringLiteral("printer dialog");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("prompt");
}

// Installing in the initializer makes this object prompts() before the constructor body runs;
// previous_ keeps whatever was installed before, possibly null.
ScriptedPrompts::ScriptedPrompts() : previous_(setPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
    // Restores first, so the previous implementation is back even when a failure is then added.
    setPrompts(previous_);
    if (!answers_.empty()) {
        QStringList left;
        // Lists each unused answer by kind, e.g. "question, save-file dialog".
        for (const Scripted& a : answers_) {
            left << toString(a.kind);
        }
        ADD_FAILURE() << "scripted answers left unused, no prompt came for: "
                      << left.join(QStringLiteral(", ")).toStdString();
    }
}

ScriptedPrompts& ScriptedPrompts::answerYes() {
    answers_.push_back({PromptKind::Question, false, Answer::Yes, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerNo() {
    answers_.push_back({PromptKind::Question, false, Answer::No, {}, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerInput(const QString& text) {
    // The answer field is filler here; for input and file answers only text is read.
    answers_.push_back({PromptKind::Input, false, Answer::No, text, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerOpenFile(const QString& path) {
    answers_.push_back({PromptKind::OpenFile, false, Answer::No, path, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerSaveFile(const QString& path) {
    answers_.push_back({PromptKind::SaveFile, false, Answer::No, path, {}});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::answerPrinter(const PrinterChoice& printer) {
    answers_.push_back({PromptKind::Printer, false, Answer::No, {}, printer});
    return *this;
}

ScriptedPrompts& ScriptedPrompts::cancel(PromptKind kind) {
    // Messages take no answer and questions only take Yes or No, so cancelling them is a scripting
    // error; nothing is queued, and later answers keep their positions.
    if (kind == PromptKind::Message || kind == PromptKind::Question) {
        ADD_FAILURE() << "a " << toString(kind).toStdString() << " cannot be cancelled";
        return *this;
    }
    // A cancel entry carries its kind, so it must match the next prompt exactly like an answer.
    answers_.push_back({kind, true, Answer::No, {}, {}});
    return *this;
}

QStringList ScriptedPrompts::texts() const {
    QStringList result;
    for (const Shown& s : shown_) {
        result << s.text;
    }
    return result;
}

QStringList ScriptedPrompts::messages(MessageIcon icon) const {
    QStringList result;
    for (const Shown& s : shown_) {
        if (s.kind == PromptKind::Message && s.icon == icon) {
            result << s.text;
        }
    }
    return result;
}

std::optional<ScriptedPrompts::Scripted> ScriptedPrompts::take(PromptKind kind, const QString& text) {
    if (answers_.empty()) {
        ADD_FAILURE() << "unscripted " << toString(kind).toStdString() << ": \"" << text.toStdString()
                      << "\"";
        return std::nullopt;
    }
    // The front is popped even on a kind mismatch, so a wrong prompt uses up that answer too.
    Scripted next = answers_.front();
    answers_.pop_front();
    if (next.kind != kind) {
        ADD_FAILURE() << "a " << toString(kind).toStdString() << " came (\"" << text.toStdString()
                      << "\") where the script has an answer for a " << toString(next.kind).toStdString();
        return std::nullopt;
    }
    return next;
}

void ScriptedPrompts::message(MessageIcon icon, const QString& text) {
    // Messages are recorded but take nothing from the queue.
    shown_.append({PromptKind::Message, icon, title(), text, {}, {}, {}});
}

Answer ScriptedPrompts::question(const QString& text, MessageIcon icon) {
    shown_.append({PromptKind::Question, icon, title(), text, {}, {}, {}});
    const auto next = take(PromptKind::Question, text);
    // With no fitting answer the question gets No.
    return next ? next->answer : Answer::No;
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString& defaultText) {
    // The prompt is recorded as text and the preset value as defaultText.
    shown_.append({PromptKind::Input, MessageIcon::None, title(), prompt, defaultText, {}, {}});
    const auto next = take(PromptKind::Input, prompt);
    if (!next || next->cancelled) {
        return std::nullopt;
    }
    return next->text;
}

std::optional<QString> ScriptedPrompts::openFile(const FileDialogOptions& options) {
    // File dialogs record their own title rather than the program's, with the preset file name as
    // text; failure messages quote the title.
    shown_.append(
        {PromptKind::OpenFile, MessageIcon::None, options.title, options.fileName, {}, options, {}});
    const auto next = take(PromptKind::OpenFile, options.title);
    if (!next || next->cancelled) {
        return std::nullopt;
    }
    return next->text;
}

std::optional<QString> ScriptedPrompts::saveFileDialog(const FileDialogOptions& options) {
    shown_.append(
        {PromptKind::SaveFile, MessageIcon::None, options.title, options.fileName, {}, options, {}});
    const auto next = take(PromptKind::SaveFile, options.title);
    if (!next || next->cancelled) {
        return std::nullopt;
    }
    return next->text;
}

std::optional<PrinterChoice> ScriptedPrompts::choosePrinter(const PrinterChoice& current) {
    // The preselected printer's name is recorded as text and quoted in any failure message.
    shown_.append({PromptKind::Printer, MessageIcon::None, title(), current.name, {}, {}, current});
    const auto next = take(PromptKind::Printer, current.name);
    if (!next || next->cancelled) {
        return std::nullopt;
    }
    // The scripted PrinterChoice is returned as a whole, output file included.
    return next->printer;
}

} // namespace kontava
