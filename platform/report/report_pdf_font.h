#pragma once
// The PDF writer's fonts. A TrueType face is read once per program run: its glyphs, advances and
// the kerning that Qt's text layout applies, checked pair by pair against that layout, so that a
// text is laid out by table look-ups instead of a text layout of its own. Texts that the tables
// cannot answer (ligatures, fallback fonts, scripts that need shaping) go through the text layout.
// The face is embedded as a subset that keeps its glyph numbers.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <memory>
#include <mutex>
#include <vector>

namespace kontava::report::pdf {

class Face;

// Glyphs of one face along the line; positions in thousandths of the font size from the text's
// start. A face that cannot be embedded has no Face: its glyphs are drawn as outlines of `raw`.
struct GlyphSpan {
    Face* face = nullptr;
    QRawFont raw;
    std::vector<quint16> glyphs;
    std::vector<double> x;
    double dy = 0; // below the line, thousandths of the font size (a mark placed on its own)
};

// A text on one line, in thousandths of the font size.
struct LaidText {
    std::vector<GlyphSpan> spans;
    double advance = 0;
    double ascent = 0; // font units of the primary face, as Qt's layout takes them
    double descent = 0;
    double unitsPerEm = 1000;
};

class Face {
public:
    // nullptr when the face has no TrueType outlines or forbids embedding them.
    static std::unique_ptr<Face> load(const QRawFont& raw);

    const QRawFont& raw() const { return raw_; } // at one pixel per font unit
    int unitsPerEm() const { return unitsPerEm_; }
    int glyphCount() const { return glyphCount_; }
    const QString& postScriptName() const { return postScriptName_; }
    bool italic() const { return italic_; }
    bool bold() const { return bold_; }
    double italicAngle() const { return italicAngle_; }
    // In font units.
    int ascender() const { return ascender_; }
    int descender() const { return descender_; }
    int capHeight() const { return capHeight_; }
    const int* boundingBox() const { return bbox_; }

    // A glyph's advance in thousandths of the font size, rounded to what the PDF states.
    double width(quint16 glyph) const;
    // The glyph of a character by the face's character map; 0 when the face has none.
    quint16 glyphOf(char16_t c);
    // For each glyph the smallest character that the character map gives it, 0 for none.
    const std::vector<char32_t>& characters();
    // The font file with every glyph outside `used` (and outside the composites' parts) emptied.
    QByteArray subset(const std::vector<bool>& used) const;

private:
    friend class FontShaper;
    Face() = default;
    QByteArray table(const char* tag) const;
    quint16 advanceUnits(quint16 glyph) const;

    QRawFont raw_;
    int unitsPerEm_ = 1000;
    int glyphCount_ = 0;
    int metricsCount_ = 0;
    bool longOffsets_ = false;
    QString postScriptName_;
    bool italic_ = false;
    bool bold_ = false;
    double italicAngle_ = 0;
    int ascender_ = 0;
    int descender_ = 0;
    int capHeight_ = 0;
    int bbox_[4] = {0, 0, 0, 0};
    QByteArray head_, hhea_, maxp_, hmtx_, loca_, glyf_;
    std::vector<QByteArray> extraTables_; // kept as they are: tag and table
    std::vector<QByteArray> extraTags_;
    std::vector<qint32> cmap_; // -1: not asked yet
    std::vector<char32_t> characters_;

    // What Qt's layout does with single characters and pairs of them: 0 not asked, 1 plain,
    // 2 needs the text layout; kerning in font units.
    QFont shapingFont_;
    bool hasShapingFont_ = false;
    std::vector<quint8> charState_;
    std::vector<qint16> latinPairs_; // both characters below 256
    QHash<quint32, qint16> otherPairs_;
};

// Lays texts of one report font out. The font is resolved as Qt resolves it for painting.
class FontShaper {
public:
    FontShaper(const QString& family, bool bold, bool italic);
    // The face when the font can be written by the PDF writer, else nullptr.
    Face* face() const { return face_; }
    // Tabs and line breaks count as blanks, as on the painter's single line.
    const LaidText& lay(const QString& text);

private:
    bool plainPair(char16_t a, char16_t b, qint16& kern);
    bool plainChar(char16_t c);
    void layWithQt(const QString& text, LaidText& out);

    QFont font_; // at one pixel per font unit of the face
    Face* face_ = nullptr;
    LaidText scratch_;
    QHash<QString, LaidText> laidByQt_;
};

// Faces live as long as the application; lock this while using any Face or FontShaper.
std::mutex& fontLock();
// The face of a raw font, loaded once; nullptr when it cannot be embedded.
Face* faceOf(const QRawFont& raw);

} // namespace kontava::report::pdf
