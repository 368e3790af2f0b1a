#include "db/errors.h"

namespace db {

namespace {
std::string describe(int number, const QString& message, const QString& sql) {
    QString text = QString::number(number) + QStringLiteral(": ") + message;
    if (!sql.isEmpty()) {
        text += QStringLiteral(" [SQL: ") + sql + QLatin1Char(']');
    }
    return text.toStdString();
}
} // namespace

DbError::DbError(int number, const QString& message, const QString& sql, int sqliteCode)
    : std::runtime_error(describe(number, message, sql)), m_number(number), m_sqliteCode(sqliteCode),
      m_message(message), m_sql(sql) {}

} // namespace db
