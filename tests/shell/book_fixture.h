#pragma once
// Small books for the shell's tests, built in the test's own folder.

#include "db/database.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace kontava::test {

// A path in the test's temporary folder.
QString tempPath(const QString& name);

// A book as the earliest version made it: the base tables without the fields, tables and queries
// the upgrade adds. Currency formats: tl.tlAlkusaldo "#,##0.00 mk", vi.viArvo "#,##0.00 mk",
// tl.tlLoppusaldo "0.00", viE.viEArvo "#,##0.00 MK"; the other Currency fields have none.
void makeOldBook(const QString& path);

// An old book brought up to date, with the given keys in table Settings (section KONTAVA).
void makeBook(const QString& path, const QMap<QString, QString>& settings = {});

// Overwrites the book's pages after the first with garbage, so its integrity check fails while
// its header still says SQLite.
void damageBook(const QString& path);

// The text of the settings file's key, "" when missing.
QString iniValue(const char* section, const char* key);
// Writes the settings file with these lines, replacing it.
void writeIni(const QString& text);

// What the program writes to its log (LogFailure) while the object lives.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    QStringList lines() const;
    // The lines that begin so.
    QStringList linesBeginning(const QString& start) const;

private:
    QtMessageHandler before_;
};

} // namespace kontava::test
