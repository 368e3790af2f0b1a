/*
 * Builds DbError's user-facing what() text as "<number>: <message>", leaving SQL out of it, and
 * for the log adds the given SQL and SQLite's statement after it.
 */
#include "db/errors.h"

namespace db {

DbError::DbError(int number, const QString& message, const QString& sql, int sqliteCode,
                 const QString& engineSql)
    : std::runtime_error((QString::number(number) + QStringLiteral(": ") + message).toStdString()),
      m_number(number), m_sqliteCode(sqliteCode), m_message(message), m_sql(sql), m_engineSql(engineSql) {}

QString DbError::details() const {
    QString text = QString::fromUtf8(what());
    if (!m_sql.isEmpty()) {
        text += QStringLiteral(" [SQL: ") + m_sql + QLatin1Char(']');
    }
    // SQLite's statement is added only when it differs from the given SQL, so one text is not
    // logged twice.
    if (!m_engineSql.isEmpty() && m_engineSql != m_sql) {
        text += QStringLiteral(" [SQLite: ") + m_engineSql + QLatin1Char(']');
    }
    return text;
}

} // namespace db
