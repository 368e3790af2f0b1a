#pragma once
// The prompts of the windowed program: real modal boxes and dialogs over the active window,
// with Finnish button texts.

#include "platform/prompts/prompts.h"

class QWidget;

namespace kontava {

class QtPrompts final : public Prompts {
public:
    void message(MessageIcon icon, const QString& text) override;
    Answer question(const QString& text, MessageIcon icon = MessageIcon::Question) override;
    std::optional<QString> input(const QString& prompt, const QString& defaultText = {}) override;
    std::optional<QString> openFile(const FileDialogOptions& options) override;
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& current) override;

protected:
    std::optional<QString> saveFileDialog(const FileDialogOptions& options) override;

private:
    static QWidget* owner();
    static std::optional<QString> fileDialog(const FileDialogOptions& options, bool save);
};

} // namespace kontava
