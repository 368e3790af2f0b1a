#pragma once
// The stored account list of a statement model row (mrTilit), read into keys: account keys (tlID)
// in decimal, each followed by a comma, the last one too ("12,15,"). No accounts is one blank " ",
// empty text or Null. The model checks also treat "-1," as no accounts (IsNoAccountsList).
// A row's formula (mrKaava) is made of the same comma-separated pieces and keys.
//
// Malformed text is reported as such (a Finnish message naming the text), never passed into SQL.

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace kontava {

struct AccountList {
    std::vector<qint32> ids; // in stored order; empty for a row without accounts
    QString error;           // empty when the text was well formed; otherwise the Finnish message
    bool ok() const { return error.isEmpty(); }
};

// Reads a stored account list. Blanks around ids are allowed and the last comma may be missing;
// an empty piece between commas, a piece that is no whole number or one out of the 32-bit range
// makes the list malformed (error set, ids holds the well-formed ones).
AccountList ParseAccountList(const QString& mrTilit);
// The stored form of ids: "12,15,"; empty text for none.
QString FormatAccountList(std::span<const qint32> ids);
// True when the text stands for no accounts: Null/empty, blanks only, or the older editor's "-1,".
bool IsNoAccountsList(const QString& mrTilit);

// The pieces between commas of the trimmed text; one trailing comma gives no empty last piece.
QStringList StoredListPieces(const QString& text);
// One key of a stored list: a whole 32-bit number in ASCII digits, a minus sign allowed first,
// blanks around it ignored.
bool ReadStoredKey(const QString& text, qint32& key);

} // namespace kontava
