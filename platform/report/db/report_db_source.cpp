#include "report_db_source.h"

#include "db/database.h"

#include <QHash>
#include <QStringDecoder>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kontava::report {
namespace {

// Reports only read, and the integrity check on open would cost a scan of the book per report.
db::Database openForReading(const QString& dataFile) {
    db::OpenOptions options;
    options.readOnly = true;
    options.checkIntegrity = false;
    return db::Engine::OpenDatabase(dataFile, options);
}

ReportValue toReportValue(const db::Value& v, db::DataType type) {
    if (v.isNull()) {
        return ReportValue();
    }
    // Booleans are stored as 0/1: only the declared type tells them from numbers.
    if (type == db::DataType::Boolean) {
        return ReportValue::boolean(v.toBool());
    }
    switch (v.kind()) {
    case db::Value::Kind::Null:
        return ReportValue();
    case db::Value::Kind::Boolean:
        return ReportValue::boolean(v.toBool());
    case db::Value::Kind::Integer:
        return ReportValue::integer(v.toInt64());
    case db::Value::Kind::Double:
        return ReportValue::real(v.toDouble());
    case db::Value::Kind::Currency:
        return ReportValue::money(v.toCurrency().ticks());
    case db::Value::Kind::Text:
        return ReportValue::text(v.toString());
    case db::Value::Kind::Date:
    case db::Value::Kind::DateTime:
        return ReportValue::date(v.toDate());
    }
    return ReportValue();
}

constexpr qsizetype kSharedTexts = 8192;

// Texts read for the first time are decoded one after another into shared strings of a few
// thousand characters, each ending in a null as a string of its own would: the many texts of a
// report that never repeat (each entry's own description) cost no allocation each.
class TextBlocks {
public:
    // The text decoded, held until the next decode; keep() makes it a value.
    QStringView decode(QByteArrayView utf8) {
        pending_ = QString();
        // UTF-16 never takes more units than UTF-8 takes bytes; the decoder may ask one more.
        const qsizetype need = utf8.size() + 2;
        if (utf8.isEmpty() || need > kBlock / 4) {
            pending_ = QString::fromUtf8(utf8);
            return pending_;
        }
        if (!block_.d || kBlock - used_ < need) {
            auto [d, ptr] = QTypedArrayData<char16_t>::allocate(kBlock);
            if (!d) {
                pending_ = QString::fromUtf8(utf8);
                return pending_;
            }
            block_ = QString::DataPointer(d, ptr, 0);
            used_ = 0;
        }
        char16_t* start = block_.data() + used_;
        decoded_ = decodeCommon(utf8, start);
        if (decoded_ < 0) {
            decoder_.resetState();
            auto* end =
                reinterpret_cast<char16_t*>(decoder_.appendToBuffer(reinterpret_cast<QChar*>(start), utf8));
            decoded_ = static_cast<qsizetype>(end - start);
        }
        start[decoded_] = u'\0';
        return QStringView(start, decoded_);
    }

    ReportValue keep() {
        if (!pending_.isNull()) {
            return ReportValue::text(std::move(pending_));
        }
        char16_t* start = block_.data() + used_;
        used_ += decoded_ + 1;
        block_.d->ref();
        return ReportValue::text(QString(QString::DataPointer(block_.d, start, decoded_)));
    }

private:
    // Well-formed UTF-8 of one- to three-byte characters, decoded as QString::fromUtf8 decodes it:
    // the texts of a Finnish book. -1 for anything else (four-byte characters, malformed bytes,
    // noncharacters, a leading byte-order mark), which Qt's decoder takes.
    static qsizetype decodeCommon(QByteArrayView utf8, char16_t* out) {
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        const auto* const end = p + utf8.size();
        char16_t* o = out;
        while (p < end) {
            const unsigned c = *p;
            if (c < 0x80) {
                *o++ = static_cast<char16_t>(c);
                ++p;
            } else if (c >= 0xC2 && c < 0xE0 && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
                *o++ = static_cast<char16_t>(((c & 0x1F) << 6) | (p[1] & 0x3F));
                p += 2;
            } else if (c >= 0xE0 && c < 0xF0 && end - p >= 3 && (p[1] & 0xC0) == 0x80 &&
                       (p[2] & 0xC0) == 0x80) {
                const unsigned u = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
                const bool overlong = u < 0x800;
                const bool surrogate = u >= 0xD800 && u <= 0xDFFF;
                const bool nonCharacter = (u >= 0xFDD0 && u <= 0xFDEF) || u >= 0xFFFE;
                if (overlong || surrogate || nonCharacter || (u == 0xFEFF && o == out)) {
                    return -1;
                }
                *o++ = static_cast<char16_t>(u);
                p += 3;
            } else {
                return -1;
            }
        }
        return static_cast<qsizetype>(o - out);
    }

    // Far below the 65,535 characters a value may start into its shared data.
    static constexpr qsizetype kBlock = 8192;
    QString::DataPointer block_;
    qsizetype used_ = 0;
    qsizetype decoded_ = 0;
    QString pending_;
    // Each text decoded alone, a leading byte-order mark dropped, as QString::fromUtf8 does.
    QStringDecoder decoder_{QStringDecoder::Utf8, QStringDecoder::Flag::Stateless};
};

// Reads one column of many rows. A field that stores what it stored in the previous row, or a text
// it stored before, takes the value read then, so the layer converts each distinct value once.
class ColumnReader {
public:
    ReportValue read(const db::Recordset& rs, const db::StoredField& cell, int index, db::DataType type,
                     bool textIsText, const ReportRow& row, QHash<QString, QString>& shared,
                     TextBlocks& blocks) {
        if (hasLast_ && sameAsLast(cell)) {
            return last_;
        }
        ReportValue value;
        const bool text = cell.storage == db::StoredField::Storage::Text;
        const std::string_view bytes(cell.text.data(), static_cast<std::size_t>(cell.text.size()));
        if (text && lookups_ >= 0) {
            ++lookups_;
            if (const auto it = texts_.find(bytes); it != texts_.end()) {
                ++hits_;
                value = it->second;
            }
            // A column of texts that seldom repeat (each entry's own description) is not looked up.
            if (lookups_ == kTrial && hits_ * 4 < kTrial) {
                lookups_ = -1;
                texts_.clear();
            }
        }
        if (value.isNull() && text && textIsText) {
            const QStringView decoded = blocks.decode(cell.text);
            if (lookups_ < 0 && !decoded.isEmpty()) {
                // A text that seldom repeats down its column may still be one read before in its
                // row (an entry's description that is its voucher's): it shares that text.
                for (const ReportValue& earlier : row) {
                    if (earlier.kind() == ReportValue::Kind::Text && earlier.textView() == decoded) {
                        value = earlier;
                        break;
                    }
                }
                if (value.isNull()) {
                    value = blocks.keep();
                }
            } else {
                value = blocks.keep();
                shareAcrossColumns(value, shared);
            }
            if (lookups_ >= 0 && texts_.size() < kTexts) {
                texts_.emplace(std::string(bytes), value);
            }
        } else if (value.isNull() && cell.storage == db::StoredField::Storage::Integer &&
                   (type == db::DataType::Long || type == db::DataType::Integer)) {
            // A whole number of a number field reads as itself; a truth value as not zero.
            value = ReportValue::integer(cell.integer);
        } else if (value.isNull() && cell.storage == db::StoredField::Storage::Integer &&
                   type == db::DataType::Boolean) {
            value = ReportValue::boolean(cell.integer != 0);
        } else if (value.isNull()) {
            value = toReportValue(rs.FieldOf(index, cell), type);
            shareAcrossColumns(value, shared);
            if (text && lookups_ >= 0 && texts_.size() < kTexts) {
                texts_.emplace(std::string(bytes), value);
            }
        }
        keep(cell, value);
        return value;
    }

private:
    static constexpr int kTrial = 2048;

    static void shareAcrossColumns(ReportValue& value, QHash<QString, QString>& shared) {
        if (value.kind() == ReportValue::Kind::Text && !value.asText().isEmpty()) {
            if (const auto it = shared.constFind(value.asText()); it != shared.constEnd()) {
                value = ReportValue::text(*it);
            } else if (shared.size() < kSharedTexts) {
                shared.insert(value.asText(), value.asText());
            }
        }
    }
    static constexpr std::size_t kTexts = 4096;

    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    bool sameAsLast(const db::StoredField& cell) const {
        if (cell.storage != storage_) {
            return false;
        }
        switch (cell.storage) {
        case db::StoredField::Storage::Null:
            return true;
        case db::StoredField::Storage::Integer:
            return cell.integer == integer_;
        case db::StoredField::Storage::Real:
            // Bits, not value: 0.0 and -0.0 stay apart.
            return std::memcmp(&cell.real, &real_, sizeof real_) == 0;
        case db::StoredField::Storage::Text:
        case db::StoredField::Storage::Blob:
            return std::string_view(cell.text.data(), static_cast<std::size_t>(cell.text.size())) == bytes_;
        }
        return false;
    }

    void keep(const db::StoredField& cell, const ReportValue& value) {
        hasLast_ = true;
        storage_ = cell.storage;
        integer_ = cell.integer;
        real_ = cell.real;
        bytes_.assign(cell.text.data(), static_cast<std::size_t>(cell.text.size()));
        last_ = value;
    }

    bool hasLast_ = false;
    db::StoredField::Storage storage_ = db::StoredField::Storage::Null;
    qint64 integer_ = 0;
    double real_ = 0;
    std::string bytes_;
    ReportValue last_;
    std::unordered_map<std::string, ReportValue, Hash, std::equal_to<>> texts_;
    int lookups_ = 0;
    int hits_ = 0;
};

} // namespace

std::optional<QStringList> DatabaseDataSource::fieldNames(const QString& dataFile, const QString& table) {
    db::Database book = openForReading(dataFile);
    if (!book.HasTable(table)) {
        return std::nullopt;
    }
    QStringList names;
    for (const db::FieldDef& field : book.TableDefNamed(table).Fields()) {
        names << field.Name();
    }
    return names;
}

std::vector<ReportRow> DatabaseDataSource::fetch(const QString& dataFile, const ReportQuery& query) {
    return fetch(dataFile, query, {});
}

std::vector<ReportRow> DatabaseDataSource::fetch(const QString& dataFile, const ReportQuery& query,
                                                 const RowFilter& keep) {
    db::Database book = openForReading(dataFile);
    db::Recordset rs = book.OpenRecordset(query.sql(), db::RecordsetType::ForwardOnly);
    const auto columns = static_cast<std::size_t>(rs.FieldCount());
    std::vector<db::DataType> types;
    std::vector<char> textIsText;
    types.reserve(columns);
    for (std::size_t i = 0; i < columns; ++i) {
        types.push_back(rs.FieldType(static_cast<int>(i)));
        textIsText.push_back(rs.StoredTextIsText(static_cast<int>(i)) &&
                             types.back() != db::DataType::Boolean);
    }
    TextBlocks blocks;
    std::vector<ColumnReader> readers(columns);
    // The texts of a report repeat (account names, sides, a voucher's description on each of its
    // entries): equal texts share one string, in the rows and in the pages made of them.
    QHash<QString, QString> shared;
    std::vector<ReportRow> rows;
    ReportRow row;
    std::vector<db::StoredField> cells(columns);
    while (!rs.Eof()) {
        row.reserve(columns);
        rs.StoredRow(cells.data());
        for (std::size_t i = 0; i < columns; ++i) {
            row.push_back(readers[i].read(rs, cells[i], static_cast<int>(i), types[i], textIsText[i] != 0,
                                          row, shared, blocks));
        }
        if (!keep || keep(row)) {
            rows.push_back(std::move(row));
            row = ReportRow();
        } else {
            row.clear();
        }
        rs.MoveNext();
    }
    return rows;
}

} // namespace kontava::report
