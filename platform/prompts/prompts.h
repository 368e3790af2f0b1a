#pragma once
// Every message box, question, input box and common dialog of the program goes through one
// Prompts object, so windows and logic never build boxes of their own and tests can script
// the answers. The windowed program installs QtPrompts; tests install ScriptedPrompts.

#include <QString>
#include <QStringList>
#include <optional>

namespace kontava {

enum class MessageIcon { None, Information, Warning, Critical, Question };

enum class Answer { Yes, No };

enum class PromptKind { Message, Question, Input, OpenFile, SaveFile, Printer };

// Settings of an open-file or save-file dialog. The dialog has a title of its own (not the
// program title). The filter is written in the common dialog's form "Database (*.mdb)|*.mdb".
struct FileDialogOptions {
    QString title;
    QString folder; // starting folder
    QString filter;
    QString fileName; // preset file name, a bare name or a full path
    // A save dialog asks before it hands over a file that exists, unless its caller asks a
    // question of its own before replacing it.
    bool callerAsksBeforeReplacing = false;

    bool operator==(const FileDialogOptions&) const = default;
};

// A printer as the report control takes it. Linux printers have no port; the driver is the
// printer's make and model when the system knows it. Printing into a PDF file has no name, only
// the file.
struct PrinterChoice {
    QString name;
    QString driver;
    QString port;
    QString outputFile;

    bool operator==(const PrinterChoice&) const = default;
};

class Prompts {
public:
    virtual ~Prompts();

    // A modal box with an OK button; MessageIcon::None gives the plain box.
    virtual void message(MessageIcon icon, const QString& text) = 0;
    // A Yes/No box.
    virtual Answer question(const QString& text, MessageIcon icon = MessageIcon::Question) = 0;
    // The typed text, or nothing when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& defaultText = {}) = 0;
    // The chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileDialogOptions& options) = 0;
    // The chosen path, or nothing when the user cancelled. A chosen file that exists is handed
    // over only after a Yes to "Tiedosto on jo olemassa, korvataanko se?" (unless the caller
    // asks a question of its own); No shows the dialog again at that file.
    std::optional<QString> saveFile(const FileDialogOptions& options);
    // The chosen printer, or nothing when the user cancelled; current is the one preselected.
    virtual std::optional<PrinterChoice> choosePrinter(const PrinterChoice& current) = 0;

    void information(const QString& text) { message(MessageIcon::Information, text); }
    void warning(const QString& text) { message(MessageIcon::Warning, text); }
    void critical(const QString& text) { message(MessageIcon::Critical, text); }
    void plain(const QString& text) { message(MessageIcon::None, text); }
    bool askYesNo(const QString& text, MessageIcon icon = MessageIcon::Question) {
        return question(text, icon) == Answer::Yes;
    }

    // The title of every message box, question and input box: the program title. It belongs
    // to the program, not to one implementation, so it survives installing another one.
    static QString title();
    static void setTitle(const QString& title);

protected:
    // The save dialog alone, without the question before replacing; saveFile asks it, so that
    // every implementation asks it the same way and exactly once.
    virtual std::optional<QString> saveFileDialog(const FileDialogOptions& options) = 0;
};

// The implementation in use. Asking for it when none is installed ends the program with a
// message on standard error: a prompt must never go unseen.
Prompts& prompts();
// Installs an implementation (not owned); returns the one it replaces. nullptr uninstalls.
Prompts* setPrompts(Prompts* implementation);

// The common dialog's filter "Text|pattern|Text|pattern" as the name filters of a Qt file
// dialog ("Database (*.mdb)"); patterns separated by ";" become blank-separated and "*.*"
// becomes "*", which matches names without a dot as well.
QStringList toQtNameFilters(const QString& commonDialogFilter);

} // namespace kontava
