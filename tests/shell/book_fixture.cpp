/*
 * Builds small book files for the shell tests and watches the program's log. addTable lays out one
 * table whose first field becomes the single-field primary key. makeOldBook uses it to write the
 * earliest schema plus four Currency formats, and makeBook reopens that file, runs UpdateDatabase
 * on it and stores settings rows. damageBook overwrites part of a finished file. CapturedLog swaps
 * Qt's message handler for one that appends to a shared static list, and puts the earlier handler
 * back when it is destroyed.
 */
#include "book_fixture.h"

#include "dbsettings/dbsettings.h"
#include "shell/schema_upgrade.h"
#include "test_environment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <initializer_list>
#include <ovsetts/IniFiles.h>

namespace kontava::test {

namespace {

using db::DataType;

// One column of a table to build; size is passed to CreateField as given, so only the Text fields
// set it and the rest pass 0.
struct Field {
    const char* name;
    DataType type;
    int size = 0;
};

// keyIsCounter: the current-period tables count their keys; the previous-period ones take keys
// the program assigns.
void addTable(db::Database& book, const char* name, std::initializer_list<Field> fields,
              bool keyIsCounter = true) {
    db::TableDef table = book.CreateTableDef(QString::fromLatin1(name));
    // The first field in the list is the one that becomes the key, whether or not it is a counter.
    bool first = true;
    QString key;
    for (const Field& f : fields) {
        db::FieldDef field = table.CreateField(QString::fromLatin1(f.name), f.type, f.size);
        if (first) {
            if (keyIsCounter) {
                // The counter flag is added to the field's existing attributes rather than
                // replacing them.
                field.SetAttributes(field.Attributes() | db::AutoIncrField);
            }
            key = field.Name();
            first = false;
        }
        table.AppendField(field);
    }
    // The index named PrimaryKey covers just the first field's name kept in key.
    db::IndexDef primary = table.CreateIndex(QStringLiteral("PrimaryKey"));
    primary.AppendField(key);
    primary.SetPrimary(true);
    table.AppendIndex(primary);
    // The table is appended only after all its fields and its index, so the book receives it
    // complete.
    book.AppendTableDef(table);
}

void setFormat(db::Database& book, const char* table, const char* field, const char* format) {
    // Looks the table and field up by name in the book, so it works only after addTable has
    // appended that table.
    db::FieldDef f = book.TableDefNamed(QString::fromLatin1(table)).FieldNamed(QString::fromLatin1(field));
    f.SetProperty(QStringLiteral("Format"), QString::fromUtf8(format));
}

} // namespace

QString tempPath(const QString& name) {
    return QString::fromStdString((tempRoot() / name.toStdString()).string());
}

void makeOldBook(const QString& path) {
    db::Database book = db::Engine::CreateDatabase(path);
    addTable(book, "to",
             {{"toID", DataType::Long},
              {"toNumero", DataType::Long},
              {"toPvm", DataType::Date},
              {"toSelite", DataType::Text, 255},
              {"toAvaustosite", DataType::Boolean}});
    addTable(book, "vi",
             {{"viID", DataType::Long},
              {"vitoID", DataType::Long},
              {"vitlID", DataType::Long},
              {"viTyyppi", DataType::Text, 1},
              {"viArvo", DataType::Currency},
              {"viSelite", DataType::Text, 255},
              {"viAvausvienti", DataType::Boolean}});
    // toE and viE pass false, so their first fields get no counter attribute and rows must bring
    // their own keys.
    addTable(book, "toE",
             {{"toEID", DataType::Long},
              {"toENumero", DataType::Long},
              {"toEPvm", DataType::Date},
              {"toESelite", DataType::Text, 255},
              {"toEAvaustosite", DataType::Boolean}},
             false);
    addTable(book, "viE",
             {{"viEID", DataType::Long},
              {"viEtoID", DataType::Long},
              {"viEtlID", DataType::Long},
              {"viETyyppi", DataType::Text, 1},
              {"viEArvo", DataType::Currency},
              {"viESelite", DataType::Text, 255},
              {"viEAvausvienti", DataType::Boolean}},
             false);
    addTable(book, "tl",
             {{"tlID", DataType::Long},
              {"tlNumero", DataType::Long},
              {"tlNimi", DataType::Text, 50},
              {"tlKuvaus", DataType::Text, 255},
              {"tlAlkusaldo", DataType::Currency},
              {"tlLoppusaldo", DataType::Currency}});
    addTable(book, "ma",
             {{"maID", DataType::Long},
              {"maNimi", DataType::Text, 50},
              {"maTyyppi", DataType::Integer},
              {"maSuojattu", DataType::Boolean}});
    addTable(book, "mr",
             {{"mrID", DataType::Long}, {"mrmaID", DataType::Long}, {"mrTeksti", DataType::Text, 50}});
    addTable(book, "tula",
             {{"tulaID", DataType::Long},
              {"tulaTyyppi", DataType::Integer},
              {"tulaTeksti", DataType::Text, 50},
              {"tulaToteutunutKuluva", DataType::Currency}});
    addTable(book, "tase",
             {{"taseID", DataType::Long},
              {"taseTyyppi", DataType::Integer},
              {"taseteksti", DataType::Text, 50},
              {"taseAlkusaldo", DataType::Currency}});
    // The formats go on after every table exists, because setFormat finds tables by name.
    setFormat(book, "tl", "tlAlkusaldo", "#,##0.00 mk");
    setFormat(book, "vi", "viArvo", "#,##0.00 mk");
    setFormat(book, "tl", "tlLoppusaldo", "0.00");
    setFormat(book, "viE", "viEArvo", "#,##0.00 MK");
    book.Close();
}

void makeBook(const QString& path, const QMap<QString, QString>& settings) {
    makeOldBook(path);
    // The old book was closed by makeOldBook, so it is opened again here for the upgrade.
    db::Database book = db::Engine::OpenDatabase(path);
    UpdateDatabase(book);
    db::DbSettings table;
    table.SetDatabase(book);
    table.SetSection(QStringLiteral("KONTAVA"));
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        // Save takes the value first and the key second; each map entry becomes one row under
        // section KONTAVA.
        table.Save(it.value(), it.key());
    }
    book.Close();
}

void damageBook(const QString& path) {
    QFile file(path);
    // ASSERT_* in a void function returns early on failure, so nothing is written to a file that
    // did not open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // A file of 8192 bytes or less would leave no positive length to overwrite after the first two
    // pages.
    ASSERT_GT(size, 8192);
    // Page 1 keeps the header and the schema; a few tables' pages after it become noise.
    const qint64 page = 4096;
    // The write starts at byte 8192 and covers at most three pages without passing the end: a
    // 20000-byte file gets min(12288, 11808) = 11808 bytes, up to its last byte; a 40000-byte file
    // gets 12288 bytes, from 8192 to 20479.
    const qint64 length = std::min<qint64>(3 * page, size - 2 * page);
    file.seek(2 * page);
    file.write(QByteArray(static_cast<int>(length), '\x5a'));
}

// Reads the key through IniFiles from the file named ovkontava.ini in the given section and
// converts the std::string result to QString.
QString iniValue(const char* section, const char* key) {
    ovsetts::IniFiles ini;
    ini.sInifile = "ovkontava.ini";
    ini.sSection = section;
    return QString::fromStdString(ini.Read(key));
}

namespace {
// A function-local static, because the handler given to qInstallMessageHandler is a captureless
// lambda (a plain function pointer) and can reach only such state.
QStringList& logged() {
    static QStringList lines;
    return lines;
}
} // namespace

CapturedLog::CapturedLog() {
    // Lines left from an earlier capture are dropped first, so each object sees only what is
    // logged during its own life.
    logged().clear();
    // Every message type is recorded, not only warnings or errors. The handler that was installed
    // before is kept so the destructor can restore it.
    before_ = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged() << text; });
}

CapturedLog::~CapturedLog() {
    // Restores the earlier handler; lines already captured stay in the static list until the next
    // CapturedLog clears it.
    qInstallMessageHandler(before_);
}

QStringList CapturedLog::lines() const {
    return logged();
}

// Uses startsWith with its default case-sensitive comparison and keeps the log's order.
QStringList CapturedLog::linesBeginning(const QString& start) const {
    QStringList lines;
    for (const QString& line : logged()) {
        if (line.startsWith(start)) {
            lines << line;
        }
    }
    return lines;
}

void writeIni(const QString& text) {
    QFile file(QString::fromStdString((iniDir() / "ovkontava.ini").string()));
    // Truncate drops any earlier contents; on failure the ASSERT returns before any write.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is written as UTF-8 into iniDir()/ovkontava.ini.
    file.write(text.toUtf8());
}

} // namespace kontava::test
