/*
 * Writes a PageModel as a PDF file. The main path builds every object itself: per page it writes a
 * compressed content stream in millimetre coordinates. After the pages it embeds subsets of the
 * TrueType faces the texts used, with widths and a ToUnicode map. The shared resources, page tree,
 * catalogue and info come last, then the cross-reference table. Object numbers are reserved before
 * their objects are written, so pages can point at objects written later. When a model font has no
 * face for this path, or no GUI application runs, writePdfWithPainter draws the pages through
 * QPdfWriter and the same PagePainter used for preview and print.
 */
#include "report_pdf.h"

#include "report_page_painter.h"
#include "report_pdf_font.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <malloc.h>
#include <map>
#include <string>
#include <tuple>

namespace kontava::report {

void keepPdfPageBuffers() {
    // Qt's PDF engine takes two 10 MB buffers to compress each page and frees them again, and the
    // pages and rows of one report after another come and go in blocks; with the allocator's
    // adaptive defaults the heap then grows and shrinks with them, and memory given back costs a
    // page fault for each of its pages when taken again. Set once: blocks up to 32 MB come from
    // the heap, and freed memory stays for the next page or report.
    static const bool once = [] {
        // mallopt settings are process-wide. The static initializer runs them on the first call
        // only.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    (void)once;
}

namespace {

// Qt's layout measures a line at the resolution of its PDF engine; texts keep the vertical place
// they had there.
constexpr double kLayoutDpi = 600;
// Page contents are mostly numbers and glyph codes: the fastest compression keeps most of the gain.
constexpr int kContentCompression = 1;

// PDF numbers: fixed point with at most four decimals, no trailing zeros.
void appendNumber(std::string& out, double value) {
    // Example: -1.25 gives n = -12500, writes "-", then 12500 / 10000 = "1". The fraction 2500
    // becomes ".2500", and trimming zeros leaves "-1.25". A value that rounds to 0, such as
    // -0.00001, writes "0" with no sign.
    long long n = std::llround(value * 10000.0);
    if (n < 0) {
        out += '-';
        n = -n;
    }
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, n / 10000);
    out.append(buffer, r.ptr);
    int fraction = static_cast<int>(n % 10000);
    if (fraction != 0) {
        char digits[5] = {'.', 0, 0, 0, 0};
        int length = 5;
        for (int i = 4; i >= 1; --i) {
            digits[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        // The loop stops at the dot at the latest, since fraction is non-zero and one of the four
        // digits is not '0'.
        while (digits[length - 1] == '0') {
            --length;
        }
        out.append(digits, static_cast<std::size_t>(length));
    }
}

void appendInt(std::string& out, long long value) {
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, r.ptr);
}

// Always four uppercase digits; bits above the low 16 are dropped.
void appendHex4(std::string& out, unsigned value) {
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 12) & 15];
    out += digits[(value >> 8) & 15];
    out += digits[(value >> 4) & 15];
    out += digits[value & 15];
}

// Keeps only the characters listed, so "DejaVu Sans" becomes "DejaVuSans". A name with none of
// them becomes "Font".
std::string pdfName(const QString& text) {
    std::string out;
    for (const QChar c : text) {
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
            c == u'_' || c == u'.' || c == u'+') {
            out += static_cast<char>(c.unicode());
        }
    }
    return out.empty() ? std::string("Font") : out;
}

// A PDF hex string in UTF-16BE with a byte order mark. QString is already UTF-16, so surrogate
// pairs pass through as their two units.
std::string utf16Hex(const QString& text) {
    std::string out = "<FEFF";
    for (const QChar c : text) {
        appendHex4(out, c.unicode());
    }
    out += '>';
    return out;
}

// The character a reader takes a glyph's character for, and the one the text has, compared
// alike: line breaks and tabs are drawn as blanks, and a no-break space shares the blank's glyph.
char32_t readAlike(char32_t c) {
    return c == u'\r' || c == u'\n' || c == u'\t' || c == 0x00A0 || c == 0x202F ? char32_t(u' ') : c;
}

// The text a glyph of character c stands for: a ligature's glyph for its letters ("ffi").
void readBack(char32_t c, std::vector<char32_t>& out) {
    // U+FB00 to U+FB06 are the Latin ligatures; each reads back as the letters of its
    // decomposition.
    if (c >= 0xFB00 && c <= 0xFB06) {
        for (const char32_t letter : QChar::decomposition(c).toUcs4()) {
            out.push_back(letter);
        }
        return;
    }
    out.push_back(c);
}

// Whether a reader gets the text back from its glyphs through their faces' Unicode maps: every
// character once, in order or, as right-to-left words come, in another. Glyphs from a fallback
// face that cannot be embedded, ligatures and glyphs that no character maps to do not read back.
bool readsBack(const pdf::LaidText& laid, const QString& text) {
    // thread_local buffers are reused between texts, so checking many texts does not allocate per
    // call.
    static thread_local std::vector<char32_t> drawn;
    static thread_local std::vector<char32_t> written;
    drawn.clear();
    written.clear();
    for (const pdf::GlyphSpan& span : laid.spans) {
        // A span drawn as outlines has no face, and any glyph in it means the text cannot read
        // back.
        if (!span.face) {
            if (!span.glyphs.empty()) {
                return false;
            }
            continue;
        }
        const std::vector<char32_t>& characters = span.face->characters();
        for (const quint16 g : span.glyphs) {
            // A glyph beyond the face's map, or one that maps to no character, reads back as 0 and
            // so never matches a written character.
            readBack(g < characters.size() ? characters[g] : 0, drawn);
        }
    }
    for (char32_t& c : drawn) {
        c = readAlike(c);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        written.push_back(readAlike(c));
    }
    // Equal in order is the common case. Otherwise the sorted comparison accepts any reordering of
    // the same characters, such as "abc" drawn as "cba".
    if (drawn == written) {
        return true;
    }
    std::sort(drawn.begin(), drawn.end());
    std::sort(written.begin(), written.end());
    return drawn == written;
}

// The objects of the file, written in order of completion with their offsets kept for the
// cross-reference table.
class PdfFile {
public:
    explicit PdfFile(QFile& file) : file_(file) {}

    // Object numbers start at 1. The offset stays -1 until object() or stream() writes the object.
    int reserve() {
        offsets_.push_back(-1);
        return static_cast<int>(offsets_.size());
    }
    // A short write sets failed_ for good, while position_ still advances so later offsets stay
    // consistent with what was meant to be written.
    void write(const char* data, qint64 size) {
        if (file_.write(data, size) != size) {
            failed_ = true;
        }
        position_ += size;
    }
    void write(const std::string& s) { write(s.data(), static_cast<qint64>(s.size())); }
    // The offset is taken before the "N 0 obj" header, where the cross-reference table must point.
    void object(int number, const std::string& body) {
        offsets_[static_cast<std::size_t>(number - 1)] = position_;
        std::string s;
        appendInt(s, number);
        s += " 0 obj\n";
        s += body;
        s += "\nendobj\n";
        write(s);
    }
    // A stream object, deflated at the given level.
    void stream(int number, std::string dictionary, const char* data, qint64 size,
                int compression = kContentCompression) {
        // The length written is that of the bytes actually stored, compressed or not.
        QByteArray packed;
        if (compression > 0) {
            packed = qCompress(reinterpret_cast<const uchar*>(data), size, compression);
            // qCompress puts the length in front of the zlib stream.
            data = packed.constData() + 4;
            size = packed.size() - 4;
            dictionary += " /Filter /FlateDecode";
        }
        offsets_[static_cast<std::size_t>(number - 1)] = position_;
        std::string s;
        appendInt(s, number);
        s += " 0 obj\n<<";
        s += dictionary;
        s += " /Length ";
        appendInt(s, size);
        s += " >>\nstream\n";
        write(s);
        write(data, size);
        write(std::string("\nendstream\nendobj\n"));
    }
    void finish(int root, int info) {
        // Each entry is a 10-digit offset and generation 0. Entry 0 is the fixed head of the free
        // list, so /Size is the object count plus 1; startxref gives this table's offset.
        const qint64 xref = position_;
        std::string s = "xref\n0 ";
        appendInt(s, static_cast<long long>(offsets_.size()) + 1);
        s += "\n0000000000 65535 f \n";
        for (const qint64 offset : offsets_) {
            std::string digits;
            appendInt(digits, std::max<qint64>(0, offset));
            s.append(10 - std::min<std::size_t>(10, digits.size()), '0');
            s += digits;
            s += " 00000 n \n";
        }
        s += "trailer\n<< /Size ";
        appendInt(s, static_cast<long long>(offsets_.size()) + 1);
        s += " /Root ";
        appendInt(s, root);
        s += " 0 R /Info ";
        appendInt(s, info);
        s += " 0 R >>\nstartxref\n";
        appendInt(s, xref);
        s += "\n%%EOF\n";
        write(s);
    }
    bool failed() const { return failed_; }

private:
    QFile& file_;
    qint64 position_ = 0;
    std::vector<qint64> offsets_;
    bool failed_ = false;
};

// A face as this document uses it.
struct DocumentFace {
    pdf::Face* face = nullptr;
    int number = 0; // the resource name /F<number>
    // One flag per glyph id of the face. A glyph drawn on any page marks it, and only marked
    // glyphs go into the subset, widths and ToUnicode map.
    std::vector<bool> used;
};

class Writer {
public:
    Writer(const PageModel& model, PdfFile& file) : model_(model), file_(file) {}

    // False when a font of the model cannot be written here.
    bool prepareFonts() {
        // Fonts differing only in size or underline share one shaper, since the embedded face is
        // the same.
        std::map<std::tuple<QString, bool, bool>, std::size_t> byStyle;
        for (const PageFont& f : model_.fonts) {
            const auto key = std::make_tuple(f.family, f.bold, f.italic);
            auto it = byStyle.find(key);
            if (it == byStyle.end()) {
                shapers_.push_back(std::make_unique<pdf::FontShaper>(f.family, f.bold, f.italic));
                if (!shapers_.back()->face()) {
                    // One model font without a face makes the whole document go through the
                    // painter path instead.
                    return false;
                }
                it = byStyle.emplace(key, shapers_.size() - 1).first;
            }
            shaperOf_.push_back(it->second);
        }
        // Texts without a font of their own take the report's default.
        fallback_ = std::make_unique<pdf::FontShaper>(QStringLiteral("Times New Roman"), false, false);
        return fallback_->face() != nullptr;
    }

    void write() {
        // Catalogue, page tree, info and resources take numbers 1 to 4 here but are written last:
        // every page points at the tree and resources, while the faces they list are known only
        // after all pages are drawn.
        const int catalog = file_.reserve();
        const int pages = file_.reserve();
        const int info = file_.reserve();
        const int resources = file_.reserve();
        std::vector<int> kids;
        // A4 in points, 72 to the inch, whatever paperSize the model holds.
        const QSizeF paper = model_.landscape ? QSizeF(842, 595) : QSizeF(595, 842);
        std::string mediaBox = " /MediaBox [0 0 ";
        appendNumber(mediaBox, paper.width());
        mediaBox += ' ';
        appendNumber(mediaBox, paper.height());
        mediaBox += ']';
        // A model without pages gives one empty page, as Qt's writer does.
        const int count = std::max(1, static_cast<int>(model_.pages.size()));
        for (int p = 0; p < count; ++p) {
            content_.clear();
            const Page empty;
            paintPage(model_.pages.empty() ? empty : model_.pages.view(static_cast<std::size_t>(p), scratch_),
                      paper.height());
            const int contents = file_.reserve();
            // Each page's content stream is compressed and written at once, so content_ holds one
            // page at a time.
            file_.stream(contents, std::string(), content_.data(), static_cast<qint64>(content_.size()));
            const int page = file_.reserve();
            std::string dict = "<< /Type /Page /Parent ";
            appendInt(dict, pages);
            dict += " 0 R";
            dict += mediaBox;
            dict += " /Resources ";
            appendInt(dict, resources);
            dict += " 0 R /Contents ";
            appendInt(dict, contents);
            dict += " 0 R >>";
            file_.object(page, dict);
            kids.push_back(page);
        }

        // One resources dictionary serves every page and names each face used anywhere as
        // /F<number>.
        std::string fonts = "<< /ProcSet [/PDF /Text] /Font <<";
        for (DocumentFace& f : faces_) {
            const int font = writeFont(f);
            fonts += " /F";
            appendInt(fonts, f.number);
            fonts += ' ';
            appendInt(fonts, font);
            fonts += " 0 R";
        }
        fonts += " >> >>";
        file_.object(resources, fonts);

        std::string tree = "<< /Type /Pages /Kids [";
        for (const int kid : kids) {
            appendInt(tree, kid);
            tree += " 0 R ";
        }
        tree += "] /Count ";
        appendInt(tree, static_cast<long long>(kids.size()));
        tree += " >>";
        file_.object(pages, tree);
        std::string root = "<< /Type /Catalog /Pages ";
        appendInt(root, pages);
        root += " 0 R >>";
        file_.object(catalog, root);
        std::string about = "<< /Title ";
        about += utf16Hex(model_.title);
        // The creation date is UTC, hence the trailing Z.
        about += " /Creator (Kontava) /Producer (Kontava) /CreationDate (D:";
        about += QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toStdString();
        about += "Z) >>";
        file_.object(info, about);
        file_.finish(catalog, info);
    }

private:
    struct Underline {
        double x1, x2, y, thickness;
    };

    // Faces are numbered from 1 in order of first use. Its used flags start all false, one per
    // glyph of the face.
    DocumentFace& documentFace(pdf::Face* face) {
        for (DocumentFace& f : faces_) {
            if (f.face == face) {
                return f;
            }
        }
        faces_.push_back(
            DocumentFace{face, static_cast<int>(faces_.size()) + 1,
                         std::vector<bool>(static_cast<std::size_t>(face->glyphCount()), false)});
        return faces_.back();
    }

    // beginText and endText keep BT and ET paired. Callers end the text object before any clip,
    // path or marked-content operator.
    void beginText() {
        if (!inText_) {
            content_ += "BT\n";
            inText_ = true;
        }
    }
    void endText() {
        if (inText_) {
            content_ += "ET\n";
            inText_ = false;
        }
    }

    void paintPage(const Page& page, double paperHeight) {
        // Millimetres from the top left corner; the scale written in full, as the error of four
        // decimals would grow down the page.
        content_ += "q 2.834645669 0 0 -2.834645669 0 ";
        appendNumber(content_, paperHeight);
        // Projecting square caps and bevel joins for the page's lines and boxes.
        content_ += " cm\n2 J 2 j\n";
        // Strokes at least one dot of the painter's 600 dpi wide.
        const auto pen = [this](double width) {
            // 25.4 / 600 ≈ 0.0423 mm, one dot at 600 dpi.
            const double w = std::max(25.4 / kLayoutDpi, width);
            if (w != lineWidth_) {
                appendNumber(content_, w);
                content_ += " w\n";
                lineWidth_ = w;
            }
        };
        // Each content stream starts from the default state, so the first pen and the first font
        // of a page are always written out.
        lineWidth_ = -1;
        for (const PageLine& l : page.lines) {
            pen(l.width);
            appendNumber(content_, l.from.x());
            content_ += ' ';
            appendNumber(content_, l.from.y());
            content_ += " m ";
            appendNumber(content_, l.to.x());
            content_ += ' ';
            appendNumber(content_, l.to.y());
            content_ += " l S\n";
        }
        for (const PageBox& b : page.boxes) {
            pen(b.width);
            appendNumber(content_, b.rect.x());
            content_ += ' ';
            appendNumber(content_, b.rect.y());
            content_ += ' ';
            appendNumber(content_, b.rect.width());
            content_ += ' ';
            appendNumber(content_, b.rect.height());
            content_ += " re S\n";
        }
        currentFont_ = -1;
        underlines_.clear();
        for (const PageText& t : page.texts) {
            drawText(t);
        }
        endText();
        for (const Underline& u : underlines_) {
            // Underlines come after all texts, outside the text object, with butt caps so they end
            // exactly at the text's ends.
            content_ += "q 0 J ";
            appendNumber(content_, u.thickness);
            content_ += " w ";
            appendNumber(content_, u.x1);
            content_ += ' ';
            appendNumber(content_, u.y);
            content_ += " m ";
            appendNumber(content_, u.x2);
            content_ += ' ';
            appendNumber(content_, u.y);
            content_ += " l S Q\n";
        }
        content_ += "Q\n";
    }

    struct Placed {
        const pdf::LaidText* laid = nullptr;
        double sizeMm = 0;
        double advance = 0; // mm
        double height = 0;  // mm
        double ascent = 0;  // mm
    };

    // `whole`: the height of a laid-out line, else that of the painter's rectangle form.
    Placed place(pdf::FontShaper& shaper, double pointSize, const QString& text, bool whole) {
        // shaper.lay returns a reference that Placed keeps; drawText reads it before laying out
        // anything else.
        Placed p;
        p.laid = &shaper.lay(text);
        // Qt sizes a font in whole dots of the device: 10 points at 600 dpi are 83 dots.
        const double pixels =
            std::max(1.0, std::round(std::floor(pointSize * kLayoutDpi / 72.0 * 100 + 0.5) / 100));
        const double mmPerDot = 25.4 / kLayoutDpi;
        // Example: 10 pt gives 83 dots, so sizeMm = 83 × 25.4 / 600 ≈ 3.514 mm, and advance is the
        // laid advance in thousandths of an em times that.
        p.sizeMm = pixels * mmPerDot;
        p.advance = p.laid->advance * p.sizeMm / 1000.0;
        // Qt's line: ascent and descent to 1/64 dot, the height whole dots.
        const double dots = pixels / p.laid->unitsPerEm;
        const double ascent = std::round(p.laid->ascent * dots * 64) / 64;
        const double descent = std::round(p.laid->descent * dots * 64) / 64;
        // For example, ascent 76.5 and descent 19.25 dots make 95.75, which whole raises to 96
        // dots.
        p.height = (whole ? std::ceil(ascent + descent - 1e-9) : ascent + descent) * mmPerDot;
        p.ascent = ascent * mmPerDot;
        return p;
    }

    void drawText(const PageText& t) {
        const bool known = t.font >= 0 && static_cast<std::size_t>(t.font) < shaperOf_.size();
        pdf::FontShaper& shaper = known ? *shapers_[shaperOf_[static_cast<std::size_t>(t.font)]] : *fallback_;
        const PageFont font = known ? model_.fonts[static_cast<std::size_t>(t.font)] : PageFont{};
        const QRectF& r = t.rect;
        Placed p;
        // Of the length variants the first that fits its box, else the last, as the painter picks.
        const QStringList variants = t.text.contains(u'\x9c') ? t.text.split(u'\x9c') : QStringList{t.text};
        qsizetype drawn = 0;
        for (qsizetype i = 0; i < variants.size(); ++i) {
            // Only a text without variants gets the whole-dot line height; variants are measured
            // with the rectangle form's height.
            p = place(shaper, font.pointSize, variants[i], variants.size() == 1);
            drawn = i;
            // A variant is taken when it fits in both width and height; the last is taken
            // regardless.
            if (i + 1 == variants.size() || (p.advance <= r.width() && p.height <= r.height())) {
                break;
            }
        }
        if (p.advance > r.width() && r.width() > 0 && isFigure(t.text)) {
            // Smaller, as wide as the box, centred on its line: a figure is never cut.
            const double scale = r.width() / p.advance;
            p.sizeMm *= scale;
            p.advance = r.width();
            p.height *= scale;
            p.ascent *= scale;
        }
        const pdf::LaidText& laid = *p.laid;
        // Vertically centred. The baseline then sits one ascent below the line's top, in the
        // page's downward y.
        const double yoff = (r.height() - p.height) / 2;
        double x = 0;
        if (t.align == Align::Right) {
            x = r.width() - p.advance;
        } else if (t.align == Align::Center) {
            x = (r.width() - p.advance) / 2;
        }
        const double originX = r.x() + x;
        const double baseline = r.y() + yoff + p.ascent;
        // As the painter does: clipped to the object's box only when the text leaves it.
        const bool clip = !r.contains(QRectF(originX, r.y() + yoff, p.advance, p.height));
        if (clip) {
            endText();
            content_ += "q ";
            appendNumber(content_, r.x());
            content_ += ' ';
            appendNumber(content_, r.y());
            content_ += ' ';
            appendNumber(content_, r.width());
            content_ += ' ';
            appendNumber(content_, r.height());
            content_ += " re W n\n";
            currentFont_ = -1;
        }
        const double k = p.sizeMm / 1000.0;
        // Glyphs that do not read back as their text carry the text itself for search and copy.
        const bool replaced = !readsBack(laid, variants[drawn]);
        bool asText = false;
        if (replaced) {
            endText();
            QString text = variants[drawn];
            for (QChar& c : text) {
                // Drawn as blanks on the one line.
                if (c == u'\r' || c == u'\n' || c == u'\t') {
                    c = u' ';
                }
            }
            // A marked-content span whose ActualText replaces its glyphs for search and copy. It
            // opens outside a text object and closes after ET.
            content_ += "/Span << /ActualText ";
            content_ += utf16Hex(text);
            content_ += " >> BDC\n";
        }
        for (const pdf::GlyphSpan& span : laid.spans) {
            if (span.glyphs.empty()) {
                continue;
            }
            if (!span.face) {
                drawOutlines(span, originX, baseline, k);
                continue;
            }
            asText = true;
            DocumentFace& face = documentFace(span.face);
            beginText();
            selectFont(face, p.sizeMm);
            // The -1 turns glyphs upright again in the flipped page space. Each span gets its own
            // matrix at its first glyph.
            content_ += "1 0 0 -1 ";
            appendNumber(content_, originX + span.x.front() * k);
            content_ += ' ';
            appendNumber(content_, baseline + span.dy * k);
            content_ += " Tm [<";
            for (std::size_t i = 0; i < span.glyphs.size(); ++i) {
                const quint16 g = span.glyphs[i];
                if (i > 0) {
                    // Distance between where the previous glyph's width would end and where this
                    // glyph stands, in thousandths of an em. It is written as a TJ adjustment,
                    // which moves the next glyph left by that amount.
                    const double drift = span.x[i - 1] + span.face->width(span.glyphs[i - 1]) - span.x[i];
                    if (std::abs(drift) >= 0.0005) {
                        content_ += "> ";
                        appendNumber(content_, drift);
                        content_ += " <";
                    }
                }
                appendHex4(content_, g);
                // Bounds check before marking, as the glyph id comes from the shaper.
                if (g < face.used.size()) {
                    face.used[g] = true;
                }
            }
            content_ += ">] TJ\n";
        }
        if (replaced) {
            // Spans drawn as outlines only leave no text inside the marked span. Render mode 3
            // draws the blank invisibly, then mode 0 is restored.
            if (!asText) {
                // Readers take the replacement text in place of text drawn inside it: an unseen
                // blank of the text's own face where there are only shapes.
                DocumentFace& face = documentFace(shaper.face());
                const quint16 blank = shaper.face()->glyphOf(u' ');
                face.used[blank] = true;
                beginText();
                selectFont(face, p.sizeMm);
                content_ += "3 Tr 1 0 0 -1 ";
                appendNumber(content_, originX);
                content_ += ' ';
                appendNumber(content_, baseline);
                content_ += " Tm <";
                appendHex4(content_, blank);
                content_ += "> Tj 0 Tr\n";
            }
            endText();
            content_ += "EMC\n";
        }
        if (clip) {
            endText();
            content_ += "Q\n";
            currentFont_ = -1;
        }
        // The underline spans the drawn advance, after any figure scaling. Its thickness is at
        // least one 600 dpi dot.
        if (font.underline && !laid.spans.empty()) {
            const pdf::Face* face = shaper.face();
            const double perUnit = p.sizeMm / face->unitsPerEm();
            underlines_.push_back(
                Underline{originX, originX + p.advance, baseline + face->raw().underlinePosition() * perUnit,
                          std::max(25.4 / kLayoutDpi, face->raw().lineThickness() * perUnit)});
        }
    }

    void selectFont(const DocumentFace& face, double sizeMm) {
        // Tf is written only when the face or size changes from what the current state holds.
        if (currentFont_ != face.number || currentSize_ != sizeMm) {
            content_ += "/F";
            appendInt(content_, face.number);
            content_ += ' ';
            appendNumber(content_, sizeMm);
            content_ += " Tf\n";
            currentFont_ = face.number;
            currentSize_ = sizeMm;
        }
    }

    // Glyphs of a face that cannot be embedded, filled as shapes; their text is the replacement
    // text around them.
    void drawOutlines(const pdf::GlyphSpan& span, double originX, double baseline, double k) {
        endText();
        currentFont_ = -1;
        // The raw font's paths are in pixels of its own size; this ratio turns them into
        // millimetres at the text's size.
        const double scale = k * 1000.0 / std::max(1.0, span.raw.pixelSize());
        for (std::size_t i = 0; i < span.glyphs.size(); ++i) {
            const QPainterPath path = span.raw.pathForGlyph(span.glyphs[i]);
            const double gx = originX + span.x[i] * k;
            const double gy = baseline + span.dy * k;
            const auto point = [&](const QPointF& q) {
                appendNumber(content_, gx + q.x() * scale);
                content_ += ' ';
                appendNumber(content_, gy + q.y() * scale);
                content_ += ' ';
            };
            for (int e = 0; e < path.elementCount(); ++e) {
                const QPainterPath::Element el = path.elementAt(e);
                if (el.isMoveTo()) {
                    point(el);
                    content_ += "m\n";
                } else if (el.isLineTo()) {
                    point(el);
                    content_ += "l\n";
                } else if (el.isCurveTo() && e + 2 < path.elementCount()) {
                    point(el);
                    point(path.elementAt(e + 1));
                    point(path.elementAt(e + 2));
                    content_ += "c\n";
                    e += 2;
                }
            }
            // Winding fill maps to the nonzero rule f, otherwise to the even-odd rule f*.
            content_ += path.fillRule() == Qt::WindingFill ? "f\n" : "f*\n";
        }
    }

    int writeFont(DocumentFace& f) {
        pdf::Face& face = *f.face;
        // A subset tag of six capitals and a plus: face number 1 gives "KNTVAB+" followed by the
        // PostScript name.
        const std::string name = std::string("KNTV") + static_cast<char>('A' + (f.number / 26) % 26) +
                                 static_cast<char>('A' + f.number % 26) + '+' +
                                 pdfName(face.postScriptName());
        // PDF font metrics are in thousandths of an em, so values in font units are scaled by 1000
        // / unitsPerEm.
        const double toThousandths = 1000.0 / face.unitsPerEm();

        // Font programs are compressed at level 6 rather than the content streams' level 1.
        const QByteArray program = face.subset(f.used);
        const int file = file_.reserve();
        std::string fileDict = " /Length1 ";
        appendInt(fileDict, program.size());
        file_.stream(file, fileDict, program.constData(), program.size(), 6);

        const int descriptor = file_.reserve();
        std::string d = "<< /Type /FontDescriptor /FontName /" + name + " /Flags ";
        // Flag 4 marks the font symbolic and 64 italic.
        appendInt(d, 4 | (face.italic() ? 64 : 0));
        d += " /FontBBox [";
        for (int i = 0; i < 4; ++i) {
            appendNumber(d, face.boundingBox()[i] * toThousandths);
            d += i < 3 ? " " : "]";
        }
        d += " /ItalicAngle ";
        appendNumber(d, face.italicAngle());
        d += " /Ascent ";
        appendNumber(d, face.ascender() * toThousandths);
        d += " /Descent ";
        appendNumber(d, face.descender() * toThousandths);
        d += " /CapHeight ";
        appendNumber(d, face.capHeight() * toThousandths);
        d += " /StemV ";
        appendInt(d, face.bold() ? 120 : 80);
        d += " /FontFile2 ";
        appendInt(d, file);
        d += " 0 R >>";
        file_.object(descriptor, d);

        const int cid = file_.reserve();
        std::string c = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                        " /FontDescriptor ";
        appendInt(c, descriptor);
        c += " 0 R /CIDToGIDMap /Identity /W [";
        // Runs of consecutive used glyphs share one entry: used glyphs 3, 4 and 9 give "3 [w3 w4 ]
        // 9 [w9 ]".
        for (std::size_t g = 0; g < f.used.size();) {
            if (!f.used[g]) {
                ++g;
                continue;
            }
            appendInt(c, static_cast<long long>(g));
            c += " [";
            while (g < f.used.size() && f.used[g]) {
                appendNumber(c, face.width(static_cast<quint16>(g)));
                c += ' ';
                ++g;
            }
            c += "] ";
        }
        c += "] >>";
        file_.object(cid, c);

        const std::vector<char32_t>& characters = face.characters();
        std::string map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<unsigned, unsigned>> pairs;
        for (std::size_t g = 0; g < f.used.size(); ++g) {
            // Glyphs with no mapped character are left out, so readers get no text for them.
            if (f.used[g] && g < characters.size() && characters[g] != 0) {
                pairs.emplace_back(static_cast<unsigned>(g), characters[g]);
            }
        }
        // At most 100 mappings per beginbfchar block, so 250 pairs make blocks of 100, 100 and 50.
        for (std::size_t i = 0; i < pairs.size(); i += 100) {
            const std::size_t n = std::min<std::size_t>(100, pairs.size() - i);
            appendInt(map, static_cast<long long>(n));
            map += " beginbfchar\n";
            for (std::size_t j = i; j < i + n; ++j) {
                map += '<';
                appendHex4(map, pairs[j].first);
                map += "> <";
                // Beyond U+FFFF the text is UTF-16: a surrogate pair.
                std::vector<char32_t> text;
                readBack(pairs[j].second, text);
                for (const char32_t c : text) {
                    // Example: U+1F600 gives 0xF600 after subtracting 0x10000, so the high unit is
                    // D83D and the low DE00.
                    if (c > 0xffff) {
                        appendHex4(map, 0xd800 + ((c - 0x10000) >> 10));
                        appendHex4(map, 0xdc00 + ((c - 0x10000) & 0x3ff));
                    } else {
                        appendHex4(map, c);
                    }
                }
                map += ">\n";
            }
            map += "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const int toUnicode = file_.reserve();
        file_.stream(toUnicode, std::string(), map.data(), static_cast<qint64>(map.size()));

        const int type0 = file_.reserve();
        // With Identity-H encoding and the identity CID map, each four-digit code in the content
        // is the glyph id itself.
        std::string t =
            "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
        appendInt(t, cid);
        t += " 0 R] /ToUnicode ";
        appendInt(t, toUnicode);
        t += " 0 R >>";
        file_.object(type0, t);
        return type0;
    }

    const PageModel& model_;
    PdfFile& file_;
    std::vector<std::unique_ptr<pdf::FontShaper>> shapers_;
    // Index into shapers_ for each model font, so the model's font index picks its shaper in one
    // step.
    std::vector<std::size_t> shaperOf_; // by the model's font index
    std::unique_ptr<pdf::FontShaper> fallback_;
    std::vector<DocumentFace> faces_;
    Page scratch_;
    std::string content_;
    std::vector<Underline> underlines_;
    bool inText_ = false;
    int currentFont_ = -1;
    double currentSize_ = 0;
    double lineWidth_ = -1;
};

} // namespace

std::optional<QString> writePdfWithPainter(const PageModel& model, const QString& path) {
    // The painter path is also used directly. Here the device resolution equals the layout
    // resolution, so PagePainter's point scale is 600 / 25.4 × 25.4 / 600 = 1.
    keepPdfPageBuffers();
    constexpr int kDpi = 600;
    QPdfWriter writer(path);
    writer.setResolution(kDpi);
    writer.setCreator(QStringLiteral("Kontava"));
    writer.setTitle(model.title);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                     model.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer)) {
        return QStringLiteral("tiedostoa \"%1\" ei voi kirjoittaa").arg(path);
    }
    PagePainter pages(model, kDpi / 25.4, kDpi);
    const int count = static_cast<int>(model.pages.size());
    for (int p = 0; p < count; ++p) {
        // The writer starts on its first page, so a new page is opened only before the second and
        // later ones.
        if (p > 0 && !writer.newPage()) {
            painter.end();
            return QStringLiteral("tiedoston \"%1\" kirjoittaminen keskeytyi").arg(path);
        }
        pages.paint(painter, p);
    }
    if (!painter.end()) {
        return QStringLiteral("tiedoston \"%1\" kirjoittaminen epäonnistui").arg(path);
    }
    return std::nullopt;
}

std::optional<QString> writePdf(const PageModel& model, const QString& path) {
    // Faces and glyph shaping need a GUI application; without one a Finnish reason is returned.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return QStringLiteral("PDF-tiedoston kirjoittaminen vaatii graafisen ympäristön");
    }
    keepPdfPageBuffers();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("tiedostoa \"%1\" ei voi kirjoittaa: %2").arg(path, file.errorString());
    }
    {
        // The font lock is held for the whole write, since the shapers and faces are used
        // throughout.
        std::lock_guard<std::mutex> lock(pdf::fontLock());
        PdfFile pdfFile(file);
        Writer writer(model, pdfFile);
        if (writer.prepareFonts()) {
            // The header line and a comment line of high bytes open the file before any object, so
            // the first offset is counted after them.
            pdfFile.write(std::string("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"));
            writer.write();
            file.close();
            if (pdfFile.failed() || file.error() != QFileDevice::NoError) {
                return QStringLiteral("tiedoston \"%1\" kirjoittaminen epäonnistui").arg(path);
            }
            return std::nullopt;
        }
    }
    // The file opened for this path is closed before the painter path writes the same path anew.
    file.close();
    // Fonts that are not TrueType, or whose style Qt makes up, go through Qt's own PDF engine.
    return writePdfWithPainter(model, path);
}

} // namespace kontava::report
