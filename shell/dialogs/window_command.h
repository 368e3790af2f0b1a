#pragma once
// One wrapper for a window's commands: whatever a command throws is caught and told in the
// window's own wording, so no failure ends the program or goes unseen.

#include "platform/prompts/prompts.h"
#include "shell/messages.h" // LogFailure, for failures that are not told

#include <QString>
#include <functional>

class QWidget;

namespace kontava {

// How a window words a failed command. A failure that is no book's has number 0; one that is not
// even a standard exception is told as "tuntematon virhe".
class FailureWording {
public:
    // The voucher windows and the template editor: "Tietokantavirhe N: <message>" for the book,
    // "Odottamaton virhe: <text>" for anything else.
    static FailureWording Numbered();
    // lead, the number, between and the book's message; 0 and the failure's text for anything else.
    // The main window: "Odottamaton virhe: N / <message>".
    static FailureWording NumberAndText(const QString& lead, const QString& between = QStringLiteral(" / "),
                                        MessageIcon icon = MessageIcon::Information);
    // The account windows: "Tietokantavirhe: <message>", a report's own text, else
    // "Tapahtui virhe: <text>".
    static FailureWording Accounts();
    // lead, the book's message or the failure's text, and after: windows that name what failed.
    static FailureWording Lead(const QString& lead, MessageIcon icon = MessageIcon::Information,
                               const QString& after = {});

    // A book that cannot be read on opening a window: "Tarkista tietokanta asetukset
    // asetusikkunasta!", lineEnd and the book's message.
    static FailureWording CheckSettings(const QString& lineEnd = QStringLiteral("\n"));

    MessageIcon icon() const { return icon_; }

    // The text of the exception being handled: call only inside a catch block.
    QString currentText() const;

private:
    enum class Form { Numbered, NumberAndText, Accounts, Lead };
    FailureWording(Form form, QString lead, MessageIcon icon, QString between = {});

    Form form_;
    QString lead_;
    QString between_;
    MessageIcon icon_;
};

// Runs command. When it throws, onFailure puts the window's controls back and then the failure is
// told in wording. True when the command ran through.
bool RunWindowCommand(const FailureWording& wording, const std::function<void()>& command,
                      const std::function<void()>& onFailure = {});

// Runs one step of a handler of the older windows, which pass a failing step over and go on with
// the next; the log keeps the failure as doing.
template <class F> void RunStep(const char* doing, F&& step) {
    try {
        step();
    } catch (...) {
        LogFailure(doing);
    }
}

// True while the windows close because the program ends (the main window's "Sulje", the closing
// before a switched book ends the program) or a restore takes the book out of use: a window whose pending
// work the book refuses then asks whether to close and lose it, where at any other time it stays open with
// the work.
bool ProgramEnding();
class ProgramEndingScope {
public:
    ProgramEndingScope();
    ~ProgramEndingScope();
    ProgramEndingScope(const ProgramEndingScope&) = delete;
    ProgramEndingScope& operator=(const ProgramEndingScope&) = delete;

private:
    bool m_outer;
};

// As the program ends, a window whose pending work the book has just refused (told) asks
// whether to close and lose that work. True on Yes.
bool AskToCloseAndLose();

// A window whose book went out of use under it (a record's BookGone) closes all the same, since
// nothing of it can be stored any more; when it held changes, this tells that they are lost.
void TellChangesLostWithBook();

// Whether a book is set as a window opens; without one "Tarkista tietokanta asetukset
// asetusikkunasta!" is told and false returned.
bool BookIsSet();

// The reading of the book as a window opens: without a book set "Tarkista tietokanta asetukset
// asetusikkunasta!" is told, a failing read in FailureWording::CheckSettings(lineEnd); either way
// the window closes. True when read ran through.
bool ReadBookOrClose(QWidget* window, const QString& lineEnd, const std::function<void()>& read);

} // namespace kontava
