/*
 * Splits a stored comma list into pieces, reads each piece as a 32-bit key and gathers the keys
 * together with the first fault found; FormatAccountList writes the keys back, each with its own
 * trailing comma.
 */
#include "accounts/account_lists.h"

#include <limits>

namespace kontava {

QStringList StoredListPieces(const QString& text) {
    QString t = text.trimmed();
    // "12,15," becomes "12,15" and splits into "12" and "15"; only one trailing comma is dropped.
    if (t.endsWith(QLatin1Char(','))) {
        t.chop(1);
    }
    if (t.trimmed().isEmpty()) {
        return {};
    }
    return t.split(QLatin1Char(','));
}

bool ReadStoredKey(const QString& text, qint32& key) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits pass. A lone "-" gets through this loop but then fails the conversion
        // below.
        if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && c == QLatin1Char('-'))) {
            return false;
        }
    }
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok);
    if (!ok || value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max()) {
        return false;
    }
    key = static_cast<qint32>(value);
    return true;
}

AccountList ParseAccountList(const QString& mrTilit) {
    AccountList list;
    for (const QString& piece : StoredListPieces(mrTilit)) {
        qint32 id = 0;
        if (ReadStoredKey(piece, id)) {
            list.ids.push_back(id);
        } else if (list.error.isEmpty()) {
            list.error =
                QStringLiteral("Rivin tililuettelo \"%1\" on virheellinen: \"%2\" ei ole tilin tunnus.")
                    .arg(mrTilit.trimmed(), piece.trimmed());
        }
    }
    return list;
}

QString FormatAccountList(std::span<const qint32> ids) {
    QString text;
    for (qint32 id : ids) {
        text += QString::number(id) + QLatin1Char(',');
    }
    return text;
}

bool IsNoAccountsList(const QString& mrTilit) {
    const QString t = mrTilit.trimmed();
    return t.isEmpty() || t == QLatin1String("-1,");
}

} // namespace kontava
