// Case-blind Finnish text order and LIKE, and the Jet functions the program's SQL may use,
// registered on every connection.
#include "db/sqltranslator.h"
#include "internal.h"

#include <QChar>
#include <QDate>
#include <vector>

namespace db::detail {

namespace {

// Decodes one UTF-8 code point; a malformed byte stands for itself.
inline uint32_t next(const unsigned char*& p, const unsigned char* end) {
    // Always consumes the lead byte. For a well-formed sequence it also consumes the continuation
    // bytes; for example C3 A4 gives cp 0x03, then (0x03 << 6) | 0x24 = 0xE4.
    const unsigned char c = *p++;
    if (c < 0x80) {
        return c;
    }
    int extra = 0;
    uint32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    // A sequence cut off at the end of the buffer yields the lead byte alone, and p then stands on
    // the next byte.
    if (end - p < extra) {
        return c;
    }
    // All continuation bytes are checked before any is consumed, so on failure p is left just past
    // the lead byte and decoding resumes there.
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) {
            return c;
        }
    }
    for (int i = 0; i < extra; ++i) {
        cp = (cp << 6) | (*p++ & 0x3F);
    }
    return cp;
}

// ASCII takes a fast path with no Qt call; other code points are passed through Qt's case folding.
inline uint32_t fold(uint32_t cp) {
    if (cp < 0x80) {
        return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    }
    return QChar::toCaseFolded(char32_t(cp));
}

// Primary weight of a case-folded code point: letters in Finnish order, the rest by code point.
inline uint32_t primary(uint32_t f) {
    // Weights are code points times 4, which leaves three free slots after z. So å, ä and ö (z*4+1
    // to z*4+3) sort after z and before '{' at z*4+4. Accented letters share their base letter's
    // weight and differ only at the secondary level. Input must already be folded, so Å reaches
    // here as å.
    constexpr uint32_t z = 'z' * 4;
    if (f < 0x80) {
        return f * 4;
    }
    switch (f) {
    case 0xE5: // å
        return z + 1;
    case 0xE4: // ä
    case 0xE6: // æ
        return z + 2;
    case 0xF6: // ö
    case 0xF8: // ø
        return z + 3;
    case 0xE0:
    case 0xE1:
    case 0xE2:
    case 0xE3:
        return 'a' * 4;
    case 0xE7:
        return 'c' * 4;
    case 0xE8:
    case 0xE9:
    case 0xEA:
    case 0xEB:
        return 'e' * 4;
    case 0xEC:
    case 0xED:
    case 0xEE:
    case 0xEF:
        return 'i' * 4;
    case 0xF1:
        return 'n' * 4;
    case 0xF2:
    case 0xF3:
    case 0xF4:
    case 0xF5:
        return 'o' * 4;
    case 0xF9:
    case 0xFA:
    case 0xFB:
        return 'u' * 4;
    case 0xFC: // ü sorts as y in Finnish
    case 0xFD:
    case 0xFF:
        return 'y' * 4;
    case 0xDF:
    case 0x161:
        return 's' * 4;
    case 0x17E:
        return 'z' * 4;
    default:
        return f * 4;
    }
}

// Reserving len is enough because a string never has more code points than bytes.
std::vector<uint32_t> foldedCodePoints(const char* s, int len) {
    std::vector<uint32_t> out;
    out.reserve(size_t(len));
    auto p = reinterpret_cast<const unsigned char*>(s);
    const auto end = p + len;
    while (p < end) {
        out.push_back(fold(next(p, end)));
    }
    return out;
}

// Has the signature sqlite3_create_collation expects; the user-data pointer is unused because the
// collation is registered with nullptr.
int collate(void*, int aLen, const void* a, int bLen, const void* b) {
    return compareText(static_cast<const char*>(a), aLen, static_cast<const char*>(b), bLen);
}

// The text is fetched before the byte count, so the count refers to the UTF-8 form SQLite has just
// produced.
QString argText(sqlite3_value* v) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QString::fromUtf8(text, sqlite3_value_bytes(v));
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
// this returns.
void resultText(sqlite3_context* ctx, const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// SQLite rewrites "text LIKE pattern" as like(pattern, text), so argv[0] is the pattern. NULL on
// either side gives NULL, as the built-in does.
void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    uint32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int n = sqlite3_value_bytes(argv[2]);
        const auto* end = e + n;
        auto p = e;
        // The escape must decode to exactly one code point: an empty value, or one with bytes left
        // after the first code point, raises the error.
        escape = n > 0 ? next(p, end) : 0;
        if (n == 0 || p != end) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    const auto* pattern = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    const int patternLen = sqlite3_value_bytes(argv[0]);
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    const int textLen = sqlite3_value_bytes(argv[1]);
    sqlite3_result_int(ctx, likeMatch(pattern, patternLen, text, textLen, escape) ? 1 : 0);
}

// NULL passes through unchanged; any other value is read as text and returned as text.
void likePatternFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, SqlTranslator::likePattern(argText(argv[0])));
}

// A non-NULL first argument is returned with its own type. With no fallback argument, NULL becomes
// an empty string.
void nzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        sqlite3_result_value(ctx, argv[0]);
    } else if (argc > 1) {
        sqlite3_result_value(ctx, argv[1]);
    } else {
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
    }
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            return true;
        }
    }
    return false;
}

// Shared by the text functions. A NULL anywhere gives NULL. argv[1] and argv[2] are read as
// integers n and m, and m is -1 when absent. A negative n, or a negative m that was given, raises
// the error; for example left('abc', -1).
template <typename F> void textFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv, F f) {
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const qint64 n = argc > 1 ? sqlite3_value_int64(argv[1]) : 0;
    const qint64 m = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (n < 0 || (argc > 2 && m < 0)) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    resultText(ctx, f(argText(argv[0]), n, m));
}

void leftFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // n is clamped to the string length before the int cast, so a huge 64-bit count cannot wrap.
    textFunction(ctx, argc, argv,
                 [](const QString& s, qint64 n, qint64) { return s.left(int(qMin<qint64>(n, s.size()))); });
}

void rightFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    textFunction(ctx, argc, argv,
                 [](const QString& s, qint64 n, qint64) { return s.right(int(qMin<qint64>(n, s.size()))); });
}

void midFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The start must be 1 or more, which textFunction alone does not check. The NULL test comes
    // first, so mid(NULL, 0) gives NULL, not an error.
    if (!anyNull(argc, argv) && sqlite3_value_int64(argv[1]) < 1) {
        sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
        return;
    }
    textFunction(ctx, argc, argv, [argc](const QString& s, qint64 start, qint64 len) {
        // A start past the end gives an empty string. Checking this first also keeps the later int
        // cast in range.
        if (start > s.size()) {
            return QString();
        }
        // Converts the 1-based start to 0-based; mid('abcdef', 2, 3) becomes s.mid(1, 3) = "bcd".
        return argc > 2 ? s.mid(int(start - 1), int(qMin<qint64>(len, s.size()))) : s.mid(int(start - 1));
    });
}

void lenFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts as 2.
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

void ucaseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    textFunction(ctx, argc, argv, [](const QString& s, qint64, qint64) { return s.toUpper(); });
}

void lcaseFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    textFunction(ctx, argc, argv, [](const QString& s, qint64, qint64) { return s.toLower(); });
}

// Part 0, 1 and 2 pick year, month and day, matching the registrations below. A value
// dateFromStorage cannot turn into a date raises "Type mismatch".
template <int Part> void datePartFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const Value v = dateFromStorage(argText(argv[0]));
    if (v.isNull()) {
        sqlite3_result_error(ctx, "Type mismatch", -1);
        return;
    }
    const QDate d = v.toDate();
    sqlite3_result_int(ctx, Part == 0 ? d.year() : Part == 1 ? d.month() : d.day());
}

} // namespace

// Compares case-blind: "ABC" and "abc" give 0. Two ASCII bytes are compared by folded value, which
// orders them as their primary weights would. Otherwise both code points are decoded and folded,
// and different primary weights decide at once: "é" < "f", and "ä" > "z". On equal weights the
// first difference in folded code point is kept as a tie-breaker, so "e" < "é".
int compareText(const char* a, int aLen, const char* b, int bLen) {
    auto pa = reinterpret_cast<const unsigned char*>(a);
    auto pb = reinterpret_cast<const unsigned char*>(b);
    const auto ea = pa + aLen;
    const auto eb = pb + bLen;
    int secondary = 0;
    while (pa < ea && pb < eb) {
        const unsigned char ca = *pa;
        const unsigned char cb = *pb;
        if (ca < 0x80 && cb < 0x80) {
            ++pa;
            ++pb;
            if (ca == cb) {
                continue;
            }
            const uint32_t fa = fold(ca);
            const uint32_t fb = fold(cb);
            if (fa != fb) {
                return fa < fb ? -1 : 1;
            }
            continue;
        }
        const uint32_t fa = fold(next(pa, ea));
        const uint32_t fb = fold(next(pb, eb));
        if (fa == fb) {
            continue;
        }
        const uint32_t wa = primary(fa);
        const uint32_t wb = primary(fb);
        if (wa != wb) {
            return wa < wb ? -1 : 1;
        }
        if (secondary == 0) {
            secondary = fa < fb ? -1 : 1;
        }
    }
    // Length outranks the tie-breaker: "é" against "ea" gives -1, even though é's secondary is
    // higher.
    if (pa < ea) {
        return 1;
    }
    if (pb < eb) {
        return -1;
    }
    return secondary;
}

// Matches folded code points, so it ignores case but not accents: é does not match e. For example,
// "a%c" against "abbc": after %, starP = 2 and starT = 1. 'c' fails on t[1] and t[2], and each
// failure retries with ti = ++starT. It then matches t[3], and pi ends equal to 3.
bool likeMatch(const char* pattern, int patternLen, const char* text, int textLen, uint32_t escape) {
    const std::vector<uint32_t> p = foldedCodePoints(pattern, patternLen);
    const std::vector<uint32_t> t = foldedCodePoints(text, textLen);
    const uint32_t esc = escape ? fold(escape) : 0;
    size_t pi = 0;
    size_t ti = 0;
    size_t starP = SIZE_MAX;
    size_t starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            uint32_t pc = p[pi];
            // Escape plus the next character matches that character literally. An escape as the
            // last pattern character is treated as an ordinary pattern character.
            if (esc && pc == esc && pi + 1 < p.size()) {
                if (p[pi + 1] == t[ti]) {
                    pi += 2;
                    ++ti;
                    continue;
                }
            } else if (pc == '%') {
                starP = ++pi;
                starT = ti;
                continue;
            } else if (pc == '_' || pc == t[ti]) {
                ++pi;
                ++ti;
                continue;
            }
        }
        // With no earlier %, a mismatch ends the match. Otherwise the last % absorbs one more text
        // character and the pattern resumes just after it.
        if (starP == SIZE_MAX) {
            return false;
        }
        pi = starP;
        ti = ++starT;
    }
    // Trailing % signs match empty text, so "%" matches "". An empty pattern fails on any
    // non-empty text.
    while (pi < p.size() && p[pi] == '%') {
        ++pi;
    }
    return pi == p.size();
}

void registerFunctions(sqlite3* db) {
    // SQLITE_DETERMINISTIC lets SQLite treat these functions as pure, for example in index
    // expressions.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_collation(db, CollationName, SQLITE_UTF8, nullptr, collate);
    // Registering like with 2 and 3 arguments replaces SQLite's built-in LIKE on this connection,
    // covering both plain LIKE and LIKE ... ESCAPE.
    sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr);
    sqlite3_create_function(db, "kontava_likepattern", 1, flags, nullptr, likePatternFunction, nullptr,
                            nullptr);
    sqlite3_create_function(db, "nz", 1, flags, nullptr, nzFunction, nullptr, nullptr);
    sqlite3_create_function(db, "nz", 2, flags, nullptr, nzFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_left", 2, flags, nullptr, leftFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_right", 2, flags, nullptr, rightFunction, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 2, flags, nullptr, midFunction, nullptr, nullptr);
    sqlite3_create_function(db, "mid", 3, flags, nullptr, midFunction, nullptr, nullptr);
    sqlite3_create_function(db, "len", 1, flags, nullptr, lenFunction, nullptr, nullptr);
    sqlite3_create_function(db, "ucase", 1, flags, nullptr, ucaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "lcase", 1, flags, nullptr, lcaseFunction, nullptr, nullptr);
    sqlite3_create_function(db, "year", 1, flags, nullptr, datePartFunction<0>, nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, flags, nullptr, datePartFunction<1>, nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, flags, nullptr, datePartFunction<2>, nullptr, nullptr);
}

} // namespace db::detail
