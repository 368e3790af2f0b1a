/*
 * Stores and reads single text settings in table Settings of m_database under m_section, always
 * passing values as bound parameters. Read returns the text of the row with the lowest setID for
 * the key, and Save updates that same row or, when none matched, inserts one. SetDatabase and
 * SetSection supply the state that both calls use.
 */
#include "dbsettings/dbsettings.h"

namespace db {

namespace {
// The length is checked before any SQL, so an overlong value writes nothing at all.
constexpr int SettingsTextSize = 255;
} // namespace

void DbSettings::SetDatabase(const Database& database) {
    m_database = database;
}

void DbSettings::SetSection(const QString& section) {
    m_section = section;
}

QString DbSettings::Read(const QString& key, const QString& defaultValue) const {
    Database db = m_database;
    Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT setString FROM Settings WHERE setSection = ? AND setKey = ? ORDER BY setID"),
        RecordsetType::Snapshot, {Value(m_section), Value(key)});
    // With ORDER BY setID the first row is the lowest setID, the same row that Save updates.
    if (rs.Eof()) {
        return defaultValue;
    }
    const Value v = rs.Field(0);
    return v.isNull() ? defaultValue : v.toString();
}

void DbSettings::Save(const QString& value, const QString& key) {
    if (value.size() > SettingsTextSize) {
        throw DbError(err::FieldTooSmall, QStringLiteral("Asetukseen mahtuu enintään %1 merkkiä (avain %2)")
                                              .arg(SettingsTextSize)
                                              .arg(key));
    }
    // Only the first row of a key is the setting; later duplicates are never read.
    const int changed = m_database.Execute(
        QStringLiteral("UPDATE Settings SET setString = ? WHERE setID = "
                       "(SELECT MIN(setID) FROM Settings WHERE setSection = ? AND setKey = ?)"),
        {Value(value), Value(m_section), Value(key)});
    // Zero changed rows means the key has no row in this section yet, so one is added.
    if (changed == 0) {
        m_database.Execute(
            QStringLiteral("INSERT INTO Settings (setSection, setKey, setString) VALUES (?, ?, ?)"),
            {Value(m_section), Value(key), Value(value)});
    }
}

} // namespace db
