#pragma once
// The database-settings component: text values under a section and a key in table Settings of
// an open book (setID counter, setSection, setKey, setString VARCHAR(255)). Section and key are
// matched without regard to case. Values travel as bound parameters.

#include <QString>
#include <db/database.h>

namespace db {

class DbSettings {
public:
    DbSettings() = default;

    void SetDatabase(const Database& database);
    Database GetDatabase() const { return m_database; }
    void SetSection(const QString& section);
    QString Section() const { return m_section; }

    // The stored text of key in the current section, or defaultValue when the key has no row
    // (or its text is Null). Database failures (no database set, no table Settings) throw DbError.
    QString Read(const QString& key, const QString& defaultValue = {}) const;
    // Stores value under the key: the first row of the key is updated, or a row is added. A value
    // longer than 255 characters throws DbError(err::FieldTooSmall) and stores nothing.
    void Save(const QString& value, const QString& key);

private:
    Database m_database;
    QString m_section;
};

} // namespace db
