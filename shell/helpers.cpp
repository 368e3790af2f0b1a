/*
 * Shell helpers shared by every window: message boxes, deferred messages, failure logging, field
 * and date converters, list splitting, book file permissions and filters for typed numbers.
 * Deferred messages and the windows closer live in function-local statics, so every caller shares
 * one queue and one closer from first use. ShowInfoLater queues a text and arranges a single drain
 * for when the event loop is back. CloseWindowsBeforeEnd runs the installed closer first and then
 * drains the queue, so messages that closing windows leave behind still show.
 */
#include "shell/helpers.h"

#include "db/errors.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/system.h"
#include "shell/settings.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLocale>
#include <QStringList>
#include <QTimer>
#include <cmath>
#include <filesystem>
#include <limits>
#include <system_error>

namespace fs = std::filesystem;

namespace kontava {

void ShowInfo(const QString& text) {
    prompts().information(text);
}

void LogFailure(const char* doing) {
    QString failure;
    try {
        // The bare throw rethrows the exception being handled, so the catch clauses below can sort
        // it by type; with no exception in flight std::terminate is called.
        throw;
    } catch (const db::DbError& e) {
        // A DbError is logged as its number, a colon and its message.
        failure = QString::number(e.number()) + QStringLiteral(": ") + e.message();
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("tuntematon virhe");
    }
    qWarning().noquote() << QStringLiteral("Kontava: %1 failed: %2").arg(QLatin1String(doing), failure);
}

void ShowWarning(const QString& text) {
    prompts().warning(text);
}

namespace {
QStringList& pendingInfo() {
    static QStringList pending;
    return pending;
}

WindowsCloser& windowsCloser() {
    static WindowsCloser closer;
    return closer;
}
} // namespace

void ShowInfoLater(const QString& text) {
    pendingInfo().append(text);
    // Only the first text in an empty queue schedules a drain; later ones are shown by that same
    // drain. Without an application object there is no event loop, so the queue is shown at once.
    if (pendingInfo().size() == 1 && QCoreApplication::instance() != nullptr) {
        // A zero-delay single shot runs once control is back in the event loop; the application
        // object as context drops the call if the application is gone.
        QTimer::singleShot(0, QCoreApplication::instance(), [] { ShowPendingInfo(); });
    } else if (QCoreApplication::instance() == nullptr) {
        ShowPendingInfo();
    }
}

void ShowPendingInfo() {
    // A message box may release records whose reports queue up behind it.
    while (!pendingInfo().isEmpty()) {
        // takeFirst removes the text before its box opens, so a nested drain started while the box
        // is up never shows it twice.
        ShowInfo(pendingInfo().takeFirst());
    }
}

void SetWindowsCloser(WindowsCloser closer) {
    windowsCloser() = std::move(closer);
}

bool CloseWindowsBeforeEnd(const QObject* caller) {
    // No installed closer counts as all windows closed. The queue is drained either way, even when
    // a window stays open.
    const bool closed = !windowsCloser() || windowsCloser()(caller);
    ShowPendingInfo();
    return closed;
}

void BeepIfEnabled() {
    if (Settings().SoundEnabled) {
        beep();
    }
}

// showCommand is ignored; only the target is passed on.
void ShellOpen(const QString& target, int /*showCommand*/) {
    openWebAddress(target);
}

// Maps the reported platform and version to one small code. For example, platform 2 with major 5
// and minor 1 gives 7, and major 5 with minor 3 gives 0. Any platform other than 1 or 2 gives 0.
int GetOSVersion() {
    const OsVersion v = osVersion();
    if (v.platformId == 1) {
        switch (v.minor) {
        case 0:
            return 1;
        case 10:
            return 2;
        case 90:
            return 3;
        default:
            return 0;
        }
    }
    if (v.platformId == 2) {
        switch (v.major) {
        case 3:
            return 4;
        case 4:
            return 5;
        case 5:
            return v.minor == 0 ? 6 : v.minor == 1 ? 7 : v.minor == 2 ? 8 : 0;
        case 6:
            return 9;
        default:
            return 0;
        }
    }
    return 0;
}

namespace {

template <class T, class Read> T nz(const db::Value& value, const T& def, Read read) {
    if (value.isNull()) {
        return def;
    }
    try {
        return read(value);
    } catch (const std::exception&) { // DbError and the conversions' own range errors
        return def;
    }
}

} // namespace

QDate NzDate(const db::Value& value, const QDate& def) {
    return nz(value, def, [&def](const db::Value& v) {
        const QDate d = v.toDate();
        return d.isValid() ? d : def;
    });
}

int32_t NzLong(const db::Value& value, int32_t def) {
    return nz(value, def, [](const db::Value& v) { return v.toLong(); });
}

db::Currency NzCurrency(const db::Value& value, db::Currency def) {
    return nz(value, def, [](const db::Value& v) { return v.toCurrency(); });
}

bool NzBool(const db::Value& value, bool def) {
    return nz(value, def, [](const db::Value& v) { return v.toBool(); });
}

double NzDouble(const db::Value& value, double def) {
    return nz(value, def, [](const db::Value& v) { return v.toDouble(); });
}

QString NzString(const db::Value& value, const QString& def) {
    return nz(value, def, [](const db::Value& v) { return v.toString(); });
}

QString SqlDateLiteral(const QDate& date) {
    if (!date.isValid()) {
        return {};
    }
    return QStringLiteral("#%1/%2/%3#")
        .arg(date.month())
        .arg(date.day())
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

// Example with delimiter ',': " a,b, " trims to "a,b,", so work is "a,b,,". The pieces "a" and "b"
// fill array[0] and array[1]; pos then reaches 4, which is work.size() - 1, and the result is 1.
std::optional<int> SplitToArray(const QString& text, std::vector<QString>& array, QChar delimiter) {
    // Only blanks are trimmed, as the program's lists are typed with blanks, never with tabs.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) {
        --last;
    }
    const QString work = text.mid(first, last - first) + delimiter;
    // A size of 1 means only the appended delimiter is there, so the trimmed text was empty. This
    // is checked before the array, so blank text never throws, even for an empty array.
    if (work.size() == 1) {
        return std::nullopt;
    }
    if (array.empty()) {
        throw std::out_of_range("SplitToArray: the array has no elements");
    }
    const qsizetype upper = static_cast<qsizetype>(array.size()) - 1;
    qsizetype pos = 0;
    qsizetype k = 0;
    for (;;) {
        // work always ends with the delimiter, so p is always found and is never -1.
        const qsizetype p = work.indexOf(delimiter, pos);
        array[static_cast<std::size_t>(k)] = work.mid(pos, p - pos);
        pos = p + 1;
        ++k;
        // The appended delimiter is the last character: once only it remains, every piece is in.
        if (pos >= work.size() - 1 || k > upper) {
            return static_cast<int>(k - 1);
        }
    }
}

QDate DateIntoPeriod(const QDate& date) {
    return DateIntoPeriod(date, Settings().PeriodStart, Settings().PeriodEnd);
}

QDate DateIntoPeriod(const QDate& date, const QDate& periodStart, const QDate& periodEnd) {
    // Invalid dates and dates inside the period are returned unchanged.
    if (!date.isValid() || (date >= periodStart && date <= periodEnd)) {
        return date;
    }
    // With a period from 1.1.2024 to 31.12.2024, 15.3.2025 becomes 15.3.2024 and 15.3.2026 becomes
    // 15.3.2025, which still lies outside.
    return date >= periodStart ? date.addYears(-1) : date.addYears(1);
}

namespace {

constexpr auto kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

} // namespace

bool IsReadOnly(const QString& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path.toStdString(), ec);
    // A missing path, an error, or anything that is not a regular file counts as not read-only.
    if (ec || !fs::is_regular_file(st)) {
        return false;
    }
    // Mode 0444 is read-only; 0644 is not, because the owner's write bit alone is enough.
    return (st.permissions() & kWriteBits) == fs::perms::none;
}

bool ClearReadOnly(const QString& path) {
    std::error_code ec;
    const fs::path p = path.toStdString();
    if (!fs::is_regular_file(p, ec) || ec) {
        return false;
    }
    // The add option only sets the owner's read and write bits and leaves all others as they were.
    // The IsReadOnly check after it confirms that the change really took.
    fs::permissions(p, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
    if (ec || IsReadOnly(path)) {
        return false;
    }
    // SQLite made the book's -wal and -shm files with the book's mode: left write-protected, every
    // write to the book made writable would still fail.
    for (const std::string side : {"-wal", "-shm"}) {
        // For "/data/book.db" this gives "/data/book.db-wal" and "/data/book.db-shm".
        const fs::path file = p.string() + side;
        if (!fs::is_regular_file(file, ec)) {
            // A missing side file is skipped; clearing ec keeps its not-found error from failing a
            // later check.
            ec.clear();
            continue;
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
        if (!ec && !IsReadOnly(QString::fromStdString(file.string()))) {
            continue;
        }
        // One this user may not change is removed when it holds nothing to keep (the index file,
        // an empty log): the next connection makes it again. A log with rows in it stays.
        ec.clear();
        // The -shm file always counts as having nothing to keep. A -wal file counts only when its
        // size is 0, and a size that cannot be read fails the whole call.
        const bool nothingToKeep = side == "-shm" || fs::file_size(file, ec) == 0;
        if (ec || !nothingToKeep || !fs::remove(file, ec) || ec) {
            return false;
        }
    }
    return true;
}

int FirstItemBeginningWith(int count, const std::function<QString(int)>& itemText, const QString& typed) {
    // Matching is linear: itemText is called for each index in turn until the first match, so at
    // most count times.
    const QString prefix = typed.trimmed();
    if (prefix.isEmpty()) {
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        if (itemText(i).startsWith(prefix, Qt::CaseInsensitive)) {
            return i;
        }
    }
    return -1;
}

bool IsNumericText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    bool ok = false;
    // Parsing uses the default QLocale. std::isfinite turns away any infinite or NaN result, so
    // only finite numbers count.
    const double v = QLocale().toDouble(t, &ok);
    return ok && std::isfinite(v);
}

// Drops one character at a time from the end until the rest reads as a number, is a lone "-" when
// minus is allowed, or is empty. For example, "12a3" becomes "12a" and then "12". Each pass
// shortens the text, so the loop ends.
QString NumericOnlyText(QString text, bool minusAllowed) {
    for (;;) {
        if (IsNumericText(text)) {
            return text;
        }
        if (minusAllowed && text == QLatin1String("-")) {
            return text;
        }
        if (text.isEmpty()) {
            return text;
        }
        text.chop(1);
    }
}

QString IntegerOnlyText(QString text, bool minusAllowed) {
    text = NumericOnlyText(std::move(text), minusAllowed);
    for (;;) {
        if (text.isEmpty() || (minusAllowed && text == QLatin1String("-"))) {
            return text;
        }
        bool ok = false;
        // Parsing uses the trimmed text, but the blanks stay in the text that is returned.
        const double v = QLocale().toDouble(text.trimmed(), &ok);
        // A number beyond 32 bits is cut like a fraction, so the field always holds a usable value.
        if (ok && v == std::nearbyint(v) && v >= std::numeric_limits<int32_t>::min() &&
            v <= std::numeric_limits<int32_t>::max()) {
            return text;
        }
        // For example, "3000000000" is above 2147483647, so one digit goes and "300000000" fits.
        text.chop(1);
        text = NumericOnlyText(std::move(text), minusAllowed);
    }
}

} // namespace kontava
