#pragma once
// Books for the settings tests: the shell's small book with accounts and settings of its own.

#include "book_fixture.h"
#include "db/database.h"
#include "dbsettings/dbsettings.h"
#include "shell/settings.h"
#include "test_environment.h"

#include <QMap>
#include <QString>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>

namespace kontava::test {

struct Account {
    int numero;
    QString nimi; // empty: Null
};

inline void addAccounts(const QString& path, const std::vector<Account>& accounts) {
    db::Database book = db::Engine::OpenDatabase(path);
    for (const auto& a : accounts) {
        book.Execute(QStringLiteral("INSERT INTO tl (tlNumero, tlNimi) VALUES (?, ?)"),
                     {a.numero, a.nimi.isEmpty() ? db::Value() : db::Value(a.nimi)});
    }
    book.Close();
}

// The key of an account by its number.
inline int accountId(const QString& path, int numero) {
    db::Database book = db::Engine::OpenDatabase(path);
    auto rs = book.OpenRecordset(QStringLiteral("SELECT tlID FROM tl WHERE tlNumero = ?"),
                                 db::RecordsetType::Snapshot, {numero});
    const int id = rs.Eof() ? 0 : rs.Field(0).toLong();
    rs.Close();
    book.Close();
    return id;
}

// The stored text of a key of table Settings, or "<none>" when the key has no row.
inline QString storedSetting(const QString& path, const QString& key) {
    db::Database book = db::Engine::OpenDatabase(path);
    db::DbSettings table;
    table.SetDatabase(book);
    table.SetSection(QStringLiteral("KONTAVA"));
    const QString value = table.Read(key, QStringLiteral("<none>"));
    book.Close();
    return value;
}

// Points the settings-file folder below a regular file, where no folder can be made (a read-only
// folder would not do: the tests may run as root). Returns where the settings file would be.
inline QString blockSettingsFolder() {
    const auto blocker = tempRoot() / "tavallinen tiedosto";
    std::ofstream(blocker) << "ei kansio\n";
    const auto folder = blocker / "config";
    ::setenv("KONTAVA_INI_DIR", folder.c_str(), 1);
    return QString::fromStdString((folder / "ovkontava.ini").string());
}

// The settings as a start leaves them on a settings file that names the book and the backup folder.
inline void startOn(const QString& book, const QString& backupFolder) {
    writeIni(QStringLiteral("[KONTAVA]\nDatabase=") + book + QStringLiteral("\nDatabaseBackup=") +
             backupFolder + QStringLiteral("\n"));
    auto& s = Settings();
    s.AppTitle = QStringLiteral("Kontava");
    s.IniFileName = QStringLiteral("ovkontava.ini");
    ReadIniSettings();
    db::Database open = db::Engine::OpenDatabase(book);
    LoadSettings(open);
    open.Close();
}

} // namespace kontava::test
