#pragma once
// The typed maintenance commands of the database menu. Each command runs in one transaction:
// it either completes or leaves the book as it was.

#include <QString>

namespace db {
class Database;
}

namespace kontava {

// Runs a typed command on the book and returns the notice to show. The text is upper-cased and
// compared whole; an unknown command changes nothing and says so.
QString RunTypedCommand(db::Database& database, const QString& typed);

// The menu command "Muokkaa tietokantaa": asks for the command, runs it on the shared book and
// shows its notice. An empty answer or Cancel does nothing.
void MuokkaaTietokantaa();

} // namespace kontava
