#include "platform/report/PdfWriter.h"

#include <QHash>
#include <QSet>
#include <QIODevice>
#include <QGlyphRun>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <string_view>
#include <map>
#include <vector>

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <libdeflate.h>

namespace tervian::report {

namespace {

// Characters the writer places straight from the font's own character map: Latin letters
// with their accents as single characters, digits, punctuation, the general punctuation
// (the ellipsis of a cut value) and the currency signs, one glyph each. A value with any
// other character (Devanagari, Tamil and the other Indian scripts) is shaped.
constexpr int LatinEnd = 0x250;
constexpr int SignsStart = 0x2000, SignsEnd = 0x20D0;
constexpr int DirectSlots = LatinEnd + (SignsEnd - SignsStart);

// The character's slot in a face's tables, or -1 when it is not written directly.
int slotOf(char16_t c) {
    if (c < 0x20)
        return -1;
    if (c < LatinEnd)
        return c;
    if (c >= SignsStart && c < SignsEnd)
        return LatinEnd + (c - SignsStart);
    return -1;
}

// The number as the page writes it, in a buffer (at least 32 characters); its end.
char* writeNumber(char* buffer, double value) {
    // In thousandths, as whole numbers: a page holds thousands of numbers.
    if (std::abs(value) < 1e12) {
        long long thousandths = std::llround(value * 1000);
        char* at = buffer;
        if (thousandths == 0) {
            *at++ = '0';
            return at;
        }
        if (thousandths < 0) {
            *at++ = '-';
            thousandths = -thousandths;
        }
        at = std::to_chars(at, buffer + 32, thousandths / 1000).ptr;
        if (const int fraction = int(thousandths % 1000); fraction != 0) {
            const int digits[] = {fraction / 100, fraction / 10 % 10, fraction % 10};
            *at++ = '.';
            *at++ = char('0' + digits[0]);
            if (digits[1] != 0 || digits[2] != 0)
                *at++ = char('0' + digits[1]);
            if (digits[2] != 0)
                *at++ = char('0' + digits[2]);
        }
        return at;
    }
    const double rounded = std::abs(value) < 0.0005 ? 0.0 : value;
    auto [end, error] = std::to_chars(buffer, buffer + 32, rounded, std::chars_format::fixed, 3);
    if (error != std::errc())
        end = buffer + std::snprintf(buffer, 32, "%.3f", rounded);
    // Trailing zeros of the fraction say nothing.
    char* last = end;
    if (std::find(buffer, end, '.') != end) {
        while (last > buffer && last[-1] == '0')
            --last;
        if (last > buffer && last[-1] == '.')
            --last;
    }
    return last;
}

// Bytes as a page's content is written: appended in place, its room kept from page to page.
// (QByteArray appends through its general insert, and a list of names appends millions of
// pieces.)
class Bytes {
public:
    void append(const char* piece, size_t length) {
        if (length == 0)
            return;
        if (size_ + length > room_.size())
            room_.resize(std::max(room_.size() * 2, size_ + length + 256));
        std::memcpy(room_.data() + size_, piece, length);
        size_ += length;
    }
    template <size_t N>
    Bytes& operator+=(const char (&literal)[N]) {
        append(literal, N - 1);
        return *this;
    }
    Bytes& operator+=(const QByteArray& piece) {
        append(piece.constData(), size_t(piece.size()));
        return *this;
    }
    Bytes& operator+=(const Bytes& piece) {
        append(piece.data(), piece.size());
        return *this;
    }
    Bytes& operator+=(char c) {
        append(&c, 1);
        return *this;
    }
    void chop(size_t n) { size_ -= std::min(n, size_); }
    void clear() { size_ = 0; }
    bool isEmpty() const { return size_ == 0; }
    size_t size() const { return size_; }
    const char* data() const { return room_.data(); }

private:
    std::vector<char> room_;
    size_t size_ = 0;
};

template <typename Out>
void appendNumber(Out& out, double value) {
    char buffer[32];
    out.append(buffer, writeNumber(buffer, value) - buffer);
}

// The text with each control character (a line break, a tab) as a space: no font draws
// them, and a glyph for one would be the box of a missing character.
QString printable(const QString& text) {
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }))
        return text;
    QString out = text;
    for (QChar& c : out)
        if (c.unicode() < 0x20)
            c = QLatin1Char(' ');
    return out;
}

// The four hexadecimal digits of a 16-bit value, at `at`; their end.
char* writeHex4(char* at, quint32 value) {
    static const char digits[] = "0123456789ABCDEF";
    for (const int shift : {12, 8, 4, 0})
        *at++ = digits[(value >> shift) & 15];
    return at;
}

template <typename Out>
void appendHex4(Out& out, quint32 value) {
    char b[4];
    out.append(b, writeHex4(b, value) - b);
}

// A zlib stream, as the PDF's FlateDecode reads it. libdeflate compresses a page of a long
// list at two thirds of zlib's work at its fastest, and a tenth smaller. A long list has a
// stream a page: each level's compressor is made once a thread, not once a stream.
QByteArray deflated(const char* data, size_t size, int level) {
    struct Compressors {
        std::array<libdeflate_compressor*, 13> made{};  // by level, 0 to 12
        ~Compressors() {
            for (libdeflate_compressor* c : made)
                if (c)
                    libdeflate_free_compressor(c);
        }
    };
    thread_local Compressors compressors;
    const int at = std::clamp(level, 0, 12);
    libdeflate_compressor*& made = compressors.made[size_t(at)];
    if (!made)
        made = libdeflate_alloc_compressor(at);
    if (!made)
        throw std::bad_alloc();
    libdeflate_compressor* compressor = made;
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(compressor, size)), Qt::Uninitialized);
    const size_t written = libdeflate_zlib_compress(compressor, data, size, out.data(), size_t(out.size()));
    out.truncate(qsizetype(written));
    return out;
}
QByteArray deflated(const QByteArray& data, int level) { return deflated(data.constData(), size_t(data.size()), level); }

QByteArray pdfName(const QString& text) {
    QByteArray name;
    for (const QChar c : text)
        if (c.unicode() < 128 && c.isLetterOrNumber())
            name.append(char(c.unicode()));
    return name.isEmpty() ? QByteArray("Font") : name;
}

// A text string of the document's information, in UTF-16 with its byte-order mark (written
// in one piece: a list of names in an Indian script gives one for nearly every name).
QByteArray pdfText(const QString& text) {
    QByteArray out(6 + 4 * text.size(), Qt::Uninitialized);
    char* at = std::copy_n("<FEFF", 5, out.data());
    for (const QChar c : text)
        at = writeHex4(at, c.unicode());
    *at = '>';
    return out;
}

quint32 tableChecksum(const QByteArray& table) {
    quint32 sum = 0;
    const int words = int((table.size() + 3) / 4);
    for (int i = 0; i < words; ++i) {
        quint32 word = 0;
        for (int b = 0; b < 4; ++b) {
            const int at = i * 4 + b;
            word = (word << 8) | (at < table.size() ? quint8(table[at]) : 0);
        }
        sum += word;
    }
    return sum;
}

// The font file again from its tables (Qt found the file; the tables are what a subset
// is made from): TrueType outlines or, for an OpenType font with CFF outlines, its CFF
// program. Empty when a table the program needs is missing.
QByteArray fontFile(const QRawFont& raw, bool cff) {
    static const char* const trueType[] = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                           "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};
    static const char* const compact[] = {"CFF ", "OS/2", "cmap", "head", "hhea", "hmtx", "maxp", "name", "post"};
    std::vector<std::pair<QByteArray, QByteArray>> tables;
    const auto add = [&](const char* tag) {
        const QByteArray table = raw.fontTable(tag);
        if (!table.isEmpty())
            tables.emplace_back(QByteArray(tag), table);
    };
    if (cff)
        for (const char* tag : compact)
            add(tag);
    else
        for (const char* tag : trueType)
            add(tag);
    const auto has = [&](const char* tag) {
        return std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.first == tag; });
    };
    if (!has("head") || !has("hmtx") || !has("maxp") || !has("hhea")
        || (cff ? !has("CFF ") : !has("glyf") || !has("loca")))
        return {};
    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file(12 + 16 * count, '\0');
    auto put32 = [&](int at, quint32 v) { qToBigEndian(v, file.data() + at); };
    auto put16 = [&](int at, quint16 v) { qToBigEndian(v, file.data() + at); };
    put32(0, cff ? 0x4F54544F : 0x00010000);  // "OTTO" for CFF outlines
    put16(4, count);
    put16(6, quint16(power * 16));
    put16(8, log2);
    put16(10, quint16(count * 16 - power * 16));
    for (quint16 i = 0; i < count; ++i) {
        const QByteArray& table = tables[i].second;
        const int record = 12 + 16 * i;
        std::copy_n(tables[i].first.constData(), 4, file.data() + record);
        put32(record + 4, tableChecksum(table));
        put32(record + 8, quint32(file.size()));
        put32(record + 12, quint32(table.size()));
        file += table;
        while (file.size() % 4)
            file += '\0';
    }
    return file;
}

// The embedded program of a font with only the glyphs written (and the glyphs they are
// built from), each at its own number, so the pages' glyph numbers stay as they are:
// the TrueType file, or the bare CFF program of a font with CFF outlines. Empty when the
// subset cannot be made.
QByteArray subsetProgram(const QByteArray& file, const std::map<quint16, float>& used, bool cff) {
    hb_blob_t* blob = hb_blob_create(file.constData(), unsigned(file.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    QByteArray program;
    if (input) {
        hb_set_t* glyphs = hb_subset_input_glyph_set(input);
        hb_set_add(glyphs, 0);
        for (const auto& entry : used)
            hb_set_add(glyphs, entry.first);
        hb_set_clear(hb_subset_input_unicode_set(input));
        hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
        if (hb_face_t* subset = hb_subset_or_fail(face, input)) {
            hb_blob_t* out = cff ? hb_face_reference_table(subset, HB_TAG('C', 'F', 'F', ' '))
                                 : hb_face_reference_blob(subset);
            unsigned length = 0;
            const char* data = hb_blob_get_data(out, &length);
            program = QByteArray(data, qsizetype(length));
            hb_blob_destroy(out);
            hb_face_destroy(subset);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    return program;
}

// The six capitals that name a subset, made from the glyphs it holds.
QByteArray subsetTag(const std::map<quint16, float>& used, const QByteArray& name) {
    quint32 hash = 2166136261u;
    const auto mix = [&](quint32 v) { hash = (hash ^ v) * 16777619u; };
    for (const char c : name)
        mix(quint8(c));
    for (const auto& entry : used)
        mix(entry.first);
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i) {
        tag[i] = char('A' + hash % 26);
        hash /= 26;
        if (hash == 0)
            hash = 2166136261u + quint32(i);
    }
    return tag;
}

}  // namespace

namespace {

// True when the font's outlines can be embedded: TrueType, or an OpenType font's CFF.
bool hasOutlineTables(const QRawFont& raw) {
    return raw.isValid() && (!raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty());
}

// The font as an OpenType or TrueType file where Qt took another file of the same face:
// a machine may carry a family twice (Nimbus Sans, which stands for Arial, as Type 1 and
// as OpenType with CFF outlines), and Qt may pick the Type 1 file, which has no tables to
// embed. Fontconfig names the files of the face; an invalid font when none is usable.
QRawFont outlineFileOf(const QRawFont& raw) {
    QRawFont found;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray family = raw.familyName().toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.constData()));
    FcObjectSet* wanted = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, FC_FONTFORMAT, nullptr);
    FcFontSet* list = FcFontList(nullptr, pattern, wanted);
    const QString style = raw.styleName();
    for (int i = 0; list && i < list->nfont && !found.isValid(); ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        FcChar8* ownStyle = nullptr;
        int index = 0;
        if (FcPatternGetString(list->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(list->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch
            || FcPatternGetString(list->fonts[i], FC_STYLE, 0, &ownStyle) != FcResultMatch)
            continue;
        FcPatternGetInteger(list->fonts[i], FC_INDEX, 0, &index);
        const QByteArray kind = reinterpret_cast<const char*>(format);
        if (index != 0 || (kind != "CFF" && kind != "TrueType")
            || QString::fromUtf8(reinterpret_cast<const char*>(ownStyle)).compare(style, Qt::CaseInsensitive) != 0)
            continue;
        QRawFont candidate(QString::fromUtf8(reinterpret_cast<const char*>(file)), raw.pixelSize());
        if (hasOutlineTables(candidate) && candidate.familyName() == raw.familyName())
            found = candidate;
    }
    if (list)
        FcFontSetDestroy(list);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

namespace {

// The font HarfBuzz shapes with: its file as Qt found it, without the layout tables where
// Qt draws the face from a file that has none (a Type 1 file of the family): Qt then
// neither kerns it nor joins its letters into ligatures.
struct ShapingFont {
    QRawFont raw;
    bool withoutLayout = false;
};

// A table of the font for HarfBuzz, read through Qt (which found the file).
hb_blob_t* fontTableOf(hb_face_t*, hb_tag_t tag, void* font) {
    const ShapingFont& shaping = *static_cast<ShapingFont*>(font);
    if (shaping.withoutLayout
        && (tag == HB_TAG('G', 'S', 'U', 'B') || tag == HB_TAG('G', 'P', 'O', 'S') || tag == HB_TAG('G', 'D', 'E', 'F')
            || tag == HB_TAG('k', 'e', 'r', 'n')))
        return nullptr;
    const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
    const QByteArray table = shaping.raw.fontTable(name);
    if (table.isEmpty())
        return nullptr;
    return hb_blob_create(table.constData(), unsigned(table.size()), HB_MEMORY_MODE_DUPLICATE, nullptr, nullptr);
}

// Characters that take the script of the letters around them.
bool sharedScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// Characters drawn with the one before them, in its face: marks, the joiners and the
// variation selectors.
bool followsItsBase(char32_t c) {
    if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F))
        return true;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

// The scripts HarfBuzz shapes syllable by syllable (its Indic shaper): each orthographic
// syllable is reordered and substituted on its own, so a word of them can be shaped one
// syllable at a time where the font says the syllables do not act on each other.
bool syllabicScript(hb_script_t script) {
    switch (script) {
    case HB_SCRIPT_DEVANAGARI:
    case HB_SCRIPT_BENGALI:
    case HB_SCRIPT_GURMUKHI:
    case HB_SCRIPT_GUJARATI:
    case HB_SCRIPT_ORIYA:
    case HB_SCRIPT_TAMIL:
    case HB_SCRIPT_TELUGU:
    case HB_SCRIPT_KANNADA:
    case HB_SCRIPT_MALAYALAM:
        return true;
    default:
        return false;
    }
}

// True where a new syllable of those scripts starts before position i: a letter (a
// consonant or a vowel of its own) that neither a virama nor a joiner binds to the one
// before. Marks, signs, digits and punctuation stay with what comes before them.
bool syllableStartsAt(QStringView text, qsizetype i) {
    if (i <= 0 || i >= text.size() || text[i].category() != QChar::Letter_Other)
        return false;
    const QChar before = text[i - 1];
    return before.unicode() != 0x200C && before.unicode() != 0x200D && before.combiningClass() != 9;
}

}  // namespace

// A value shaped: its glyphs in runs of one face each, placed in ems of the font's size
// from the value's start on its baseline.
struct PdfWriter::Shaped {
    struct Run {
        int face;
        std::vector<quint16> glyphs;
        std::vector<QPointF> at;  // x along the baseline, y upwards
        bool blank = false;       // a space between words
        // Each glyph's text map among the face's (see Face::text): a glyph that stands for
        // other characters in another value is written in a font of its own map. Outline:
        // a glyph drawn as its outline, standing for no text (see shapeRun).
        std::vector<quint16> map;
        static constexpr quint16 Outline = 0xFFFF;
    };
    std::vector<Run> runs;
    double advance = 0;  // ems
    // The value's characters when its glyphs do not stand one for one for them (a
    // conjunct, a vowel sign drawn before its consonant): the text readers take instead.
    QString actualText;
    // What the page says for it after its start (fonts, glyphs, their moves), at a size:
    // the same wherever the value stands, so a list of names writes each once.
    mutable Bytes written;
    mutable QByteArray span;
    mutable Bytes outlines;  // the glyphs drawn as outlines, from the value's start
    bool once = false;            // kept only until the next value: written straight to the page
    mutable double writtenSize = -1;
    mutable int writtenStyle = -1;
};

// A face embedded once, whatever sizes the pages use it in.
struct PdfWriter::Face {
    QRawFont raw;         // at its design size: advances in font units
    QFont font;           // the font it was first asked for in: where Qt looks for other scripts
    double units = 1000;  // units per em
    QByteArray name;
    bool cff = false;  // CFF outlines (embedded as a CFF program) rather than TrueType
    std::array<quint16, DirectSlots> glyph{};  // 0: not looked up yet, 0xFFFF: missing
    std::array<float, DirectSlots> advance{};
    std::map<quint16, float> widths;   // every glyph written, with its advance in font units
    // The same advances by glyph number (negative: not written yet), for the places a
    // page's glyphs are worked out from: a list writes millions of them.
    std::vector<float> advanceOf;
    float widthOf(quint16 glyph) const { return advanceOf[glyph]; }
    // Notes a glyph written with its advance (kept as first noted); true when it is new.
    template <typename Advance>
    bool written(quint16 glyph, const Advance& advance) {
        if (glyph >= advanceOf.size())
            advanceOf.resize(size_t(glyph) + 1, -1.0f);
        if (advanceOf[glyph] >= 0)
            return false;
        advanceOf[glyph] = float(advance());
        widths.emplace(glyph, advanceOf[glyph]);
        return true;
    }
    // glyph -> the characters it stands for, for the text maps: the first map is the
    // face's own font's; a glyph written for other characters elsewhere (the consonant
    // of a conjunct's cluster, a vowel sign drawn before the consonants of several
    // syllables) takes its place in the next map that has it free or holds the same, each
    // map a font of its own over the one embedded program. A cluster's characters go with
    // its first glyph; its other glyphs stand for nothing.
    std::vector<std::map<quint16, QString>> text{1};
    bool upright = true;  // no italic or oblique of its own: slanted where one is asked for
    bool withoutLayout = false;  // Qt draws it from a file without layout tables (see ShapingFont)
    bool light = true;    // lighter than bold: emboldened where bold is asked for
    std::shared_ptr<hb_font_t> shaper;  // made when a value first needs shaping
    QHash<int, int> fallback;          // script -> the face Qt writes it in, where this one lacks it
    QHash<quint64, int> charFallback;  // character and its script -> the face that has its glyph
    QHash<int, QString> letterOf;      // script -> a letter of it, for asking Qt in the script's context
    QHash<QString, Shaped> shaped;     // values shaped in this face: reports repeat their names
    QSet<size_t> seen;                 // the values shaped once, by their hash
    QHash<QString, Shaped> words;      // the words of those values that came twice, and the space
    QSet<size_t> wordsSeen;            // the words shaped once, by their hash
    QHash<quint16, QByteArray> outlines;  // glyph -> its outline as a path, in font units
    QHash<quint32, int> forms;            // glyph (and 0x10000 emboldened) -> its outline's form
    // A syllable shaped on its own, kept: a list's names are made of far fewer syllables
    // than words. Its clusters count from its start. HarfBuzz marks a cluster unsafe to put
    // beside other text where a kerning pair, a context or a ligature would reach over its
    // edge: `after` where its last cluster is clear of the mark, `before` its first.
    struct Syllable {
        std::vector<hb_glyph_info_t> info;
        std::vector<hb_glyph_position_t> position;
        bool before = false, after = false;
    };
    QHash<QString, Syllable> syllables;  // by the syllable and its script
    QHash<quint64, Syllable> shortSyllables;  // the same by packedSyllable
    std::vector<hb_script_t> syllableScripts;  // the scripts of those, by their number there
    // The syllable and its script as one number: the script's number among the face's (up
    // to 15), the length, and each character's place from U+0900 in 11 bits; 0 for a
    // syllable that does not fit so.
    quint64 packedSyllable(QStringView piece, hb_script_t script) {
        if (piece.isEmpty() || piece.size() > 5)
            return 0;
        auto known = std::find(syllableScripts.begin(), syllableScripts.end(), script);
        if (known == syllableScripts.end()) {
            if (syllableScripts.size() >= 15)
                return 0;
            known = syllableScripts.insert(syllableScripts.end(), script);
        }
        quint64 packed = quint64(known - syllableScripts.begin() + 1) << 3 | quint64(piece.size());
        for (const QChar c : piece) {
            const quint32 place = quint32(c.unicode()) - 0x0900;
            if (place >= 0x800)
                return 0;
            packed = packed << 11 | place;
        }
        return packed;
    }
    int bySyllables = -1;                // 1: the face's layout allows it (see syllablesJoin)
    int syllablesApart = -1;             // 1: no lookup of the face reaches from one syllable into the next (see apart)

    // The glyph's outline as the page's path operators, in font units from its origin.
    const QByteArray& outline(quint16 glyph) {
        auto found = outlines.constFind(glyph);
        if (found != outlines.cend())
            return *found;
        const QPainterPath path = raw.pathForGlyph(glyph);
        QByteArray ops;
        const auto point = [&](const QPointF& p) {
            appendNumber(ops, p.x());
            ops += ' ';
            appendNumber(ops, -p.y());  // Qt's y runs down
            ops += ' ';
        };
        for (int e = 0; e < path.elementCount(); ++e) {
            const QPainterPath::Element element = path.elementAt(e);
            if (element.isMoveTo()) {
                if (e > 0)
                    ops += "h ";
                point(element);
                ops += "m ";
            } else if (element.isLineTo()) {
                point(element);
                ops += "l ";
            } else if (element.isCurveTo() && e + 2 < path.elementCount()) {
                point(element);
                point(path.elementAt(e + 1));
                point(path.elementAt(e + 2));
                ops += "c ";
                e += 2;
            }
        }
        if (!ops.isEmpty())
            ops += "h";
        return *outlines.insert(glyph, ops);
    }

    // The character's slot with its glyph looked up, or -1 when the character is not
    // placed straight from the character map.
    int slot(char16_t c) {
        const int s = slotOf(c);
        if (s < 0)
            return -1;
        if (glyph[size_t(s)] == 0) {
            const quint32 found = raw.glyphIndexesForString(QString(QChar(c))).value(0);
            glyph[size_t(s)] = found == 0 || found >= 0xFFFF ? 0xFFFF : quint16(found);
            if (found != 0 && found < 0xFFFF)
                advance[size_t(s)] = float(
                    raw.advancesForGlyphIndexes(QList<quint32>{found}, QRawFont::UseDesignMetrics).value(0).x());
        }
        return glyph[size_t(s)] == 0xFFFF ? -1 : s;
    }

    // True when every character of the value has its own glyph here, one for one, that no
    // other character already took in the text map, and no two of them make a ligature.
    std::array<qint8, DirectSlots> own{};  // per slot: 1 its glyph stands for it in the first map, -1 for other text
    bool direct(const QString& value) {
        int before = -1;
        for (const QChar c : value) {
            const int s = slot(c.unicode());
            if (s < 0)
                return false;
            qint8& mine = own[size_t(s)];
            if (mine <= 0) {  // asked of the map until its glyph stands for it there
                const auto mapped = text[0].find(glyph[size_t(s)]);
                mine = mapped == text[0].end() ? 0 : mapped->second.size() == 1 && mapped->second[0] == c ? 1 : -1;
            }
            if (mine < 0)
                return false;
            if (before >= 0 && kerning(before, s) == PairShaped)
                return false;
            before = s;
        }
        return true;
    }

    // The move between two characters placed straight from the map, in font units, as the
    // shaper kerns them (Qt draws a value kerned: "To" closer than "T" and "o" apart);
    // PairShaped where the two are drawn otherwise than as their own glyphs.
    static constexpr qint16 PairUnknown = std::numeric_limits<qint16>::min(), PairShaped = PairUnknown + 1;
    std::vector<qint16> pairs;  // first slot * DirectSlots + second slot
    qint16 kerning(int first, int second) {
        if (pairs.empty())
            pairs.assign(size_t(DirectSlots) * DirectSlots, PairUnknown);
        qint16& known = pairs[size_t(first) * DirectSlots + size_t(second)];
        if (known == PairUnknown)
            known = measuredPair(first, second);
        return known;
    }
    qint16 measuredPair(int first, int second) {
        const auto character = [](int s) { return char16_t(s < LatinEnd ? s : SignsStart + (s - LatinEnd)); };
        const char16_t both[2] = {character(first), character(second)};
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(both), 2, 0, 2);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(hb(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer, &count);
        qint16 move = PairShaped;
        if (count == 2 && info[0].codepoint == glyph[size_t(first)] && info[1].codepoint == glyph[size_t(second)]
            && position[0].x_offset == 0 && position[0].y_offset == 0 && position[1].x_offset == 0
            && position[1].y_offset == 0) {
            const double kern = position[0].x_advance - hb_font_get_glyph_h_advance(hb(), info[0].codepoint);
            if (std::abs(kern) < 10000)
                move = qint16(std::lround(kern));
        }
        hb_buffer_destroy(buffer);
        return move;
    }

    // The text map that holds the glyph for the characters, taking it into the first map
    // where it is free.
    // (The characters are copied only where they are new to a map: a list asks millions
    // of times for a few hundred glyphs.)
    quint16 mapOf(quint16 glyph, QStringView characters) {
        static const std::vector<const QString*> none;
        const std::vector<const QString*>& held = glyph < mapped.size() ? mapped[glyph] : none;  // (left once one is taken)
        for (size_t i = 0; i < text.size(); ++i) {
            const QString* in = i < held.size() ? held[i] : nullptr;
            if (!in)
                return take(glyph, i, characters);
            if (in->size() == characters.size() && std::equal(characters.begin(), characters.end(), in->cbegin()))
                return quint16(i);
        }
        if (text.size() >= 0xFFFF)
            return 0;
        text.emplace_back();
        return take(glyph, text.size() - 1, characters);
    }
    // The glyph's characters in a text map where it is free there.
    quint16 take(quint16 glyph, size_t map, QStringView characters) {
        noteMapped(glyph, map, &text[map].emplace(glyph, characters.toString()).first->second);
        return quint16(map);
    }
    // glyph -> map -> its characters there (null: free in that map), the text maps by
    // glyph: a list asks them millions of times.
    std::vector<std::vector<const QString*>> mapped;
    void noteMapped(quint16 glyph, size_t map, const QString* characters) {
        if (glyph >= mapped.size())
            mapped.resize(size_t(glyph) + 1);
        if (map >= mapped[glyph].size())
            mapped[glyph].resize(map + 1, nullptr);
        mapped[glyph][map] = characters;
    }

    hb_font_t* hb() {
        if (!shaper) {
            hb_face_t* face = hb_face_create_for_tables(fontTableOf, new ShapingFont{raw, withoutLayout},
                                                        [](void* font) { delete static_cast<ShapingFont*>(font); });
            hb_face_set_upem(face, unsigned(units));
            shaper.reset(hb_font_create(face), hb_font_destroy);
            hb_face_destroy(face);
        }
        return shaper.get();
    }

    // True when the face has a glyph of its own for the character.
    bool hasGlyph(char32_t c) {
        hb_codepoint_t found = 0;
        return nominal(c, &found) && found != 0;
    }
    // The character's glyph in the face's map, as HarfBuzz finds it; false where it has
    // none. Kept for the characters below U+1000 (the Indian scripts' blocks among them),
    // each asked for several times over every letter of a list.
    std::vector<quint32> nominals;  // character -> its glyph + 1 (0: none; ~0: not asked yet)
    bool nominal(char32_t c, hb_codepoint_t* glyph) {
        if (c >= 0x1000)
            return hb_font_get_nominal_glyph(hb(), c, glyph);
        if (nominals.empty())
            nominals.assign(0x1000, ~0u);
        quint32& known = nominals[c];
        if (known == ~0u) {
            hb_codepoint_t found = 0;
            known = hb_font_get_nominal_glyph(hb(), c, &found) ? quint32(found) + 1 : 0;
        }
        *glyph = known != 0 ? known - 1 : 0;
        return known != 0;
    }

    // True when the face has every letter of the run, or with `any` one of them (the
    // characters shared by the scripts, digits and punctuation, are left to the
    // characters' own choice).
    bool hasLetters(QStringView run, bool any = false) {
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        for (qsizetype i = 0; i < run.size(); ++i) {
            char32_t c = run[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < run.size()) {
                c = QChar::surrogateToUcs4(run[i], run[i + 1]);
                ++i;
            }
            if (c >= 0x20 && !sharedScript(hb_unicode_script(unicode, c)) && hasGlyph(c) == any)
                return any;
        }
        return !any;
    }
};
struct PdfWriter::Impl {
    QIODevice& out;
    double scale;  // points per device pixel
    qint64 written = 0;
    std::vector<qint64> offsets{0};  // object number -> offset (0: not yet written)
    std::deque<Face> faces;  // a face stays where it is while others are added
    QHash<QString, int> faceKeys;
    struct Sized {
        int face;
        double pixelSize;  // device pixels
        bool bold, italic;  // asked for: drawn so where a face has no such style of its own
    };
    std::vector<Sized> fonts;
    QHash<QString, int> fontKeys;
    std::vector<int> pageObjects;
    Bytes content;
    QSizeF page;
    QRgb colour = 0xFF000000;    // of the page's text and lines from here
    std::vector<QRgb> unclipped;  // the colour each clip saved, restored with it
    bool spans = false;           // a span with its text written: the file is PDF 1.5
    qint64 headerAt = 0;

    static QByteArray fontName(int face, int map) {
        QByteArray name = "/F" + QByteArray::number(face + 1);
        if (map > 0)
            name += '-' + QByteArray::number(map);
        return name;
    }
    // The same, made once for each: a list of names in an Indian script changes font at
    // nearly every value.
    mutable std::vector<std::vector<QByteArray>> fontNames;
    const QByteArray& pageFontName(int face, int map) const {
        if (size_t(face) >= fontNames.size())
            fontNames.resize(size_t(face) + 1);
        std::vector<QByteArray>& names = fontNames[size_t(face)];
        while (names.size() <= size_t(map))
            names.push_back(fontName(face, int(names.size())));
        return names[size_t(map)];
    }

    // Where a face lacks the bold or italic its font asks for, its glyphs are emboldened
    // and slanted as the screen's drawing does: filled and stroked by a line of a 24th of
    // the em, and sheared by 0.2126 of their height.
    static void embolden(Bytes& c, double size, bool on) {
        if (!on) {
            c += " 0 Tr";
            return;
        }
        c += " 2 Tr ";
        appendNumber(c, size / 24);
        c += " w";
    }
    void textMatrix(Bytes& c, bool slanted, double atX, double atY) const {
        char matrix[96];
        const std::string_view shear = slanted ? " 1 0 0.2126 1 " : " 1 0 0 1 ";
        char* end = std::copy(shear.begin(), shear.end(), matrix);
        end = writeNumber(end, atX);
        *end++ = ' ';
        end = writeNumber(end, atY);
        end = std::copy_n(" Tm", 3, end);
        c.append(matrix, end - matrix);
    }

    Impl(QIODevice& device, double dpi) : out(device), scale(72.0 / dpi) {}

    int reserve() {
        offsets.push_back(0);
        return int(offsets.size()) - 1;
    }
    void write(const QByteArray& bytes) {
        if (out.write(bytes) != bytes.size())
            throw PdfUnsupported();
        written += bytes.size();
    }
    void object(int number, const QByteArray& body) {
        offsets[size_t(number)] = written;
        write(QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n");
    }
    void stream(int number, const QByteArray& dictionary, const QByteArray& data) {
        offsets[size_t(number)] = written;
        write(QByteArray::number(number) + " 0 obj\n<<" + dictionary + " /Length " + QByteArray::number(data.size())
              + ">>\nstream\n");
        write(data);
        write("\nendstream\nendobj\n");
    }
    double x(double px) const { return px * scale; }
    double y(double px) const { return page.height() - px * scale; }

    // The face of a font file, embedded once. Throws PdfUnsupported for a font without
    // TrueType outlines.
    int faceOf(QRawFont raw, const QFont& font) {
        const QString key = raw.familyName() + QLatin1Char('\x1f') + raw.styleName();
        if (auto found = faceKeys.constFind(key); found != faceKeys.cend())
            return *found;
        if (!raw.isValid())
            throw PdfUnsupported();
        const bool withoutLayout = !hasOutlineTables(raw) && raw.fontTable("GSUB").isEmpty()
                                   && raw.fontTable("GPOS").isEmpty();
        if (!hasOutlineTables(raw))
            raw = outlineFileOf(raw);
        if (!raw.isValid())
            throw PdfUnsupported();
        Face f;
        f.withoutLayout = withoutLayout;
        // TrueType outlines, or an OpenType font's CFF program (Arial and Courier New come as such).
        f.cff = raw.fontTable("glyf").isEmpty();
        f.units = raw.unitsPerEm();
        raw.setPixelSize(f.units);
        f.raw = raw;
        f.font = font;
        // The face's own weight and slant, from its file: Qt's font for a glyph run tells the
        // weight it was asked for where it emboldens.
        const QByteArray os2 = raw.fontTable("OS/2");
        if (os2.size() >= 64) {
            f.light = qFromBigEndian<quint16>(os2.constData() + 4) < 700;
            f.upright = (qFromBigEndian<quint16>(os2.constData() + 62) & 0x201) == 0;  // italic, oblique
        } else {
            f.light = raw.weight() < QFont::Bold;
            f.upright = raw.style() == QFont::StyleNormal;
        }
        f.name = pdfName(raw.familyName()) + '-' + pdfName(raw.styleName());
        faces.push_back(std::move(f));
        faceKeys.insert(key, int(faces.size()) - 1);
        return int(faces.size()) - 1;
    }

    // The face Qt draws a run of a script in when the value's own face lacks its letters:
    // the one its font falls back to, asked of Qt once per script.
    int fallbackFace(int primary, hb_script_t script, QStringView run) {
        if (auto found = faces[size_t(primary)].fallback.constFind(int(script));
            found != faces[size_t(primary)].fallback.cend())
            return *found;
        const QFont font = faces[size_t(primary)].font;
        const QString family = faces[size_t(primary)].raw.familyName();
        QTextLayout layout(run.toString(), font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int face = primary;
        for (const QGlyphRun& glyphs : layout.glyphRuns())
            if (glyphs.rawFont().familyName() != family) {
                face = faceOf(glyphs.rawFont(), font);
                break;
            }
        // A font of symbols (its map holds no letters) may be given no fallback at all,
        // after Qt has drawn other text in it: the face the default family falls back to.
        if (face == primary && !faces[size_t(primary)].hasLetters(run, true))
            face = otherFace(primary, run.toString(), U'\0');
        faces[size_t(primary)].fallback.insert(int(script), face);
        faces[size_t(primary)].letterOf.insert(int(script), run.left(QChar::isHighSurrogate(run[0].unicode()) ? 2 : 1).toString());
        return face;
    }

    // The face Qt draws the text in, from the default family, where the value's own face
    // has no fallback for it: the first that is not the value's own face (and has the
    // character, when one is given); the value's own face when there is none.
    int otherFace(int primary, const QString& text, char32_t c) {
        QFont font = faces[size_t(primary)].font;
        font.setFamilies({});
        font.setFamily(QStringLiteral("Sans Serif"));
        font.setStyleHint(QFont::SansSerif);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QString family = faces[size_t(primary)].raw.familyName();
        for (const QGlyphRun& glyphs : layout.glyphRuns())
            if (glyphs.rawFont().familyName() != family) {
                const int found = faceOf(glyphs.rawFont(), font);
                if (c == U'\0' || faces[size_t(found)].hasGlyph(c))
                    return found;
            }
        return primary;
    }

    // The face a character is drawn in where the face its run chose lacks it: the one Qt
    // draws it in after a letter of the script around it (Lohit Odia has no digits; Qt
    // takes the script's next fallback face), else the script's face, the value's own face,
    // or the one Qt falls back to for the character alone. The value's own face when no
    // face has it.
    int charFace(int primary, char32_t c, hb_script_t around) {
        Face& p = faces[size_t(primary)];
        const quint64 key = (quint64(c) << 32) | quint32(around);
        if (auto found = p.charFallback.constFind(key); found != p.charFallback.cend())
            return *found;
        int face = -1;
        const QFont font = p.font;
        char32_t one[] = {c};
        const QString character = QString::fromUcs4(one, 1);
        const auto laidOut = [&](const QString& text) {
            QTextLayout layout(text, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            return layout.glyphRuns();
        };
        // After a letter of its script, where Qt takes the script's own fallback faces
        // in their order: the face of the glyph run after the letter's.
        if (const QString letter = p.letterOf.value(int(around)); !letter.isEmpty()) {
            const QList<QGlyphRun> runs = laidOut(letter + character);
            if (runs.size() >= 2) {
                const int found = faceOf(runs.last().rawFont(), font);
                if (faces[size_t(found)].hasGlyph(c))
                    face = found;
            }
        }
        if (face < 0 && !sharedScript(around))
            if (const int ofScript = p.fallback.value(int(around), -1);
                ofScript >= 0 && faces[size_t(ofScript)].hasGlyph(c))
                face = ofScript;
        if (face < 0) {
            face = faces[size_t(primary)].hasGlyph(c) ? primary : -1;
            const QString family = faces[size_t(primary)].raw.familyName();
            for (const QGlyphRun& glyphs : laidOut(character))
                if (face < 0 && glyphs.rawFont().familyName() != family) {
                    const int found = faceOf(glyphs.rawFont(), font);
                    if (faces[size_t(found)].hasGlyph(c))
                        face = found;
                    break;
                }
            if (face < 0)
                face = otherFace(primary, character, c);
        }
        faces[size_t(primary)].charFallback.insert(key, face);
        return face;
    }

    // The run's characters shared out over its glyphs in their order, each glyph's share
    // in a text map of its font: a reader that reads the glyphs in the page's order reads
    // the run's characters, and no glyph stands for nothing. Each cluster (the clusters of
    // a run read from left to right come in the characters' order) shares its own
    // characters where it has as many as glyphs, a glyph's share starting, where it can, at
    // the character the font draws it for (the half form of a conjunct stands for its
    // consonant and virama), so a glyph takes the same share wherever it comes and the text
    // maps stay few; a cluster of more glyphs than characters (a vowel sign drawn in two
    // parts around its consonant) takes characters from the nearest glyphs that have more
    // than one, and only where the run has none draws its glyphs beyond as outlines, which
    // stand for no text; so is a mark placed back over its letter (see below).
    struct Short { unsigned first, end; int missing; };
    // shareOut's working lists, their room kept from run to run.
    std::vector<int> shareStarts, sharePoints, shareCounts;
    std::vector<Short> shareShorts;
    void shareOut(Face& f, Shaped::Run& run, const hb_glyph_info_t* info, unsigned count, QStringView characters,
                  unsigned offset, double end) {
        std::vector<int>& starts = shareStarts;  // of the characters, in UTF-16 units from the run's start
        starts.clear();
        std::vector<int>& pointOf = sharePoints;
        pointOf.assign(size_t(characters.size()) + 1, 0);
        for (int c = 0; c < int(characters.size());) {
            pointOf[size_t(c)] = int(starts.size());
            starts.push_back(c);
            c += characters[c].isHighSurrogate() && c + 1 < int(characters.size()) ? 2 : 1;
        }
        pointOf[size_t(characters.size())] = int(starts.size());
        const auto code = [&](int point) {
            const int at = starts[size_t(point)];
            return characters[at].isHighSurrogate() && at + 1 < int(characters.size())
                       ? QChar::surrogateToUcs4(characters[at], characters[at + 1])
                       : char32_t(characters[at].unicode());
        };
        std::vector<int>& shares = shareCounts;  // characters per glyph
        shares.assign(count, 1);
        std::vector<Short>& shorts = shareShorts;
        shorts.clear();
        for (unsigned i = 0; i < count;) {
            const unsigned cluster = info[i].cluster;
            unsigned j = i + 1;
            while (j < count && info[j].cluster == cluster)
                ++j;
            const unsigned next = j < count ? qMax(info[j].cluster, cluster) : offset + unsigned(characters.size());
            const int from = pointOf[size_t(cluster - offset)], to = pointOf[size_t(next - offset)];
            const int glyphs = int(j - i), points = to - from;
            if (glyphs > points) {
                shorts.push_back({i, j, glyphs - points});
            } else {
                int at = from;
                for (int g = 0; g < glyphs; ++g) {
                    int cut = to - (glyphs - 1 - g);  // leaves a character for each glyph after
                    if (g + 1 < glyphs) {
                        int natural = -1;
                        for (int c = at + 1; c < cut && natural < 0; ++c) {
                            hb_codepoint_t drawn = 0;
                            if (f.nominal(code(c), &drawn) && drawn == info[i + unsigned(g) + 1].codepoint)
                                natural = c;
                        }
                        cut = natural > at ? natural : at + 1;
                    }
                    shares[i + unsigned(g)] = cut - at;
                    at = cut;
                }
            }
            i = j;
        }
        for (const Short& s : shorts)
            for (int missing = s.missing; missing > 0; --missing) {
                int from = -1;
                for (unsigned r = 1; from < 0 && r <= count; ++r) {
                    if (s.first >= r && shares[s.first - r] > 1)
                        from = int(s.first - r);
                    else if (s.end - 1 + r < count && shares[s.end - 1 + r] > 1)
                        from = int(s.end - 1 + r);
                }
                if (from >= 0) {
                    --shares[size_t(from)];
                    continue;
                }
                // None has more: the nearest mark (a glyph of no advance) is drawn as its
                // outline, standing for no text, else the cluster's last glyph.
                unsigned mark = s.end - unsigned(missing);
                for (unsigned r = 1; r <= count; ++r) {
                    const auto isMark = [&](unsigned g) { return shares[g] == 1 && f.widthOf(run.glyphs[g]) < f.units * 0.02; };
                    if (s.first >= r && isMark(s.first - r)) {
                        mark = s.first - r;
                        break;
                    }
                    if (s.end - 1 + r < count && isMark(s.end - 1 + r)) {
                        mark = s.end - 1 + r;
                        break;
                    }
                }
                shares[mark] = 0;
            }
        // A glyph that ends, by its own advance, short of where the next starts (a mark
        // placed back over its letter) gives its characters to the text glyph before it (or
        // after it) and is drawn as its outline: readers that take a glyph's width from the
        // font find no gap inside a word.
        const auto endOf = [&](int g) { return run.at[size_t(g)].x() * f.units + f.widthOf(run.glyphs[size_t(g)]); };
        for (unsigned g = 0; g < count && count > 1; ++g) {
            const double next = g + 1 < count ? run.at[g + 1].x() * f.units : end;
            if (next - endOf(int(g)) <= f.units * 0.08)
                continue;
            int to = -1;
            for (int h = int(g) - 1; h >= 0 && to < 0; --h)
                if (shares[size_t(h)] > 0)
                    to = h;
            // Unless that would leave a wider gap (the glyph before it ends sooner).
            if (to >= 0 && endOf(to) < endOf(int(g)))
                continue;
            for (unsigned h = g + 1; h < count && to < 0; ++h)
                if (shares[h] > 0)
                    to = int(h);
            if (to < 0)
                continue;
            shares[size_t(to)] += shares[g];
            shares[g] = 0;
        }
        // Two text glyphs of no advance one after the other (a virama and the vowel sign of
        // the next consonant, both over one letter) stand at one place with no width: a
        // reader that parts lines by the glyphs' widths starts a new line between them. The
        // first gives its characters to the second (the order stays) and is drawn as its
        // outline.
        const auto noAdvance = [&](unsigned g) { return f.widthOf(run.glyphs[g]) < f.units * 0.02; };
        for (unsigned g = 0; g + 1 < count; ++g) {
            if (shares[g] == 0 || !noAdvance(g))
                continue;
            unsigned h = g + 1;
            while (h < count && shares[h] == 0)
                ++h;
            if (h >= count || !noAdvance(h))
                continue;
            shares[h] += shares[g];
            shares[g] = 0;
        }
        int at = 0;
        for (unsigned g = 0; g < count; ++g) {
            if (shares[g] == 0) {
                run.map[g] = Shaped::Run::Outline;
                continue;
            }
            const int last = at + shares[g];
            const int fromUnit = starts[size_t(at)], toUnit = last < int(starts.size()) ? starts[size_t(last)] : int(characters.size());
            run.map[g] = f.mapOf(run.glyphs[g], characters.mid(fromUnit, toUnit - fromUnit));
            at = last;
        }
    }

    // True when the face's words of a syllabic script may be shaped a syllable at a time:
    // its substitutions have no 'init' (which HarfBuzz gives a syllable by what stands
    // before it, a thing its marks of unsafe places do not tell).
    bool syllablesJoin(Face& f) {
        if (f.bySyllables < 0) {
            f.bySyllables = 1;
            hb_face_t* face = hb_font_get_face(f.hb());
            hb_tag_t tags[64];
            for (unsigned offset = 0;;) {
                unsigned count = 64;
                hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, offset, &count, tags);
                for (unsigned i = 0; i < count; ++i)
                    if (tags[i] == HB_TAG('i', 'n', 'i', 't'))
                        f.bySyllables = 0;
                if (count < 64)
                    break;
                offset += count;
            }
        }
        return f.bySyllables == 1;
    }

    // True when no lookup of the face can reach from one syllable of a word into another,
    // whatever HarfBuzz marks: its substitutions are only of the features HarfBuzz's Indic
    // shaper applies within each syllable, and its positioning only attaches a mark to the
    // glyph before it. (HarfBuzz marks a syllable shaped alone unsafe to put beside others
    // wherever a contextual rule failed in it, even one that never looked past its own
    // glyphs: half the syllables of a Devanagari face, whose words were then shaped whole.)
    // A syllable that starts on a mark, or on the dotted circle of a broken cluster, still
    // stands only at a word's start (see syllable). A face of AAT tables, legacy kerning or
    // variations, or without glyph classes, is judged by HarfBuzz's marks alone.
    bool apart(Face& f) {
        if (f.syllablesApart < 0)
            f.syllablesApart = layoutStaysInSyllables(hb_font_get_face(f.hb())) ? 1 : 0;
        return f.syllablesApart == 1;
    }
    static bool layoutStaysInSyllables(hb_face_t* face) {
        for (const hb_tag_t tag : {HB_TAG('m', 'o', 'r', 'x'), HB_TAG('m', 'o', 'r', 't'), HB_TAG('k', 'e', 'r', 'x'),
                                   HB_TAG('k', 'e', 'r', 'n'), HB_TAG('f', 'v', 'a', 'r')}) {
            hb_blob_t* table = hb_face_reference_table(face, tag);
            const bool present = hb_blob_get_length(table) > 0;
            hb_blob_destroy(table);
            if (present)
                return false;
        }
        if (!hb_ot_layout_has_glyph_classes(face))
            return false;
        // The features HarfBuzz's Indic shaper keeps each to its syllable.
        static const hb_tag_t withinSyllables[] = {
            HB_TAG('n', 'u', 'k', 't'), HB_TAG('a', 'k', 'h', 'n'), HB_TAG('r', 'p', 'h', 'f'), HB_TAG('r', 'k', 'r', 'f'),
            HB_TAG('p', 'r', 'e', 'f'), HB_TAG('b', 'l', 'w', 'f'), HB_TAG('a', 'b', 'v', 'f'), HB_TAG('h', 'a', 'l', 'f'),
            HB_TAG('p', 's', 't', 'f'), HB_TAG('v', 'a', 't', 'u'), HB_TAG('c', 'j', 'c', 't'), HB_TAG('i', 'n', 'i', 't'),
            HB_TAG('p', 'r', 'e', 's'), HB_TAG('a', 'b', 'v', 's'), HB_TAG('b', 'l', 'w', 's'), HB_TAG('p', 's', 't', 's'),
            HB_TAG('h', 'a', 'l', 'n'), HB_TAG('l', 'o', 'c', 'l'), HB_TAG('c', 'c', 'm', 'p')};
        hb_tag_t tags[64];
        for (unsigned offset = 0;;) {
            unsigned count = 64;
            hb_ot_layout_table_get_feature_tags(face, HB_OT_TAG_GSUB, offset, &count, tags);
            for (unsigned i = 0; i < count; ++i)
                if (std::find(std::begin(withinSyllables), std::end(withinSyllables), tags[i]) == std::end(withinSyllables)
                    && hb_ot_layout_feature_get_lookups(face, HB_OT_TAG_GSUB, offset + i, 0, nullptr, nullptr) > 0)
                    return false;
            if (count < 64)
                break;
            offset += count;
        }
        return onlyAttachesMarks(face);
    }
    // True when every positioning lookup of the face attaches a mark to a base, a ligature
    // or a mark (lookup types 4 to 6, or an extension of one): none moves a glyph by
    // another across a syllable's edge that starts on a letter.
    static bool onlyAttachesMarks(hb_face_t* face) {
        hb_blob_t* table = hb_face_reference_table(face, HB_OT_TAG_GPOS);
        unsigned length = 0;
        const auto* data = reinterpret_cast<const quint8*>(hb_blob_get_data(table, &length));
        const auto u16 = [&](quint32 at, bool* ok) -> quint32 {
            if (at + 2 > length) {
                *ok = false;
                return 0;
            }
            return quint32(data[at]) << 8 | data[at + 1];
        };
        bool ok = true;
        if (length > 0) {
            const quint32 list = u16(8, &ok);
            const quint32 lookups = u16(list, &ok);
            for (quint32 i = 0; ok && i < lookups; ++i) {
                const quint32 lookup = list + u16(list + 2 + 2 * i, &ok);
                const quint32 type = u16(lookup, &ok), subtables = u16(lookup + 4, &ok);
                if (type == 9) {  // an extension: the type it holds, subtable by subtable
                    for (quint32 k = 0; ok && k < subtables; ++k) {
                        const quint32 held = u16(lookup + u16(lookup + 6 + 2 * k, &ok) + 2, &ok);
                        ok = held >= 4 && held <= 6;
                    }
                } else {
                    ok = ok && type >= 4 && type <= 6;
                }
            }
        }
        hb_blob_destroy(table);
        return ok;
    }

    // A syllable of the face shaped on its own (kept in the face).
    QString syllableKey;  // its room kept from syllable to syllable: a list looks up millions
    const Face::Syllable& syllable(Face& f, QStringView piece, hb_script_t script) {
        // A syllable of up to five characters of the Indian scripts' blocks is found by a
        // number made of them (most are), any other by its text.
        const quint64 packed = f.packedSyllable(piece, script);
        if (packed != 0)
            if (auto found = f.shortSyllables.constFind(packed); found != f.shortSyllables.cend())
                return *found;
        QString& key = syllableKey;
        key.resize(0);
        if (packed == 0) {
            key.append(piece).append(QChar(ushort(quint32(script) >> 16))).append(QChar(ushort(quint32(script) & 0xFFFF)));
            if (auto found = f.syllables.constFind(key); found != f.syllables.cend())
                return *found;
        }
        hb_buffer_reset(scratch.get());
        hb_buffer_set_flags(scratch.get(), HB_BUFFER_FLAG_PRODUCE_UNSAFE_TO_CONCAT);
        hb_buffer_add_utf16(scratch.get(), reinterpret_cast<const uint16_t*>(piece.utf16()), int(piece.size()), 0,
                            int(piece.size()));
        hb_buffer_set_script(scratch.get(), script);
        hb_buffer_guess_segment_properties(scratch.get());
        hb_shape(f.hb(), scratch.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(scratch.get(), &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(scratch.get(), &count);
        Face::Syllable made;
        made.info.assign(info, info + count);
        made.position.assign(position, position + count);
        made.before = made.after = count > 0;
        for (unsigned i = 0; i < count; ++i)
            if (hb_glyph_info_get_glyph_flags(&info[i]) & HB_GLYPH_FLAG_UNSAFE_TO_CONCAT) {
                made.before = made.before && info[i].cluster != info[0].cluster;
                made.after = made.after && info[i].cluster != info[count - 1].cluster;
            }
        if (count > 0 && apart(f)) {
            // Its glyphs are its own beside any other syllable; one that starts on a mark or
            // on a dotted circle HarfBuzz put in stands where it starts the word only.
            hb_codepoint_t circle = 0;
            const bool circled = piece.front().unicode() != 0x25CC && hb_font_get_nominal_glyph(f.hb(), 0x25CC, &circle)
                                 && info[0].codepoint == circle;
            made.after = true;
            made.before = made.before
                          || (!circled
                              && hb_ot_layout_get_glyph_class(hb_font_get_face(f.hb()), info[0].codepoint)
                                     != HB_OT_LAYOUT_GLYPH_CLASS_MARK);
        }
        if (f.syllables.size() + f.shortSyllables.size() > 100000) {
            f.syllables.clear();
            f.shortSyllables.clear();
        }
        if (packed != 0)
            return *f.shortSyllables.emplace(packed, std::move(made));
        return *f.syllables.emplace(key, std::move(made));
    }

    // A whole word of a syllabic script shaped from its syllables, each shaped once for all
    // the words it comes in, into `joinedInfo` and `joinedPosition` as HarfBuzz shapes the
    // word whole (its clusters from `start`): HarfBuzz tells, shaping a syllable on its own,
    // whether a kerning pair, a context or a ligature of the face would reach over its first
    // or its last cluster; where none does on either side of every cut, the syllables put
    // side by side are the word's shaping. False, with nothing made, where one would (the
    // word is then shaped whole).
    std::vector<hb_glyph_info_t> joinedInfo;
    std::vector<hb_glyph_position_t> joinedPosition;
    bool shapeBySyllables(Face& f, QStringView word, unsigned start, hb_script_t script) {
        if (!syllabicScript(script) || !syllablesJoin(f))
            return false;
        joinedInfo.clear();
        joinedPosition.clear();
        qsizetype from = 0;
        int pieces = 0;
        for (qsizetype i = 1; i <= word.size(); ++i) {
            if (i < word.size() && !syllableStartsAt(word, i))
                continue;
            const Face::Syllable& s = syllable(f, word.mid(from, i - from), script);
            if ((from > 0 && !s.before) || (i < word.size() && !s.after))
                return false;
            for (hb_glyph_info_t info : s.info) {
                info.cluster += start + unsigned(from);
                joinedInfo.push_back(info);
            }
            joinedPosition.insert(joinedPosition.end(), s.position.begin(), s.position.end());
            from = i;
            ++pieces;
        }
        return pieces > 0;
    }
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> scratch{hb_buffer_create(), hb_buffer_destroy};

    // Shapes one run of a script in a face, adding its glyphs to the value from the pen
    // position; false when its glyphs do not stand one for one for its characters. A word
    // of a syllabic script is put together from its syllables where the face allows it.
    // (`used`: the value's runs so far; a run after them takes the room of one made before.)
    bool shapeRun(Shaped& value, size_t& used, int face, const QString& text, int start, int length, hb_script_t script) {
        Face& f = faces[size_t(face)];
        unsigned count = 0;
        const hb_glyph_info_t* info = nullptr;
        const hb_glyph_position_t* position = nullptr;
        hb_buffer_t* buffer = nullptr;
        if (start == 0 && length == int(text.size()) && shapeBySyllables(f, QStringView(text), 0, script)) {
            count = unsigned(joinedInfo.size());
            info = joinedInfo.data();
            position = joinedPosition.data();
        } else {
            buffer = scratch.get();
            hb_buffer_reset(buffer);
            hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.utf16()), int(text.size()),
                                unsigned(start), length);
            hb_buffer_set_script(buffer, script);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(f.hb(), buffer, nullptr, 0);
            info = hb_buffer_get_glyph_infos(buffer, &count);
            position = hb_buffer_get_glyph_positions(buffer, &count);
        }
        if (used == value.runs.size())
            value.runs.emplace_back();
        Shaped::Run& run = value.runs[used++];
        run.face = face;
        run.blank = false;
        run.glyphs.clear();
        run.at.clear();
        run.map.clear();
        run.glyphs.reserve(count);
        run.at.reserve(count);
        bool oneForOne = int(count) == length;
        double pen = value.advance * f.units;
        for (unsigned i = 0; i < count; ++i) {
            const quint16 glyph = quint16(info[i].codepoint);
            run.glyphs.push_back(glyph);
            run.at.emplace_back((pen + position[i].x_offset) / f.units, position[i].y_offset / f.units);
            pen += position[i].x_advance;
            f.written(glyph, [&] { return hb_font_get_glyph_h_advance(f.hb(), glyph); });
            if (oneForOne && (glyph == 0 || info[i].cluster != unsigned(start) + i || text[start + int(i)].isSurrogate()))
                oneForOne = false;
        }
        run.map.resize(count);
        shareOut(f, run, info, count, QStringView(text).mid(start, length), unsigned(start), pen);
        value.advance = pen / f.units;
        return oneForOne;
    }

    // The value shaped, kept for the next time it is written. Its words are shaped on
    // their own and kept as well: a space ends every shaping context of the Indian
    // scripts, and a list's names are made of far fewer words than there are names.
    const Shaped& shape(int primary, const QString& text) {
        // A value is measured and then written: the second asks for what the first found.
        if (primary == lastFace && text.size() == lastText.size()
            && (text.constData() == lastText.constData() || text == lastText))
            return *last;
        lastFace = primary;
        lastText = text;
        last = &shapeOf(primary, text);
        return *last;
    }
    QString lastText;
    int lastFace = -1;
    const Shaped* last = nullptr;

    // The value shaped: kept in its face from the second time it comes (a list's department
    // and doctor come again and again, most of its patients once), else only until the next.
    // So is a word of it (onceWord).
    Shaped single, onceWord;
    const Shaped& shapeOf(int primary, const QString& text) {
        Face& f = faces[size_t(primary)];
        if (auto found = f.shaped.constFind(text); found != f.shaped.cend())
            return *found;
        if (f.seen.size() > 1000000)
            f.seen.clear();
        const size_t key = qHash(text);
        const bool again = f.seen.contains(key);
        if (!again)
            f.seen.insert(key);
        // A value seen once is made in the one kept until the next, its runs' room reused:
        // a list writes a hundred thousand of them.
        Shaped fresh;
        Shaped& value = again ? fresh : single;
        size_t used = 0;  // of value.runs
        value.advance = 0;
        value.actualText.clear();
        value.written.clear();
        value.span.clear();
        value.outlines.clear();
        value.writtenSize = -1;
        value.writtenStyle = -1;
        value.once = !again;
        bool oneForOne = true;
        // The script around a word of digits and punctuation alone: the one before it, or
        // the value's first.
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        const auto scriptOf = [&](QStringView piece) {
            for (qsizetype i = 0; i < piece.size(); ++i) {
                char32_t c = piece[i].unicode();
                if (QChar::isHighSurrogate(c) && i + 1 < piece.size())
                    c = QChar::surrogateToUcs4(piece[i], piece[i + 1]);
                if (const hb_script_t own = hb_unicode_script(unicode, c); !sharedScript(own))
                    return own;
            }
            return HB_SCRIPT_COMMON;
        };
        hb_script_t around = scriptOf(text);
        const auto add = [&](const QString& piece, bool blank) {
            const hb_script_t own = blank ? HB_SCRIPT_COMMON : scriptOf(piece);
            if (!sharedScript(own))
                around = own;
            // A word of shared characters is drawn as the script around it is.
            const QString key = sharedScript(own) && !sharedScript(around)
                                    ? piece + QChar(0x1F) + QString::number(quint32(around))
                                    : piece;
            const Shaped* word = nullptr;
            Face& p = faces[size_t(primary)];
            if (auto found = p.words.constFind(key); found != p.words.cend()) {
                word = &*found;
            } else {
                // A word is kept from the second time it comes: most of a list's names' words
                // come once, and keeping each would only fill the memory.
                if (p.wordsSeen.size() > 1000000)
                    p.wordsSeen.clear();
                const size_t hash = qHash(key);
                if (!p.wordsSeen.contains(hash)) {
                    p.wordsSeen.insert(hash);
                    shapeWhole(primary, piece, around, onceWord);
                    word = &onceWord;
                } else {
                    if (p.words.size() > 100000)
                        p.words.clear();
                    // The piece may stand on the value's characters: the word keeps its own.
                    const QString own(piece.constData(), piece.size());
                    Shaped kept;
                    shapeWhole(primary, own, around, kept);
                    word = &*p.words.emplace(QString(key.constData(), key.size()), std::move(kept));
                }
            }
            if (!word->actualText.isEmpty())
                oneForOne = false;
            for (const Shaped::Run& run : word->runs) {
                if (used == 0 || value.runs[used - 1].face != run.face || value.runs[used - 1].blank != blank) {
                    if (used == value.runs.size())
                        value.runs.emplace_back();
                    Shaped::Run& next = value.runs[used++];
                    next.face = run.face;
                    next.blank = blank;
                    next.glyphs.clear();
                    next.at.clear();
                    next.map.clear();
                }
                Shaped::Run& into = value.runs[used - 1];
                into.glyphs.insert(into.glyphs.end(), run.glyphs.begin(), run.glyphs.end());
                into.map.insert(into.map.end(), run.map.begin(), run.map.end());
                for (const QPointF& at : run.at)
                    into.at.emplace_back(at.x() + value.advance, at.y());
            }
            value.advance += word->advance;
            onceWord.actualText.clear();  // (it may stand on the value's characters)
        };
        int start = 0;
        for (int i = 0; i <= int(text.size()); ++i)
            if (i == int(text.size()) || text[i] == QLatin1Char(' ')) {
                if (i > start)  // looked up in place
                    add(QString::fromRawData(text.constData() + start, i - start), false);
                if (i < int(text.size()))
                    add(QStringLiteral(" "), true);
                start = i + 1;
            }
        value.runs.resize(used);
        if (!oneForOne)
            value.actualText = text;
        if (!again)
            return single;
        if (f.shaped.size() > 100000)
            f.shaped.clear();
        return *f.shaped.emplace(text, std::move(fresh));
    }

    // A piece of text shaped by HarfBuzz, in runs of one script each, every run in the
    // value's face or, where that lacks the letters, the face Qt falls back to; and each
    // run split where its face lacks a character, so every character is drawn in a face
    // that has it (as Qt does): digits and punctuation in the face of the script around
    // them where it has them, else in the value's face; marks and joiners with the letter
    // before them.
    // Into `value`, whose runs' room is reused.
    void shapeWhole(int primary, const QString& text, hb_script_t around, Shaped& value) {
        hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
        value.advance = 0;
        value.actualText.clear();
        size_t used = 0;
        bool oneForOne = true;
        const int n = int(text.size());
        int start = 0;
        hb_script_t script = HB_SCRIPT_COMMON;
        const auto codeAt = [&](int i, int* units) {
            char32_t c = text[i].unicode();
            *units = 1;
            if (text[i].isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                *units = 2;
            }
            return c;
        };
        const auto flush = [&](int end) {
            if (end <= start)
                return;
            const hb_script_t runScript = sharedScript(script) ? around : script;
            const QStringView run = QStringView(text).mid(start, end - start);
            // A run of digits and punctuation alone is drawn in the face of the script
            // around it, as Qt gives such characters the script before them.
            int chosen = sharedScript(script) ? faces[size_t(primary)].fallback.value(int(around), primary) : primary;
            // A run whose face lacks some of its letters keeps that face for the others, as
            // Qt draws it: only a letter the face lacks (a Vietnamese vowel with two marks)
            // is drawn in another, and the words keep their widths.
            if (!sharedScript(script) && !faces[size_t(primary)].hasLetters(run, true)) {
                // (The script's face is asked of Qt once, with the run's letters.)
                const auto known = faces[size_t(primary)].fallback.constFind(int(script));
                QString letters;
                for (int i = start; i < end && known == faces[size_t(primary)].fallback.cend();) {
                    int units = 1;
                    const char32_t c = codeAt(i, &units);
                    if (!sharedScript(hb_unicode_script(unicode, c)))
                        letters += QStringView(text).mid(i, units);
                    i += units;
                }
                chosen = known != faces[size_t(primary)].fallback.cend() ? *known : fallbackFace(primary, script, letters);
            }
            // Each character's face, and the pieces of one face shaped apart.
            int pieceStart = start, pieceFace = -1;
            for (int i = start; i <= end;) {
                int units = 1;
                int face = pieceFace;
                if (i < end) {
                    const char32_t c = codeAt(i, &units);
                    if (c < 0x20 || (pieceFace >= 0 && followsItsBase(c)))
                        face = pieceFace < 0 ? chosen : pieceFace;
                    else if (sharedScript(hb_unicode_script(unicode, c)))
                        face = faces[size_t(chosen)].hasGlyph(c) ? chosen
                               : chosen == primary               ? charFace(primary, c, HB_SCRIPT_COMMON)
                                                                 : charFace(primary, c, runScript);
                    else
                        face = faces[size_t(chosen)].hasGlyph(c) ? chosen : charFace(primary, c, runScript);
                }
                if (i == end || (pieceFace >= 0 && face != pieceFace)) {
                    // Shared characters in the script's face are shaped as the script around them.
                    const hb_script_t shapedAs = !sharedScript(script) || pieceFace == primary ? script : runScript;
                    if (i > pieceStart && !shapeRun(value, used, pieceFace, text, pieceStart, i - pieceStart, shapedAs))
                        oneForOne = false;
                    pieceStart = i;
                }
                pieceFace = face;
                if (i == end)
                    break;
                i += units;
            }
            start = end;
        };
        for (int i = 0; i < n;) {
            int units = 1;
            const char32_t c = codeAt(i, &units);
            const hb_script_t own = hb_unicode_script(unicode, c);
            if (!sharedScript(own) && own != script) {
                if (sharedScript(script))
                    script = own;  // what came before takes the first letters' script
                else {
                    flush(i);
                    script = own;
                }
            }
            i += units;
        }
        flush(n);
        value.runs.resize(used);
        if (!oneForOne)
            value.actualText = text;
    }

    // The face's fonts, one for each of its text maps (type0: their objects, in the maps'
    // order), over one embedded program.
    void writeFace(Face& f, const std::vector<int>& type0) {
        const int cidFont = reserve(), descriptor = reserve(), file = reserve();
        const double em = 1000.0 / f.units;
        QByteArray widths = "[";
        for (const auto& [glyph, advance] : f.widths) {
            widths += QByteArray::number(glyph) + " [";
            appendNumber(widths, advance * em);
            widths += "] ";
        }
        widths += ']';
        // Only the glyphs the pages use go in, at their own numbers; the whole font where
        // no subset can be made of it.
        const QByteArray whole = fontFile(f.raw, f.cff);
        QByteArray program = subsetProgram(whole, f.widths, f.cff);
        const bool subset = !program.isEmpty();
        if (!subset)
            program = f.cff ? f.raw.fontTable("CFF ") : whole;
        const QByteArray name = subset ? subsetTag(f.widths, f.name) + '+' + f.name : f.name;
        for (size_t k = 0; k < type0.size(); ++k) {
            const int toUnicode = reserve();
            object(type0[k], "<< /Type /Font /Subtype /Type0 /BaseFont /" + name
                                 + " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cidFont)
                                 + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
            stream(toUnicode, " /Filter /FlateDecode", deflated(textMap(f.text[k]), 6));
        }
        // A CFF program's glyphs are found by their number as the CID (Identity encoding).
        object(cidFont, "<< /Type /Font /Subtype /" + QByteArray(f.cff ? "CIDFontType0" : "CIDFontType2")
                            + " /BaseFont /" + name
                            + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                              " /FontDescriptor "
                            + QByteArray::number(descriptor) + " 0 R" + (f.cff ? "" : " /CIDToGIDMap /Identity")
                            + " /DW 0 /W " + widths + " >>");
        QByteArray box;
        appendNumber(box, -200);
        box += ' ';
        appendNumber(box, -f.raw.descent() * em - 50);
        box += ' ';
        appendNumber(box, 1200);
        box += ' ';
        appendNumber(box, f.raw.ascent() * em + 50);
        QByteArray metrics = " /Ascent ";
        appendNumber(metrics, f.raw.ascent() * em);
        metrics += " /Descent ";
        appendNumber(metrics, -f.raw.descent() * em);
        metrics += " /CapHeight ";
        appendNumber(metrics, f.raw.capHeight() * em);
        object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags 4 /FontBBox [" + box
                               + "] /ItalicAngle 0" + metrics + " /StemV 80 /"
                               + QByteArray(f.cff ? "FontFile3 " : "FontFile2 ") + QByteArray::number(file)
                               + " 0 R >>");
        if (f.cff)
            stream(file, " /Subtype /CIDFontType0C /Filter /FlateDecode", deflated(program, 6));
        else
            stream(file, " /Length1 " + QByteArray::number(program.size()) + " /Filter /FlateDecode",
                   deflated(program, 6));
    }

    // A font's text map: each glyph with the characters it stands for.
    static QByteArray textMap(const std::map<quint16, QString>& text) {
        QByteArray map = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                         "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                         "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                         "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        auto it = text.begin();
        while (it != text.end()) {
            QByteArray block;
            int n = 0;
            for (; it != text.end() && n < 100; ++it, ++n) {
                block += '<';
                appendHex4(block, it->first);
                block += "> <";
                for (const QChar c : it->second)
                    appendHex4(block, c.unicode());
                block += ">\n";
            }
            map += QByteArray::number(n) + " beginbfchar\n" + block + "endbfchar\n";
        }
        map += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        return map;
    }

    // A shaped value on the page: each run in its face, its glyphs placed one after the
    // other with the shaper's corrections, marks raised or lowered as it placed them, in
    // a span that carries the value's text where the glyphs alone would not.
    void shapedText(const Shaped& value, const Sized& sized, const QPointF& baseline) {
        const double size = sized.pixelSize * scale;
        const int style = (sized.bold ? 1 : 0) | (sized.italic ? 2 : 0);
        // A slanted run sets the text matrix at its place on the page: such a value is
        // written where it stands, every other once for its size.
        bool slanted = false;
        for (const Shaped::Run& run : value.runs)
            slanted = slanted || (sized.italic && faces[size_t(run.face)].upright);
        const QPointF at(x(baseline.x()), y(baseline.y()));
        // A value kept only until the next is written straight to the page.
        const bool straight = value.once && !slanted;
        if (slanted) {
            value.writtenSize = -1;
            value.written.clear();
            shapedBody(value.written, value, size, sized, &at);
            outlinesOf(value.outlines, value, size, sized);
        } else if (!straight && (value.writtenSize != size || value.writtenStyle != style)) {
            value.written.clear();
            shapedBody(value.written, value, size, sized, nullptr);
            outlinesOf(value.outlines, value, size, sized);
            value.writtenSize = size;
            value.writtenStyle = style;
        } else if (straight) {
            outlinesOf(value.outlines, value, size, sized);
        }
        if (!value.actualText.isEmpty() && value.span.isEmpty())
            value.span = "/Span << /ActualText " + pdfText(value.actualText) + " >> BDC\n";
        Bytes& c = content;
        c += value.span;
        c += "BT";
        textMatrix(c, false, at.x(), at.y());
        if (straight)
            shapedBody(c, value, size, sized, nullptr);
        else
            c += value.written;
        c += " ET\n";
        if (!value.outlines.isEmpty()) {
            c += "q 1 0 0 1 ";
            appendNumber(c, at.x());
            c += ' ';
            appendNumber(c, at.y());
            c += " cm\n";
            c += value.outlines;
            c += "Q\n";
        }
        if (!value.actualText.isEmpty()) {
            c += "EMC\n";
            spans = true;
        }
    }

    // The outlines drawn in place of glyphs, each once as a form the pages draw where it
    // stands: its path in font units, filled (and stroked, emboldened).
    struct Form {
        QByteArray body;
        double units;
    };
    std::vector<Form> forms;
    double outlineScale = 0;
    QByteArray outlineScaled, outlineSlant;
    int formOf(Face& f, quint16 glyph, bool bolder) {
        const quint32 key = glyph | (bolder ? 0x10000u : 0u);
        if (auto found = f.forms.constFind(key); found != f.forms.cend())
            return *found;
        const QByteArray& path = f.outline(glyph);
        int form = -1;
        if (!path.isEmpty()) {
            QByteArray body;
            if (bolder) {
                appendNumber(body, f.units / 24);
                body += " w " + path + " B";
            } else {
                body = path + " f";
            }
            forms.push_back({body, f.units});
            form = int(forms.size()) - 1;
        }
        f.forms.insert(key, form);
        return form;
    }

    // The value's glyphs that stand for no text, each drawn as its outline where the text
    // would place it (from the value's start on its baseline), filled in the text's colour,
    // emboldened and slanted as the text is.
    void outlinesOf(Bytes& c, const Shaped& value, double size, const Sized& sized) {
        c.clear();
        for (const Shaped::Run& run : value.runs) {
            Face& f = faces[size_t(run.face)];
            for (size_t i = 0; i < run.glyphs.size(); ++i) {
                if (run.map[i] != Shaped::Run::Outline)
                    continue;
                const bool bolder = sized.bold && f.light;
                const int form = formOf(f, run.glyphs[i], bolder);
                if (form < 0)
                    continue;
                // The scale to the page's size from font units, to more places than a position
                // (made once for a size: a list draws thousands).
                const double scale = size / f.units;
                if (scale != outlineScale) {
                    outlineScale = scale;
                    outlineScaled = QByteArray::number(scale, 'g', 8);
                    outlineSlant = QByteArray::number(0.2126 * scale, 'g', 8);
                }
                c += "q ";
                c += outlineScaled;
                c += " 0 ";
                c += sized.italic && f.upright ? outlineSlant : QByteArray("0");
                c += ' ';
                c += outlineScaled;
                c += ' ';
                appendNumber(c, run.at[i].x() * size);
                c += ' ';
                appendNumber(c, run.at[i].y() * size);
                c += " cm /G";
                char number[16];
                c.append(number, size_t(std::to_chars(number, number + sizeof number, form + 1).ptr - number));
                c += " Do Q\n";
            }
        }
    }

    // The runs from the value's start: the text position carries on from run to run, so
    // each run's first glyph is moved from where the one before ended. The spaces between
    // words are glyphs standing for a space even in a span with its text (a reader that
    // reads the glyphs alone finds the words' gaps), and the font changes only where the
    // face or the text map does.
    void shapedBody(Bytes& c, const Shaped& value, double size, const Sized& sized, const QPointF* at) const {
        double along = 0;  // where the next glyph goes unless moved, in ems
        double rise = 0;
        int face = -1, map = -1;
        bool bolder = false, slanted = false;
        bool inString = false;  // the last glyph ends the text: the next without a move joins its string
        for (const Shaped::Run& run : value.runs) {
            if (run.glyphs.empty())
                continue;
            const Face& f = faces[size_t(run.face)];
            for (size_t i = 0; i < run.glyphs.size(); ++i) {
                if (run.map[i] == Shaped::Run::Outline)
                    continue;  // drawn after the text (outlinesOf)
                if (run.face != face || run.map[i] != map) {
                    if (face >= 0)
                        c += "] TJ";
                    c += ' ';
                    c += pageFontName(run.face, run.map[i]);
                    c += ' ';
                    appendNumber(c, size);
                    c += " Tf";
                    if (run.face != face) {
                        if (const bool bold = sized.bold && f.light; bold != bolder) {
                            embolden(c, size, bold);
                            bolder = bold;
                        }
                        if (const bool slant = at && sized.italic && f.upright; slant != slanted) {
                            textMatrix(c, slant, at->x() + along * size, at->y());
                            slanted = slant;
                        }
                    }
                    c += " [";
                    face = run.face;
                    map = run.map[i];
                    inString = false;
                }
                const QPointF at = run.at[i];
                if (std::abs(at.y() - rise) > 1e-6) {
                    c += "] TJ ";
                    appendNumber(c, at.y() * size);
                    c += " Ts [";
                    rise = at.y();
                    inString = false;
                }
                // The glyph with its move, in one piece: a list writes millions of them.
                char piece[48];
                char* end = piece;
                if (const double move = (along - at.x()) * 1000; std::abs(move) > 0.01) {
                    end = writeNumber(piece, move);
                    *end++ = ' ';
                    inString = false;
                }
                static const char digits[] = "0123456789ABCDEF";
                const quint16 glyph = run.glyphs[i];
                if (inString)
                    c.chop(1);  // the string's '>'
                else
                    *end++ = '<';
                for (const int shift : {12, 8, 4, 0})
                    *end++ = digits[(glyph >> shift) & 15];
                *end++ = '>';
                c.append(piece, end - piece);
                inString = true;
                along = at.x() + f.widthOf(run.glyphs[i]) / f.units;
            }
        }
        if (face >= 0)
            c += "] TJ";
        if (rise != 0)
            c += " 0 Ts";
        if (bolder)
            embolden(c, size, false);
    }
};

PdfWriter::PdfWriter(QIODevice& out, double dpi) : d(std::make_unique<Impl>(out, dpi)) {
    d->reserve();  // 1: the catalogue
    d->reserve();  // 2: the page tree
    d->reserve();  // 3: the resources every page shares
    // PDF 1.4 unless a span with its text is written (see finish()).
    d->headerAt = out.pos();
    d->write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfWriter::~PdfWriter() = default;

int PdfWriter::font(const QFont& font) {
    const QString key = font.key();
    if (auto found = d->fontKeys.constFind(key); found != d->fontKeys.cend())
        return *found;
    const QRawFont raw = QRawFont::fromFont(font);
    const double pixelSize = font.pixelSize() > 0 ? font.pixelSize() : raw.pixelSize();
    const int face = d->faceOf(raw, font);
    d->fonts.push_back({face, pixelSize, font.weight() >= QFont::Bold, font.style() != QFont::StyleNormal});
    const int index = int(d->fonts.size()) - 1;
    d->fontKeys.insert(key, index);
    return index;
}

double PdfWriter::width(int font, const QString& value) {
    const QString text = printable(value);
    const Impl::Sized& sized = d->fonts[size_t(font)];
    Face& f = d->faces[size_t(sized.face)];
    if (!f.direct(text))
        return d->shape(sized.face, text).advance * sized.pixelSize;
    double units = 0;
    int before = -1;
    for (const QChar c : text) {
        const int slot = f.slot(c.unicode());
        units += f.advance[size_t(slot)];
        if (before >= 0)
            units += f.kerning(before, slot);
        before = slot;
    }
    return units * sized.pixelSize / f.units;
}

void PdfWriter::beginPage(const QSizeF& pointSize) {
    d->page = pointSize;
    d->content.clear();
    d->colour = 0xFF000000;
    d->unclipped.clear();
}

void PdfWriter::setColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    if (rgb == d->colour)
        return;
    d->colour = rgb;
    QByteArray components;
    for (const int part : {qRed(rgb), qGreen(rgb), qBlue(rgb)}) {
        appendNumber(components, part / 255.0);
        components += ' ';
    }
    d->content += components + "rg " + components + "RG\n";
}

void PdfWriter::text(int font, const QPointF& baseline, const QString& value) {
    const QString text = printable(value);
    const Impl::Sized& sized = d->fonts[size_t(font)];
    Face& f = d->faces[size_t(sized.face)];
    if (!f.direct(text)) {
        d->shapedText(d->shape(sized.face, text), sized, baseline);
        return;
    }
    Bytes& c = d->content;
    const double size = sized.pixelSize * d->scale;
    c += "BT ";
    c += d->pageFontName(sized.face, 0);
    c += ' ';
    appendNumber(c, size);
    c += " Tf";
    const bool bold = sized.bold && f.light;
    if (bold)
        Impl::embolden(c, size, true);
    d->textMatrix(c, sized.italic && f.upright, d->x(baseline.x()), d->y(baseline.y()));
    c += " [<";
    int before = -1;
    for (const QChar ch : text) {
        const int slot = f.slot(ch.unicode());
        const quint16 glyph = f.glyph[size_t(slot)];
        if (before >= 0)
            if (const qint16 kern = f.kerning(before, slot); kern != 0) {
                c += "> ";
                appendNumber(c, -kern * 1000.0 / f.units);
                c += " <";
            }
        before = slot;
        appendHex4(c, glyph);
        if (f.own[size_t(slot)] != 1) {  // the glyph's first time in the map
            if (const auto [entry, added] = f.text[0].try_emplace(glyph, QString(ch)); added) {
                f.noteMapped(glyph, 0, &entry->second);
                f.written(glyph, [&] { return f.advance[size_t(slot)]; });
            }
            f.own[size_t(slot)] = 1;
        }
    }
    c += ">] TJ";
    if (bold)
        Impl::embolden(c, size, false);
    c += " ET\n";
}

void PdfWriter::line(const QPointF& from, const QPointF& to, double width) {
    Bytes& c = d->content;
    appendNumber(c, width * d->scale);
    c += " w ";
    appendNumber(c, d->x(from.x()));
    c += ' ';
    appendNumber(c, d->y(from.y()));
    c += " m ";
    appendNumber(c, d->x(to.x()));
    c += ' ';
    appendNumber(c, d->y(to.y()));
    c += " l S\n";
}

void PdfWriter::clip(const QRectF& box) {
    d->unclipped.push_back(d->colour);
    Bytes& c = d->content;
    c += "q ";
    appendNumber(c, d->x(box.left()));
    c += ' ';
    appendNumber(c, d->y(box.bottom()));
    c += ' ';
    appendNumber(c, box.width() * d->scale);
    c += ' ';
    appendNumber(c, box.height() * d->scale);
    c += " re W n\n";
}

void PdfWriter::unclip() {
    d->content += "Q\n";
    if (!d->unclipped.empty()) {
        d->colour = d->unclipped.back();
        d->unclipped.pop_back();
    }
}

void PdfWriter::endPage() {
    const int contents = d->reserve();
    const int pageObject = d->reserve();
    QByteArray box;
    appendNumber(box, d->page.width());
    box += ' ';
    appendNumber(box, d->page.height());
    d->stream(contents, " /Filter /FlateDecode", deflated(d->content.data(), d->content.size(), 1));
    d->object(pageObject, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + box + "] /Resources 3 0 R /Contents "
                              + QByteArray::number(contents) + " 0 R >>");
    d->pageObjects.push_back(pageObject);
    d->content.clear();  // its room kept for the next page
}

void PdfWriter::finish() {
    QByteArray fontDictionary;
    std::vector<std::vector<int>> fontObjects;
    for (size_t i = 0; i < d->faces.size(); ++i) {
        fontObjects.emplace_back();
        for (size_t k = 0; k < d->faces[i].text.size(); ++k) {
            const int type0 = d->reserve();
            fontObjects.back().push_back(type0);
            fontDictionary += ' ' + Impl::fontName(int(i), int(k)) + ' ' + QByteArray::number(type0) + " 0 R";
        }
    }
    for (size_t i = 0; i < d->faces.size(); ++i)
        d->writeFace(d->faces[i], fontObjects[i]);
    QByteArray formDictionary;
    for (size_t i = 0; i < d->forms.size(); ++i) {
        const int form = d->reserve();
        QByteArray box;
        for (const double corner : {-1.0, -1.0, 2.0, 2.0}) {
            appendNumber(box, corner * d->forms[i].units);
            box += ' ';
        }
        d->stream(form, " /Type /XObject /Subtype /Form /BBox [" + box + "] /Filter /FlateDecode",
                  deflated(d->forms[i].body, 6));
        formDictionary += " /G" + QByteArray::number(qsizetype(i) + 1) + ' ' + QByteArray::number(form) + " 0 R";
    }
    d->object(3, "<< /ProcSet [/PDF /Text] /Font <<" + fontDictionary + " >>"
                     + (formDictionary.isEmpty() ? QByteArray() : " /XObject <<" + formDictionary + " >>") + " >>");
    QByteArray kids;
    for (int page : d->pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    d->object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(d->pageObjects.size()))
                     + " >>");
    // Marked content with its text is PDF 1.5: the catalogue says so, and the header where
    // the output can be written again.
    d->object(1, d->spans ? QByteArray("<< /Type /Catalog /Version /1.5 /Pages 2 0 R >>")
                          : QByteArray("<< /Type /Catalog /Pages 2 0 R >>"));
    const int info = d->reserve();
    d->object(info, "<< /Title " + pdfText(title_) + " /Creator " + pdfText(creator_) + " /Producer "
                        + pdfText(creator_) + " >>");
    const qint64 table = d->written;
    QByteArray xref = "xref\n0 " + QByteArray::number(qsizetype(d->offsets.size())) + "\n0000000000 65535 f \n";
    for (size_t i = 1; i < d->offsets.size(); ++i)
        xref += QByteArray::number(d->offsets[i]).rightJustified(10, '0') + " 00000 n \n";
    xref += "trailer\n<< /Size " + QByteArray::number(qsizetype(d->offsets.size())) + " /Root 1 0 R /Info "
            + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
    d->write(xref);
    if (d->spans && !d->out.isSequential()) {
        const qint64 end = d->out.pos();
        if (d->out.seek(d->headerAt + 7)) {
            d->out.write("5", 1);
            d->out.seek(end);
        }
    }
}

}  // namespace tervian::report
