/*
 * Reads a TrueType face's tables through Qt, shapes single-line texts into glyphs with x positions
 * in thousandths of an em, and rebuilds a smaller font file holding only the glyphs used. faceOf
 * keeps one Face per family, style name, weight and style in a map that lives until the
 * application's post routines run. Face::load parses the metric tables once and sets up
 * per-character and per-pair caches, which FontShaper fills lazily. FontShaper::lay places a text
 * from hmtx advances and cached kerns when each character and neighbouring pair lays out the same
 * way in Qt; otherwise it hands the whole text to Qt's layout through layWithQt and keeps that
 * result in a bounded cache.
 */
#include "report_pdf_font.h"

#include <QCoreApplication>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

namespace kontava::report::pdf {
namespace {

// Pair-cache sentinels at the bottom of the qint16 range: accepted kerns are under 10000 in size,
// so they never collide with a real kern.
constexpr qint16 kUnknownPair = std::numeric_limits<qint16>::min();
constexpr qint16 kShapedPair = std::numeric_limits<qint16>::min() + 1;
// Per-character states in charState_: not yet tested, placeable from hmtx alone, or needing Qt's
// shaping.
constexpr quint8 kUnknownChar = 0;
constexpr quint8 kPlainChar = 1;
constexpr quint8 kShapedChar = 2;
// Texts laid out by Qt's layout that are kept for when they come again.
constexpr qsizetype kLaidByQt = 8192;

// Big-endian read that yields 0 instead of reading past the end, so malformed tables degrade to
// zero fields; bytes 0x12 0x34 give 0x1234.
quint16 u16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size()) {
        return 0;
    }
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + at;
    return static_cast<quint16>((p[0] << 8) | p[1]);
}
qint16 s16(const QByteArray& b, qsizetype at) {
    return static_cast<qint16>(u16(b, at));
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return (static_cast<quint32>(u16(b, at)) << 16) | u16(b, at + 2);
}
// Unlike the readers, the writers do no bounds check: callers pass offsets inside the array.
void put16(QByteArray& b, qsizetype at, quint16 v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v & 0xff);
}
void put32(QByteArray& b, qsizetype at, quint32 v) {
    put16(b, at, static_cast<quint16>(v >> 16));
    put16(b, at + 2, static_cast<quint16>(v & 0xffff));
}
void append16(QByteArray& b, quint16 v) {
    b.append(static_cast<char>(v >> 8));
    b.append(static_cast<char>(v & 0xff));
}
void append32(QByteArray& b, quint32 v) {
    append16(b, static_cast<quint16>(v >> 16));
    append16(b, static_cast<quint16>(v & 0xffff));
}

// Sums the table as big-endian 32-bit words, padding a short last word with zero bytes; the
// unsigned sum wraps modulo 2^32.
quint32 checksum(const QByteArray& table) {
    quint32 sum = 0;
    for (qsizetype i = 0; i < table.size(); i += 4) {
        quint32 word = 0;
        for (int k = 0; k < 4; ++k) {
            word = (word << 8) | (i + k < table.size() ? static_cast<uchar>(table[i + k]) : 0u);
        }
        sum += word;
    }
    return sum;
}

// Map key for loadedFaces: two QRawFonts with equal family, style name, weight and style share one
// Face, the same four fields sameFace compares.
QString faceKey(const QRawFont& raw) {
    return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
           QString::number(raw.weight()) + QLatin1Char('|') + QString::number(static_cast<int>(raw.style()));
}

// The PostScript name (name 6) of the 'name' table, Windows or Macintosh entry.
QString nameOfFont(const QByteArray& name) {
    // Name records are 12 bytes each from offset 6; a record whose string runs past the table end
    // is skipped. Platforms 0 and 3 hold UTF-16BE text, platform 1 is read one byte per character.
    const int count = u16(name, 2);
    const int strings = u16(name, 4);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 6 + 12 * i;
        const int platform = u16(name, rec);
        const int id = u16(name, rec + 6);
        const int length = u16(name, rec + 8);
        const qsizetype at = strings + u16(name, rec + 10);
        if (id != 6 || at + length > name.size()) {
            continue;
        }
        QString text;
        if (platform == 3 || platform == 0) {
            for (int k = 0; k + 1 < length; k += 2) {
                text += QChar(u16(name, at + k));
            }
        } else if (platform == 1) {
            text = QString::fromLatin1(name.constData() + at, length);
        }
        if (!text.isEmpty()) {
            return text;
        }
    }
    return {};
}

// The character map's groups beyond U+FFFF (format 12 of a Unicode or Windows full-repertoire
// subtable): for each glyph not yet given a character, the smallest character that maps to it.
void charactersBeyondBmp(const QByteArray& cmap, std::vector<char32_t>& characters) {
    // Encoding records are 8 bytes each from offset 4; only the first matching format-12 subtable
    // is used, because the loop returns after it.
    const int count = u16(cmap, 2);
    for (int i = 0; i < count; ++i) {
        const qsizetype rec = 4 + 8 * i;
        const int platform = u16(cmap, rec);
        const int encoding = u16(cmap, rec + 2);
        const qsizetype at = u32(cmap, rec + 4);
        if (!((platform == 3 && encoding == 10) || platform == 0) || u16(cmap, at) != 12) {
            continue;
        }
        const quint32 groups = u32(cmap, at + 12);
        // Groups are 12 bytes from offset 16 of the subtable; the loop also stops at the first
        // group that would run past the table end.
        for (quint32 k = 0; k < groups && at + 16 + 12 * qsizetype(k) + 12 <= cmap.size(); ++k) {
            const qsizetype g = at + 16 + 12 * qsizetype(k);
            // Ranges are clipped to U+10000..U+10FFFF and the start glyph shifted to match: a
            // group 0x1F600..0x1F64F starting at glyph 500 gives U+1F601 glyph 501.
            const quint32 first = std::max<quint32>(u32(cmap, g), 0x10000);
            const quint32 last = std::min<quint32>(u32(cmap, g + 4), 0x10ffff);
            const quint32 glyph = u32(cmap, g + 8) + (first - u32(cmap, g));
            for (quint32 c = first; c <= last && first <= last; ++c) {
                const quint32 gl = glyph + (c - first);
                // Only empty entries are filled, so characters found earlier, including the BMP
                // pass in characters(), keep their glyph.
                if (gl != 0 && gl < characters.size() && characters[gl] == 0) {
                    characters[gl] = c;
                }
            }
        }
        return;
    }
}

bool sameFace(const QRawFont& a, const QRawFont& b) {
    return a.familyName() == b.familyName() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

// One line of the text as the painter lays out a single-line text: left to right, not wrapped.
void layLine(QTextLayout& layout, QTextLine& line) {
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    line = layout.createLine();
    if (line.isValid()) {
        // A width far beyond any text keeps the line from wrapping.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
    }
    layout.endLayout();
}

// Same replacement lay applies on its fast path, so both paths measure the same characters.
QString singleLine(const QString& text) {
    QString line = text;
    for (QChar& c : line) {
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            c = u' ';
        }
    }
    return line;
}

} // namespace

// Function-local static: built once on the first call, with initialisation made thread-safe by the
// language.
std::mutex& fontLock() {
    static std::mutex lock;
    return lock;
}

namespace {

// Heap-allocated so forgetFaces can drop it at application teardown; faceOf builds it again, and
// registers the routine again, if it is called after that.
std::map<QString, std::unique_ptr<Face>>* loadedFaces = nullptr;

// The faces hold Qt's font engines: they go with the application, before its fonts do.
void forgetFaces() {
    delete loadedFaces;
    loadedFaces = nullptr;
}

} // namespace

Face* faceOf(const QRawFont& raw) {
    if (!raw.isValid()) {
        return nullptr;
    }
    if (!loadedFaces) {
        loadedFaces = new std::map<QString, std::unique_ptr<Face>>;
        qAddPostRoutine(forgetFaces);
    }
    const QString key = faceKey(raw);
    auto it = loadedFaces->find(key);
    // A failed Face::load stores nullptr too, so a face that cannot be used is not parsed again
    // and keeps answering nullptr.
    if (it == loadedFaces->end()) {
        it = loadedFaces->emplace(key, Face::load(raw)).first;
    }
    return it->second.get();
}

QByteArray Face::table(const char* tag) const {
    return raw_.fontTable(tag);
}

std::unique_ptr<Face> Face::load(const QRawFont& source) {
    std::unique_ptr<Face> f(new Face);
    f->raw_ = source;
    f->head_ = source.fontTable("head");
    f->hhea_ = source.fontTable("hhea");
    f->maxp_ = source.fontTable("maxp");
    f->hmtx_ = source.fontTable("hmtx");
    f->loca_ = source.fontTable("loca");
    f->glyf_ = source.fontTable("glyf");
    // The minimum sizes cover every field read below; a face without a glyf table (for example
    // outlines in CFF) is refused here.
    if (f->head_.size() < 54 || f->hhea_.size() < 36 || f->maxp_.size() < 6 || f->glyf_.isEmpty()) {
        return nullptr;
    }
    f->unitsPerEm_ = u16(f->head_, 18);
    f->glyphCount_ = u16(f->maxp_, 4);
    f->metricsCount_ = u16(f->hhea_, 34);
    f->longOffsets_ = s16(f->head_, 50) != 0;
    // loca needs glyphCount + 1 entries of 4 or 2 bytes, and hmtx at least 4 bytes per long
    // metric, or the reads in advanceUnits and subset would fall off the tables.
    if (f->unitsPerEm_ < 16 || f->glyphCount_ == 0 || f->metricsCount_ == 0 ||
        f->metricsCount_ > f->glyphCount_ || f->hmtx_.size() < 4 * f->metricsCount_ ||
        f->loca_.size() < (f->glyphCount_ + 1) * (f->longOffsets_ ? 4 : 2)) {
        return nullptr;
    }
    const QByteArray os2 = source.fontTable("OS/2");
    // Faces licensed for bitmap embedding only are drawn as outlines by Qt's writer too.
    if (os2.size() >= 10 && (u16(os2, 8) & 0x0200) != 0) {
        return nullptr;
    }
    // At a pixel size of one em the raw font's metrics come out in font units, matching hmtx.
    f->raw_.setPixelSize(f->unitsPerEm_);
    for (int i = 0; i < 4; ++i) {
        f->bbox_[i] = s16(f->head_, 36 + 2 * i);
    }
    f->ascender_ = s16(f->hhea_, 4);
    f->descender_ = s16(f->hhea_, 6);
    // Cap height is taken from OS/2 version 2 or later, else the ascender stands in.
    f->capHeight_ = os2.size() >= 90 && u16(os2, 0) >= 2 ? s16(os2, 88) : f->ascender_;
    const int macStyle = u16(f->head_, 44);
    f->bold_ = (macStyle & 1) != 0 || (os2.size() >= 6 && u16(os2, 4) >= 600);
    const QByteArray post = source.fontTable("post");
    if (post.size() >= 8) {
        // The angle is a signed 16.16 fixed-point value, so 0xFFF40000 gives -12 degrees.
        f->italicAngle_ = static_cast<qint32>(u32(post, 4)) / 65536.0;
    }
    f->italic_ = (macStyle & 2) != 0 || f->italicAngle_ != 0;
    f->postScriptName_ = nameOfFont(source.fontTable("name"));
    if (f->postScriptName_.isEmpty()) {
        f->postScriptName_ = source.familyName() + QLatin1Char('-') + source.styleName();
    }
    // Spaces are removed from the PostScript name in both cases, including the family-style
    // fallback.
    f->postScriptName_.remove(QLatin1Char(' '));
    // Glyph programs call the font's own functions: keep them with the glyphs.
    for (const char* tag : {"cvt ", "fpgm", "prep"}) {
        const QByteArray t = source.fontTable(tag);
        if (!t.isEmpty()) {
            f->extraTags_.push_back(QByteArray(tag));
            f->extraTables_.push_back(t);
        }
    }
    // -1 marks a BMP character whose glyph has not been looked up yet; glyphOf fills entries on
    // demand.
    f->cmap_.assign(0x10000, -1);
    f->charState_.assign(0x10000, kUnknownChar);
    f->latinPairs_.assign(0x10000, kUnknownPair);
    return f;
}

quint16 Face::advanceUnits(quint16 glyph) const {
    // Glyphs past the last long metric reuse its advance, as the hmtx layout prescribes.
    const int i = std::min<int>(glyph, metricsCount_ - 1);
    return u16(hmtx_, 4 * i);
}

double Face::width(quint16 glyph) const {
    // Advance in thousandths of an em rounded to three decimals: 1229 units at 2048 per em give
    // 600097.65625, rounded to 600098, so 600.098.
    return std::round(advanceUnits(glyph) * 1000000.0 / unitsPerEm_) / 1000.0;
}

quint16 Face::glyphOf(char16_t c) {
    qint32& g = cmap_[c];
    if (g < 0) {
        const QChar ch(c);
        quint32 glyph = 0;
        int count = 1;
        // Qt's lookup failing, or a glyph outside the face, is stored as glyph 0 so the lookup is
        // not repeated.
        if (!raw_.glyphIndexesForChars(&ch, 1, &glyph, &count) || count != 1 || glyph > 0xffff ||
            static_cast<int>(glyph) >= glyphCount_) {
            glyph = 0;
        }
        g = static_cast<qint32>(glyph);
    }
    return static_cast<quint16>(g);
}

// Built once: characters are tried in ascending order and only empty entries filled, so each glyph
// gets the smallest character that maps to it; glyph 0 and surrogate code units are never entered.
const std::vector<char32_t>& Face::characters() {
    if (characters_.empty()) {
        characters_.assign(static_cast<std::size_t>(glyphCount_), 0);
        std::vector<QChar> chars;
        chars.reserve(0x10000);
        for (char32_t c = 1; c < 0x10000; ++c) {
            if (c < 0xd800 || c > 0xdfff) {
                chars.push_back(QChar(static_cast<char16_t>(c)));
            }
        }
        std::vector<quint32> glyphs(chars.size(), 0);
        int count = static_cast<int>(glyphs.size());
        if (raw_.glyphIndexesForChars(chars.data(), static_cast<int>(chars.size()), glyphs.data(), &count)) {
            for (int i = 0; i < count && i < static_cast<int>(chars.size()); ++i) {
                const quint32 g = glyphs[static_cast<std::size_t>(i)];
                if (g != 0 && g < static_cast<quint32>(glyphCount_) && characters_[g] == 0) {
                    characters_[g] = chars[static_cast<std::size_t>(i)].unicode();
                }
            }
        }
        charactersBeyondBmp(table("cmap"), characters_);
    }
    return characters_;
}

QByteArray Face::subset(const std::vector<bool>& used) const {
    const auto offset = [this](int g) -> quint32 {
        return longOffsets_ ? u32(loca_, 4 * g) : 2u * u16(loca_, 2 * g);
    };
    std::vector<bool> keep(static_cast<std::size_t>(glyphCount_), false);
    // Glyph 0 is always kept, since it is drawn for missing characters.
    std::vector<int> pending{0};
    for (std::size_t g = 0; g < used.size() && g < keep.size(); ++g) {
        if (used[g]) {
            pending.push_back(static_cast<int>(g));
        }
    }
    // The parts of composite glyphs come along.
    while (!pending.empty()) {
        const int g = pending.back();
        pending.pop_back();
        if (g < 0 || g >= glyphCount_ || keep[static_cast<std::size_t>(g)]) {
            continue;
        }
        keep[static_cast<std::size_t>(g)] = true;
        const quint32 start = offset(g);
        const quint32 end = offset(g + 1);
        // Only entries with a negative contour count are composites; their component records start
        // after the 10-byte glyph header.
        if (end <= start + 10 || end > static_cast<quint32>(glyf_.size()) || s16(glyf_, start) >= 0) {
            continue;
        }
        qsizetype at = start + 10;
        for (;;) {
            // Each record is flags and glyph index, then arguments of 4 or 2 bytes by bit 0x0001,
            // then a transform of 2, 4 or 8 bytes by bits 0x0008, 0x0040 and 0x0080; bit 0x0020
            // says another record follows.
            const quint16 flags = u16(glyf_, at);
            pending.push_back(u16(glyf_, at + 2));
            at += 4 + ((flags & 0x0001) ? 4 : 2);
            at += (flags & 0x0008) ? 2 : (flags & 0x0040) ? 4 : (flags & 0x0080) ? 8 : 0;
            if (!(flags & 0x0020) || at >= end) {
                break;
            }
        }
    }

    QByteArray glyf;
    QByteArray loca;
    // Dropped glyphs become empty entries rather than being removed, so glyph indices stay the
    // same and hmtx and maxp can be copied unchanged.
    for (int g = 0; g < glyphCount_; ++g) {
        append32(loca, static_cast<quint32>(glyf.size()));
        const quint32 start = offset(g);
        const quint32 end = offset(g + 1);
        if (keep[static_cast<std::size_t>(g)] && end > start && end <= static_cast<quint32>(glyf_.size())) {
            glyf.append(glyf_.constData() + start, end - start);
            while (glyf.size() % 4 != 0) {
                glyf.append('\0');
            }
        }
    }
    append32(loca, static_cast<quint32>(glyf.size()));

    QByteArray head = head_;
    // The whole-file checksum adjustment must be zero while the file sum is taken below.
    put32(head, 8, 0);
    put16(head, 50, 1); // long offsets

    std::vector<std::pair<QByteArray, QByteArray>> tables{{"glyf", glyf},  {"head", head}, {"hhea", hhea_},
                                                          {"hmtx", hmtx_}, {"loca", loca}, {"maxp", maxp_}};
    for (std::size_t i = 0; i < extraTags_.size(); ++i) {
        tables.emplace_back(extraTags_[i], extraTables_[i]);
    }
    // The table directory must be sorted by tag; the byte comparison of the pairs orders by tag
    // first.
    std::sort(tables.begin(), tables.end());

    const auto n = static_cast<quint16>(tables.size());
    quint16 power = 1;
    quint16 log2 = 0;
    // Directory search fields from the largest power of two not above the table count: nine tables
    // give 8, so searchRange 128, entrySelector 3, rangeShift 16.
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    append32(out, 0x00010000);
    append16(out, n);
    append16(out, static_cast<quint16>(power * 16));
    append16(out, log2);
    append16(out, static_cast<quint16>(n * 16 - power * 16));
    // Table data begins after the 12-byte header and 16 bytes per directory entry; each table
    // starts on a 4-byte boundary, matching the padding added below.
    quint32 at = 12 + 16u * n;
    qsizetype headAt = 0;
    for (const auto& [tag, data] : tables) {
        out.append(tag.left(4));
        append32(out, checksum(data));
        append32(out, at);
        append32(out, static_cast<quint32>(data.size()));
        if (tag == "head") {
            headAt = at;
        }
        at += (static_cast<quint32>(data.size()) + 3) & ~3u;
    }
    for (const auto& [tag, data] : tables) {
        out.append(data);
        while (out.size() % 4 != 0) {
            out.append('\0');
        }
    }
    // Sets head's adjustment so the sum of the whole file equals the constant the TrueType format
    // fixes.
    put32(out, headAt + 8, 0xB1B0AFBAu - checksum(out));
    return out;
}

FontShaper::FontShaper(const QString& family, bool bold, bool italic) {
    font_ = QFont(family);
    font_.setBold(bold);
    font_.setItalic(italic);
    // A provisional size for resolving the face; it is replaced by the face's units per em once
    // the face is known.
    font_.setPixelSize(1000);
    QRawFont raw = QRawFont::fromFont(font_);
    if (!raw.isValid()) {
        return;
    }
    // A style the family lacks is made up by Qt's painter; leave such fonts to it.
    if ((bold && raw.weight() < QFont::DemiBold) || (italic && raw.style() == QFont::StyleNormal)) {
        return;
    }
    face_ = faceOf(raw);
    if (!face_) {
        return;
    }
    // With one pixel per font unit and no hinting, Qt's positions can be compared directly with
    // hmtx advances in plainChar and plainPair.
    font_.setPixelSize(face_->unitsPerEm());
    font_.setHintingPreference(QFont::PreferNoHinting);
    // The first shaper of a face sets the shaping font for all shapers that share that Face.
    if (!face_->hasShapingFont_) {
        face_->shapingFont_ = font_;
        face_->hasShapingFont_ = true;
    }
}

bool FontShaper::plainChar(char16_t c) {
    quint8& state = face_->charState_[c];
    if (state == kUnknownChar) {
        // Set to shaped before testing, so every path that fails the test leaves the character
        // cached as needing Qt.
        state = kShapedChar;
        const quint16 glyph = face_->glyphOf(c);
        // Only characters below U+0590 that have a glyph and are neither surrogates nor marks are
        // tried; the character is plain only if Qt lays it alone as that one glyph from this face
        // at x 0 with exactly the hmtx advance.
        if (glyph != 0 && !QChar::isSurrogate(c) && !QChar::isMark(c) && c < 0x0590) {
            QTextLayout layout(QString(QChar(c)), face_->shapingFont_);
            QTextLine line;
            layLine(layout, line);
            const QList<QGlyphRun> runs = layout.glyphRuns();
            if (line.isValid() && runs.size() == 1 && sameFace(runs[0].rawFont(), face_->raw_) &&
                runs[0].glyphIndexes() == QList<quint32>{glyph} && runs[0].positions()[0].x() == 0 &&
                std::abs(line.horizontalAdvance() - face_->advanceUnits(glyph)) < 0.01) {
                state = kPlainChar;
            }
        }
    }
    return state == kPlainChar;
}

bool FontShaper::plainPair(char16_t a, char16_t b, qint16& kern) {
    const quint32 key = (static_cast<quint32>(a) << 16) | b;
    qint16* slot = nullptr;
    // Pairs of two Latin-1 characters use the dense table indexed by both codes: 'A' then 'V' is
    // slot 0x4156; other pairs go to the hash under both codes packed into 32 bits.
    if (a < 256 && b < 256) {
        slot = &face_->latinPairs_[(a << 8) | b];
    } else {
        auto it = face_->otherPairs_.find(key);
        if (it == face_->otherPairs_.end()) {
            it = face_->otherPairs_.insert(key, kUnknownPair);
        }
        slot = &*it;
    }
    if (*slot == kUnknownPair) {
        *slot = kShapedPair;
        const quint16 ga = face_->glyphOf(a);
        const quint16 gb = face_->glyphOf(b);
        const QChar pair[2] = {QChar(a), QChar(b)};
        QTextLayout layout(QString(pair, 2), face_->shapingFont_);
        QTextLine line;
        layLine(layout, line);
        const QList<QGlyphRun> runs = layout.glyphRuns();
        if (line.isValid() && runs.size() == 1 && sameFace(runs[0].rawFont(), face_->raw_) &&
            runs[0].glyphIndexes() == QList<quint32>{ga, gb} && runs[0].positions()[0].x() == 0) {
            // The kern is how far Qt moves the second glyph from the first one's advance: second
            // glyph at 1180 after an advance of 1229 stores -49.
            const double k = runs[0].positions()[1].x() - face_->advanceUnits(ga);
            const double whole = runs[0].positions()[1].x() + face_->advanceUnits(gb);
            // The kern is kept only when whole within 0.02, small enough for qint16, and when the
            // line's total advance equals the second position plus its advance; otherwise the pair
            // stays marked as shaped.
            if (std::abs(k - std::round(k)) < 0.02 && std::abs(k) < 10000 &&
                std::abs(line.horizontalAdvance() - whole) < 0.01) {
                *slot = static_cast<qint16>(std::lround(k));
            }
        }
    }
    // On failure kern receives the shaped sentinel; lay then leaves the fast path and does not use
    // it.
    kern = *slot;
    return *slot != kShapedPair;
}

// The fast-path result lives in scratch_, overwritten by the next call, so a returned reference is
// good only until the shaper lays another text.
const LaidText& FontShaper::lay(const QString& text) {
    LaidText& out = scratch_;
    out.spans.resize(1);
    GlyphSpan& span = out.spans.front();
    span.face = face_;
    span.glyphs.clear();
    span.x.clear();
    out.unitsPerEm = face_->unitsPerEm();
    out.ascent = face_->raw_.ascent();
    out.descent = face_->raw_.descent();
    // The pen runs in integer font units and is scaled only for output: at 2048 units per em, a
    // pen of 1229 becomes x 600.09765625.
    const double scale = 1000.0 / face_->unitsPerEm();
    qint64 pen = 0;
    char16_t previous = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c == u'\r' || c == u'\n' || c == u'\t') {
            c = u' ';
        }
        qint16 kern = 0;
        // One character or neighbouring pair that cannot be placed sends the whole text to Qt, so
        // a text is never split between the two methods.
        if (!plainChar(c) || (i > 0 && !plainPair(previous, c, kern))) {
            const auto it = laidByQt_.constFind(text);
            if (it != laidByQt_.constEnd()) {
                return *it;
            }
            LaidText laid;
            layWithQt(text, laid);
            // The cache is emptied completely, not trimmed, once it reaches kLaidByQt texts.
            if (laidByQt_.size() >= kLaidByQt) {
                laidByQt_.clear();
            }
            return *laidByQt_.insert(text, std::move(laid));
        }
        pen += kern;
        const quint16 glyph = face_->glyphOf(c);
        span.glyphs.push_back(glyph);
        span.x.push_back(static_cast<double>(pen) * scale);
        pen += face_->advanceUnits(glyph);
        previous = c;
    }
    out.advance = static_cast<double>(pen) * scale;
    return out;
}

void FontShaper::layWithQt(const QString& text, LaidText& out) {
    QTextLayout layout(singleLine(text), font_);
    QTextLine line;
    layLine(layout, line);
    // font_ was set to the face's units per em, so this scale also yields thousandths of an em.
    const double pixels = font_.pixelSize();
    const double scale = 1000.0 / pixels;
    out.unitsPerEm = pixels;
    out.ascent = line.isValid() ? line.ascent() : face_->raw_.ascent();
    out.descent = line.isValid() ? line.descent() : face_->raw_.descent();
    out.advance = line.isValid() ? line.horizontalAdvance() * scale : 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        GlyphSpan span;
        // Qt may pick fallback fonts for some runs; a run whose font cannot be loaded as a Face
        // keeps its QRawFont instead.
        span.face = faceOf(run.rawFont());
        if (!span.face) {
            span.raw = run.rawFont();
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            // Glyphs lifted or lowered off the line (marks) are placed one by one.
            if (std::abs(positions[i].y() - out.ascent) > 0.5) {
                if (!span.glyphs.empty()) {
                    out.spans.push_back(span);
                    span.glyphs.clear();
                    span.x.clear();
                }
                GlyphSpan alone;
                alone.face = span.face;
                alone.raw = span.raw;
                // Glyph indices are cut to 16 bits, the width the spans store.
                alone.glyphs.push_back(static_cast<quint16>(glyphs[i] & 0xffff));
                alone.x.push_back(positions[i].x() * scale);
                alone.dy = (positions[i].y() - out.ascent) * scale;
                out.spans.push_back(alone);
                continue;
            }
            span.glyphs.push_back(static_cast<quint16>(glyphs[i]));
            span.x.push_back(positions[i].x() * scale);
        }
        if (!span.glyphs.empty()) {
            out.spans.push_back(std::move(span));
        }
    }
}

} // namespace kontava::report::pdf
