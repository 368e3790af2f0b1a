/*
 * Opens a chosen book, repairing it when it is damaged, and upgrades its schema. Only after every
 * step has succeeded does it make the book the one in use and load its settings. Any failure is
 * reported to the user and leaves the current settings and book untouched.
 */
#include "shell/book_in_use.h"

#include "shell/dbc.h"
#include "shell/messages.h"
#include "shell/schema_upgrade.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace kontava {

namespace {

QString tr8(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

bool OpenBookForSettings(const QString& path, db::Database& book) {
    QString engineMessage;
    // A book whose earlier upgrade failed is opened with its writes held back, the same way the
    // program-wide connection treats it.
    const bool holdWrites = SharedDBC().UpgradeHasFailed(path);
    OpenFailure failure = OpenBook(path, book, &engineMessage, false, holdWrites);
    if (failure == OpenFailure::Damaged) {
        db::SalvageReport salvaged;
        if (!RepairRoad(path, &salvaged)) {
            return false;
        }
        // The repaired book is reopened with the default arguments, and AcceptRepairedBook may
        // still refuse it; a refused book is closed.
        failure = OpenBook(path, book, &engineMessage);
        if (failure == OpenFailure::None && !AcceptRepairedBook(book, path, &salvaged)) {
            book.Close();
            return false;
        }
    }
    switch (failure) {
    case OpenFailure::None:
        return true;
    case OpenFailure::Missing:
        ShowInfo(tr8("Tietokantaa ei löydy, korjaa asetuksista tietokannan nimi"));
        return false;
    default:
        // A book that is still damaged after the repair is reported with the general open-failure
        // text.
        ShowInfo(OpenFailureText(failure == OpenFailure::Damaged ? OpenFailure::Other : failure, path,
                                 engineMessage));
        return false;
    }
}

bool PutBookInUse(const QString& path, const std::function<bool()>& beforeLoad) {
    db::Database book;
    if (!OpenBookForSettings(path, book)) {
        return false;
    }
    try {
        UpdateDatabase(book);
        // This is reached only when UpdateDatabase did not throw.
        SharedDBC().UpgradeSucceeded(path);
    } catch (const db::DbError& e) {
        LogFailure("upgrading the book put in use");
        book.Close();
        ShowInfo(tr8("Tiedosto ei ole Kontavan tietokanta: ") + e.message() + QLatin1Char('\n') + path);
        return false;
    }
    try {
        book.CompleteOpen();
    } catch (const db::DbError&) {
        // The layer's indexes and the shared mode come at a later open.
    }
    // The settings are loaded only after this, so a step that fails here leaves them all as they
    // were, together with the book in use.
    if (beforeLoad && !beforeLoad()) {
        book.Close();
        return false;
    }
    // DatabasePath changes only here, after every check has passed, so a refused book never
    // becomes the book in use.
    Settings().DatabasePath = path;
    LoadSettings(book);
    book.Close();
    return true;
}

} // namespace kontava
