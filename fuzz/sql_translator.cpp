// The Jet SQL translator. Any text: no crash, only the layer's syntax or trailing-text error. A statement of
// the program (fuzz/program_sql.txt) with literals in place of its parameters: it translates, and SQLite
// prepares the translation against the demonstration book.
#include "db/database.h"
#include "db/errors.h"
#include "db/sqltranslator.h"
#include "fuzz_support.h"
#include "internal.h"
#include "shell/schema_upgrade.h"

#include <QDate>
#include <QFile>
#include <QStringList>
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

using kontava::fuzz::Fail;
using kontava::fuzz::Text;

namespace {

QStringList ProgramStatements() {
    QFile file(QStringLiteral(KONTAVA_FUZZ_DIR "/program_sql.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        Fail("cannot read program_sql.txt");
    }
    QStringList statements = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return statements;
}

// The book as the program has it once open: upgraded, with its work tables.
sqlite3* Book() {
    const QString path = kontava::fuzz::DemoBookCopy("translator.mdb");
    {
        db::Database book = db::Engine::OpenDatabase(path);
        kontava::UpdateDatabase(book);
    }
    return db::detail::openRaw(path, SQLITE_OPEN_READONLY);
}

// Text that the program may quote into SQL: no NUL, as SQLite reads SQL text only up to one.
QString QuotableText(FuzzedDataProvider& in) {
    QString text = Text(in.ConsumeRandomLengthString(40));
    text.remove(QChar(0));
    return text;
}

// A value as the program writes it into SQL text.
QString Literal(FuzzedDataProvider& in) {
    switch (in.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return QString::number(in.ConsumeIntegral<qint64>());
    case 1:
        return QString::number(in.ConsumeFloatingPointInRange<double>(-1e15, 1e15), 'f',
                               in.ConsumeIntegralInRange(0, 6));
    case 2: {
        QString text = QuotableText(in);
        return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
    case 3: {
        QString text = QuotableText(in);
        return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
    }
    case 4: {
        // As SqlDateLiteral writes a date.
        const QDate date = QDate(1, 1, 1).addDays(in.ConsumeIntegralInRange(0, 3652058));
        return QStringLiteral("#%1/%2/%3#")
            .arg(date.month())
            .arg(date.day())
            .arg(date.year(), 4, 10, QLatin1Char('0'));
    }
    case 5:
        return in.ConsumeBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return QStringLiteral("?");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QStringList statements = ProgramStatements();
    static sqlite3* const book = Book();
    FuzzedDataProvider in(data, size);
    if (in.ConsumeBool()) {
        const QString sql = Text(in.ConsumeRemainingBytesAsString());
        try {
            db::SqlTranslator::translate(sql, {true, false, true});
            db::SqlTranslator::likePattern(sql);
        } catch (const db::DbError& e) {
            // Jet's own refusals: no SQL, or more than one statement.
            if (e.number() != db::err::SyntaxError && e.number() != db::err::TrailingText) {
                Fail("the translator failed with another error", sql + QStringLiteral("\n") + e.message());
            }
        }
        return 0;
    }
    const QString& statement = statements[in.ConsumeIntegralInRange<qsizetype>(0, statements.size() - 1)];
    QString sql;
    QList<bool> textParameters;
    for (const QChar c : statement) {
        if (c == QLatin1Char('?')) {
            const QString literal = Literal(in);
            if (literal == QLatin1String("?")) {
                textParameters << in.ConsumeBool();
            }
            sql += literal;
        } else {
            sql += c;
        }
    }
    db::Translation t;
    try {
        t = db::SqlTranslator::translate(sql, textParameters);
    } catch (const db::DbError& e) {
        Fail("a statement of the program does not translate", sql + QStringLiteral("\n") + e.message());
    }
    if (t.parameterCount != textParameters.size()) {
        Fail("the translation counts other parameters", sql + QStringLiteral("\n") + t.sql);
    }
    const QByteArray utf8 = t.sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const int rc = sqlite3_prepare_v2(book, utf8.constData(), int(utf8.size()), &st, nullptr);
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        Fail("SQLite cannot prepare the translation", sql + QStringLiteral("\n") + t.sql +
                                                          QStringLiteral("\n") +
                                                          QString::fromUtf8(sqlite3_errmsg(book)));
    }
    return 0;
}
