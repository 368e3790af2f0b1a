/*
 * Turns whatever a window's command throws into a message in the window's chosen wording.
 * RunWindowCommand catches and logs the failure, then asks the FailureWording for its text and
 * shows it. currentFailure rethrows the pending exception to sort it into a book, report or other
 * failure. Lock failures and files that are not books override every wording with the start-up's
 * own texts. The program-ending flag and the checks that a book is set before a window reads it
 * are kept here too.
 */
#include "shell/dialogs/window_command.h"

#include "db/errors.h"
#include "platform/report/report_error.h"
#include "shell/settings.h"
#include "shell/startup.h"

#include <QWidget>
#include <exception>
#include <utility>

namespace kontava {

namespace {

// The sorted facts of one caught failure. database and report tell which kind of exception it came
// from, and number stays 0 for anything but a book failure.
struct Failure {
    bool database = false;
    bool report = false;
    int number = 0;
    QString message; // the book's message, or the failure's own text
    QString reportText;
    bool lockedByAnother = false;    // another program holds the book locked
    bool lockedWhileWriting = false; // a change waited for another program's write lock
};

// Must run inside a catch block: the bare throw rethrows the exception being handled. The catch
// clauses map it to a Failure from the most specific kind down to the catch-all.
Failure currentFailure() {
    try {
        throw;
    } catch (const db::DbError& e) {
        // A lock of another window of this program fails at once with no engine code.
        const bool locked =
            e.number() == db::err::FileInUse || (e.number() == db::err::Locked && e.sqliteCode() != 0);
        const bool writing = LockedWhileWriting(e);
        // A lock met while writing gets its own text, so lockedByAnother is false for it even when
        // the number says locked. A Locked failure with SQLite code 0 is told in the window's
        // wording.
        return {true, false, e.number(), e.message(), {}, locked && !writing, writing};
    } catch (const report::ReportException& e) {
        // Report failures keep both the exception's what() text and its own text; only the
        // Accounts wording shows the latter.
        return {false, true, 0, QString::fromUtf8(e.what()), e.text()};
    } catch (const std::exception& e) {
        return {false, false, 0, QString::fromUtf8(e.what()), {}};
    } catch (...) {
        return {false, false, 0, QStringLiteral("tuntematon virhe"), {}};
    }
}

} // namespace

FailureWording::FailureWording(Form form, QString lead, MessageIcon icon, QString between)
    : form_(form), lead_(std::move(lead)), between_(std::move(between)), icon_(icon) {}

FailureWording FailureWording::Numbered() {
    return {Form::Numbered, {}, MessageIcon::Information};
}

FailureWording FailureWording::NumberAndText(const QString& lead, const QString& between, MessageIcon icon) {
    return {Form::NumberAndText, lead, icon, between};
}

FailureWording FailureWording::Accounts() {
    return {Form::Accounts, {}, MessageIcon::Information};
}

FailureWording FailureWording::Lead(const QString& lead, MessageIcon icon, const QString& after) {
    return {Form::Lead, lead, icon, after};
}

FailureWording FailureWording::CheckSettings(const QString& lineEnd) {
    return Lead(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!") + lineEnd);
}

// The three checks before the switch apply to every wording. For example, a NotABook failure under
// Numbered is told with the start-up's not-a-book text, not as "Tietokantavirhe N".
QString FailureWording::currentText() const {
    const Failure f = currentFailure();
    if (f.lockedWhileWriting) {
        return LockedWhileWritingText(Settings().DatabasePath);
    }
    if (f.lockedByAnother) {
        return OpenFailureText(OpenFailure::Locked, Settings().DatabasePath, f.message);
    }
    if (f.database && f.number == db::err::NotABook) {
        return OpenFailureText(OpenFailure::NotABook, Settings().DatabasePath, f.message);
    }
    switch (form_) {
    case Form::Numbered:
        // A book failure numbered 7 with message m reads "Tietokantavirhe 7: m".
        return f.database ? QStringLiteral("Tietokantavirhe %1: %2").arg(f.number).arg(f.message)
                          : QStringLiteral("Odottamaton virhe: ") + f.message;
    case Form::NumberAndText:
        // For a failure that is not the book's, the number is 0, so the main window's wording
        // reads "Odottamaton virhe: 0 / <text>".
        return lead_ + QString::number(f.number) + between_ + f.message;
    case Form::Accounts:
        if (f.database) {
            return QStringLiteral("Tietokantavirhe: ") + f.message;
        }
        return f.report ? f.reportText : QStringLiteral("Tapahtui virhe: ") + f.message;
    case Form::Lead:
        break;
    }
    // Lead ends here with between_ holding the after text. CheckSettings put its lineEnd into the
    // lead, so it reads the fixed line, lineEnd, then the message and nothing after.
    return lead_ + f.message + between_;
}

bool RunWindowCommand(const FailureWording& wording, const std::function<void()>& command,
                      const std::function<void()>& onFailure) {
    try {
        command();
        return true;
    } catch (...) {
        LogFailure("a window's command");
        // The text is built first, since currentText rethrows the exception this catch block
        // holds. onFailure then restores the controls, and the message shows last.
        const QString text = wording.currentText();
        if (onFailure) {
            onFailure();
        }
        prompts().message(wording.icon(), text);
    }
    return false;
}

namespace {
// A function-local static gives one flag for the whole program, created on first use.
bool& programEnding() {
    static bool ending = false;
    return ending;
}
} // namespace

bool ProgramEnding() {
    return programEnding();
}

// Only a scope that found the flag clear clears it again. Nested scopes therefore leave it set
// until the outermost one ends.
ProgramEndingScope::ProgramEndingScope() : m_outer(!programEnding()) {
    programEnding() = true;
}

ProgramEndingScope::~ProgramEndingScope() {
    if (m_outer) {
        programEnding() = false;
    }
}

void TellChangesLostWithBook() {
    ShowInfo(QStringLiteral("Tietokanta on vaihdettu, eikä ikkunan muutoksia voitu tallentaa.\n\n"
                            "Tallentamattomat muutokset menetetään."));
}

bool AskToCloseAndLose() {
    return prompts().askYesNo(
        QStringLiteral(
            "Muutoksia ei voitu tallentaa.\n\nSuljetaanko silti? Tallentamattomat muutokset menetetään."),
        MessageIcon::Warning);
}

bool BookIsSet() {
    const QString path = Settings().DatabasePath;
    // An empty path and the word unknown in any letter case both count as no book set.
    if (path.isEmpty() || path.compare(QLatin1String("unknown"), Qt::CaseInsensitive) == 0) {
        prompts().information(QStringLiteral("Tarkista tietokanta asetukset asetusikkunasta!"));
        return false;
    }
    return true;
}

bool ReadBookOrClose(QWidget* window, const QString& lineEnd, const std::function<void()>& read) {
    // The read runs only when a book is set. Either failure closes the window after its message
    // has been shown.
    if (BookIsSet() && RunWindowCommand(FailureWording::CheckSettings(lineEnd), read)) {
        return true;
    }
    window->close();
    return false;
}

} // namespace kontava
