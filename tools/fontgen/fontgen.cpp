// fontgen: writes the game's fallback font, a TrueType file holding the characters
// the game's texts use, with the outlines and metrics of a source font (DejaVu Sans,
// whose licence allows this under another name). Texts are laid out for DejaVu's
// metrics, so the fallback keeps every layout as it is where DejaVu is not installed.
//
//   fontgen <source.ttf> <out.ttf> <family> <style>
//
// Plain tables only: no hinting, no kerning, no layout tables.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void U8(Bytes& b, unsigned v) { b.push_back(static_cast<uint8_t>(v)); }
// High byte first, as TrueType wants throughout. U8 keeps the low eight bits, so no masking is
// needed here.
void U16(Bytes& b, unsigned v) { U8(b, v >> 8); U8(b, v); }
// Negative values go out as two's complement: -2 becomes FF FE. Values outside the 16-bit range
// would wrap, so callers pass font units that fit.
void I16(Bytes& b, int v) { U16(b, static_cast<uint16_t>(static_cast<int16_t>(v))); }
void U32(Bytes& b, uint32_t v) { U16(b, v >> 16); U16(b, v & 0xFFFF); }
void Pad4(Bytes& b) { while (b.size() % 4) U8(b, 0); }

// Sums the data as big-endian 32-bit words, wrapping on overflow. Missing bytes at the end count
// as zero, so 01 02 03 gives 0x01020300 and a table has the same sum before and after padding.
uint32_t Checksum(const Bytes& b) {
    uint32_t sum = 0;
    for (size_t i = 0; i < b.size(); i += 4) {
        uint32_t word = 0;
        for (size_t k = 0; k < 4; ++k) word = (word << 8) | (i + k < b.size() ? b[i + k] : 0);
        sum += word;
    }
    return sum;
}

// A glyph's position in main's vector is its glyph number in the output, so glyf, loca, hmtx and
// cmap all rely on that order staying fixed.
struct Glyph {
    uint32_t code = 0;  // 0 for .notdef
    Bytes data;         // glyf entry, empty for a blank glyph
    int advance = 0, xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    int points = 0, contours = 0;
};

// The characters of the game's English texts and of the names in the catalogue,
// with room for European names: Latin-1, Latin Extended-A and common punctuation.
std::vector<uint32_t> Characters() {
    std::vector<uint32_t> cs;
    for (uint32_t c = 0x20; c <= 0x7E; ++c) cs.push_back(c);
    for (uint32_t c = 0xA0; c <= 0x17F; ++c) cs.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2122u,
                       0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2660u, 0x2663u, 0x2665u, 0x2666u, 0xFFFDu})
        cs.push_back(c);
    return cs;
}

// Encodes one source glyph as a simple TrueType glyph. FreeType hands over composite glyphs
// already merged into one outline, so accented letters need no component records. Returns false if
// loading fails or the outline has cubic curves.
bool LoadGlyph(FT_Face face, FT_UInt index, Glyph& g) {
    // NO_SCALE keeps everything in font units, so outlines and advances can be copied without
    // rounding.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) return false;
    const FT_GlyphSlot slot = face->glyph;
    g.advance = static_cast<int>(slot->metrics.horiAdvance);
    const FT_Outline& o = slot->outline;
    // A blank glyph such as the space keeps its advance but has no data, which loca later shows as
    // a zero-length entry.
    if (o.n_contours == 0) return true;
    for (int i = 0; i < o.n_points; ++i)
        if (FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_CUBIC) return false;  // not a TrueType outline
    FT_BBox box;
    FT_Outline_Get_CBox(&o, &box);
    g.xMin = static_cast<int>(box.xMin);
    g.yMin = static_cast<int>(box.yMin);
    g.xMax = static_cast<int>(box.xMax);
    g.yMax = static_cast<int>(box.yMax);
    g.points = o.n_points;
    g.contours = o.n_contours;
    Bytes& b = g.data;
    I16(b, o.n_contours);
    I16(b, g.xMin); I16(b, g.yMin); I16(b, g.xMax); I16(b, g.yMax);
    // Each entry is the index of a contour's last point, from which a reader works out the number
    // of points.
    for (int c = 0; c < o.n_contours; ++c) U16(b, static_cast<unsigned>(o.contours[c]));
    U16(b, 0);  // no instructions
    // One flag byte per point with only the on-curve bit. With the short and repeat bits clear,
    // each coordinate below must be a full 16-bit delta.
    for (int i = 0; i < o.n_points; ++i) U8(b, FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON ? 1 : 0);
    // Coordinates are stored as differences from the previous point, starting at 0 and running on
    // across contours: x values 100, 340, 340 become 100, 240, 0. All x deltas come before the y
    // deltas.
    long last = 0;
    for (int i = 0; i < o.n_points; ++i) { I16(b, static_cast<int>(o.points[i].x - last)); last = o.points[i].x; }
    last = 0;
    for (int i = 0; i < o.n_points; ++i) { I16(b, static_cast<int>(o.points[i].y - last)); last = o.points[i].y; }
    Pad4(b);
    return true;
}

// Widens each char to one UTF-16 unit, which is correct only for ASCII text.
void NameRecord(std::vector<std::pair<int, std::u16string>>& names, int id, const std::string& ascii) {
    names.emplace_back(id, std::u16string(ascii.begin(), ascii.end()));
}

// A name string of the source font (Windows, Unicode BMP, US English), as UTF-16.
std::u16string SourceName(FT_Face face, int id) {
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    for (FT_UInt i = 0; i < count; ++i) {
        FT_SfntName n;
        if (FT_Get_Sfnt_Name(face, i, &n)) continue;
        if (n.platform_id != TT_PLATFORM_MICROSOFT || n.encoding_id != TT_MS_ID_UNICODE_CS || n.name_id != id ||
            n.language_id != TT_MS_LANGID_ENGLISH_UNITED_STATES)
            continue;
        std::u16string s;
        // The source bytes are big-endian pairs and string_len counts bytes, so an odd last byte
        // is ignored.
        for (FT_UInt k = 0; k + 1 < n.string_len; k += 2) s += static_cast<char16_t>((n.string[k] << 8) | n.string[k + 1]);
        return s;
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: fontgen <source.ttf> <out.ttf> <family> <style>\n");
        return 2;
    }
    const std::string family = argv[3], style = argv[4];
    // Sets the bold bits in both head and OS/2, which have to agree.
    const bool bold = style == "Bold";
    FT_Library lib;
    FT_Face face;
    // The order matters: each test runs only if those before it passed, so the face macros never
    // see an unopened face.
    if (FT_Init_FreeType(&lib) || FT_New_Face(lib, argv[1], 0, &face) || !FT_IS_SFNT(face) || !FT_IS_SCALABLE(face)) {
        std::fprintf(stderr, "fontgen: cannot read %s as a TrueType font\n", argv[1]);
        return 1;
    }
    // These tables belong to the face, so the pointers hold only until FT_Done_Face.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const auto* srcHead = static_cast<const TT_Header*>(FT_Get_Sfnt_Table(face, FT_SFNT_HEAD));
    if (!os2 || !hhea || !srcHead) {
        std::fprintf(stderr, "fontgen: %s lacks its OS/2, hhea or head table\n", argv[1]);
        return 1;
    }

    // Glyph 0 must be .notdef, the one shown for unmapped characters, so it is loaded before the
    // rest.
    std::vector<Glyph> glyphs(1);
    if (!LoadGlyph(face, 0, glyphs[0])) return 1;
    for (uint32_t c : Characters()) {
        const FT_UInt index = FT_Get_Char_Index(face, c);
        // Index 0 means the source has no such character. It is left out, and the cmap simply
        // starts a new segment after the gap.
        if (!index) continue;
        Glyph g;
        g.code = c;
        if (!LoadGlyph(face, index, g)) {
            std::fprintf(stderr, "fontgen: glyph U+%04X cannot be read\n", static_cast<unsigned>(c));
            return 1;
        }
        glyphs.push_back(std::move(g));
    }
    const int count = static_cast<int>(glyphs.size());

    int xMin = 0, yMin = 0, xMax = 0, yMax = 0, maxPoints = 0, maxContours = 0, maxAdvance = 0;
    int minLsb = 0x7FFF, minRsb = 0x7FFF, maxExtent = 0;
    for (const Glyph& g : glyphs) {
        maxAdvance = std::max(maxAdvance, g.advance);
        // Blank glyphs count towards the widest advance but have no box to measure.
        if (g.data.empty()) continue;
        xMin = std::min(xMin, g.xMin); yMin = std::min(yMin, g.yMin);
        xMax = std::max(xMax, g.xMax); yMax = std::max(yMax, g.yMax);
        maxPoints = std::max(maxPoints, g.points);
        maxContours = std::max(maxContours, g.contours);
        minLsb = std::min(minLsb, g.xMin);
        // The left bearing written to hmtx is xMin, so the right bearing is just advance minus
        // xMax: 1300 - 1200 = 100. For the same reason the extent is xMax.
        minRsb = std::min(minRsb, g.advance - g.xMax);
        maxExtent = std::max(maxExtent, g.xMax);
    }

    // The map sorts by tag, the order the table directory needs, with OS/2 ahead of the lowercase
    // tags. References into it stay valid as more tables are added.
    std::map<std::string, Bytes> tables;
    Bytes& glyf = tables["glyf"];
    Bytes& loca = tables["loca"];
    Bytes& hmtx = tables["hmtx"];
    for (const Glyph& g : glyphs) {
        // The offset is taken before the glyph is appended. A blank glyph therefore shares its
        // offset with the next one.
        U32(loca, static_cast<uint32_t>(glyf.size()));
        glyf.insert(glyf.end(), g.data.begin(), g.data.end());
        U16(hmtx, static_cast<unsigned>(g.advance));
        I16(hmtx, g.data.empty() ? 0 : g.xMin);
    }
    // One extra entry marks the end of the last glyph, since a length is the difference between
    // neighbouring offsets.
    U32(loca, static_cast<uint32_t>(glyf.size()));

    Bytes& head = tables["head"];
    U32(head, 0x00010000); U32(head, 0x00010000); U32(head, 0);  // checksum adjustment later
    U32(head, 0x5F0F3CF5); U16(head, 0x0003); U16(head, face->units_per_EM);
    for (int i = 0; i < 4; ++i) U32(head, 0);  // created and modified: none, so builds repeat
    I16(head, xMin); I16(head, yMin); I16(head, xMax); I16(head, yMax);
    // The 1 before the final 0 declares 32-bit loca offsets and must match the U32 entries written
    // above.
    U16(head, bold ? 1 : 0); U16(head, 8); I16(head, 2); I16(head, 1); I16(head, 0);

    Bytes& hh = tables["hhea"];
    U32(hh, 0x00010000); I16(hh, hhea->Ascender); I16(hh, hhea->Descender); I16(hh, hhea->Line_Gap);
    U16(hh, static_cast<unsigned>(maxAdvance)); I16(hh, minLsb); I16(hh, minRsb); I16(hh, maxExtent);
    I16(hh, 1); I16(hh, 0); I16(hh, 0);
    for (int i = 0; i < 4; ++i) I16(hh, 0);
    // The metric count equals the glyph count because hmtx holds a full advance and bearing pair
    // for every glyph.
    I16(hh, 0); U16(hh, static_cast<unsigned>(count));

    Bytes& maxp = tables["maxp"];
    U32(maxp, 0x00010000); U16(maxp, static_cast<unsigned>(count)); U16(maxp, static_cast<unsigned>(maxPoints));
    // The composite limits are 0 because all glyphs are written as simple ones.
    U16(maxp, static_cast<unsigned>(maxContours)); U16(maxp, 0); U16(maxp, 0); U16(maxp, 2);
    for (int i = 0; i < 8; ++i) U16(maxp, 0);

    uint32_t first = 0xFFFF, last = 0;
    for (const Glyph& g : glyphs)
        if (g.code) { first = std::min(first, g.code); last = std::max(last, g.code); }
    Bytes& o2 = tables["OS/2"];
    U16(o2, 4); I16(o2, os2->xAvgCharWidth); U16(o2, os2->usWeightClass); U16(o2, os2->usWidthClass);
    U16(o2, 0);  // installable
    I16(o2, os2->ySubscriptXSize); I16(o2, os2->ySubscriptYSize); I16(o2, os2->ySubscriptXOffset);
    I16(o2, os2->ySubscriptYOffset); I16(o2, os2->ySuperscriptXSize); I16(o2, os2->ySuperscriptYSize);
    I16(o2, os2->ySuperscriptXOffset); I16(o2, os2->ySuperscriptYOffset); I16(o2, os2->yStrikeoutSize);
    I16(o2, os2->yStrikeoutPosition); I16(o2, os2->sFamilyClass);
    for (int i = 0; i < 10; ++i) U8(o2, os2->panose[i]);
    U32(o2, 0x00000007); U32(o2, 0); U32(o2, 0); U32(o2, 0);  // Basic Latin, Latin-1, Latin Extended-A
    for (char c : std::string("NONE")) U8(o2, static_cast<unsigned char>(c));
    U16(o2, bold ? 0x20 : 0x40); U16(o2, first); U16(o2, std::min<uint32_t>(last, 0xFFFF));
    I16(o2, os2->sTypoAscender); I16(o2, os2->sTypoDescender); I16(o2, os2->sTypoLineGap);
    U16(o2, os2->usWinAscent); U16(o2, os2->usWinDescent);
    U32(o2, 0x00000001); U32(o2, 0);  // Latin 1 code page
    I16(o2, os2->sxHeight); I16(o2, os2->sCapHeight); U16(o2, 0); U16(o2, 0x20); U16(o2, 0);

    // cmap: one format 4 subtable; glyphs are in code order, so each run of codes is a segment.
    struct Segment { uint32_t start, end; int gid; };
    std::vector<Segment> segs;
    // Starts at 1 because .notdef has no character code.
    for (int gid = 1; gid < count; ++gid) {
        const uint32_t c = glyphs[gid].code;
        if (c > 0xFFFF) continue;
        // A segment grows only while code and glyph number rise together. If no character is
        // missing, 0x20 to 0x7E are glyphs 1 to 95, and 0xA0 opens a new segment at glyph 96.
        if (!segs.empty() && segs.back().end + 1 == c && segs.back().gid + static_cast<int>(c - segs.back().start) == gid)
            segs.back().end = c;
        else
            segs.push_back({c, c, gid});
    }
    // Format 4 must end with a segment for 0xFFFF. Its delta of 1 below wraps the code to glyph 0.
    segs.push_back({0xFFFF, 0xFFFF, 0});
    const unsigned segCount = static_cast<unsigned>(segs.size());
    unsigned searchRange = 2, entrySelector = 0;
    // Finds twice the largest power of two that fits in segCount. Ten segments give a range of 16,
    // a selector of 3 and a remaining shift of 4.
    while (searchRange * 2 <= segCount * 2) { searchRange *= 2; ++entrySelector; }
    Bytes sub;
    U16(sub, 4); U16(sub, 0); U16(sub, 0);  // length set below
    U16(sub, segCount * 2); U16(sub, searchRange); U16(sub, entrySelector); U16(sub, segCount * 2 - searchRange);
    for (const Segment& s : segs) U16(sub, s.end);
    U16(sub, 0);
    for (const Segment& s : segs) U16(sub, s.start);
    // Readers add this delta to the code modulo 65536. For 0xA0 at glyph 96 it is -64, stored as
    // 0xFFC0, and 0xA0 + 0xFFC0 wraps to 96.
    for (const Segment& s : segs) U16(sub, s.gid ? static_cast<uint16_t>(s.gid - static_cast<int>(s.start)) : 1);
    // Zero range offsets tell readers to use the delta alone, so no glyph array follows.
    for (size_t i = 0; i < segs.size(); ++i) U16(sub, 0);
    sub[2] = static_cast<uint8_t>(sub.size() >> 8);
    sub[3] = static_cast<uint8_t>(sub.size());
    Bytes& cmap = tables["cmap"];
    // The subtable starts at byte 12, after the 4-byte header and one 8-byte encoding record.
    U16(cmap, 0); U16(cmap, 1); U16(cmap, 3); U16(cmap, 1); U32(cmap, 12);
    cmap.insert(cmap.end(), sub.begin(), sub.end());

    Bytes& post = tables["post"];
    // Version 3 stores no glyph names.
    U32(post, 0x00030000); U32(post, 0); I16(post, face->underline_position); I16(post, face->underline_thickness);
    for (int i = 0; i < 5; ++i) U32(post, 0);

    // Names: ours, with the source's copyright and licence carried along as it asks.
    std::vector<std::pair<int, std::u16string>> names;
    // Keep the names in ascending id order, because the name table's records must be sorted.
    names.emplace_back(0, SourceName(face, 0));
    NameRecord(names, 1, family);
    NameRecord(names, 2, style);
    NameRecord(names, 3, family + " " + style + " (Cardmere Classic)");
    NameRecord(names, 4, style == "Regular" ? family : family + " " + style);
    NameRecord(names, 5, "Version 1.0");
    std::string ps;
    // A PostScript name may not contain spaces, so "My Font" with "Bold" becomes "MyFont-Bold".
    for (char c : family + "-" + style) if (c != ' ') ps += c;
    NameRecord(names, 6, ps);
    NameRecord(names, 10, "The fallback font of Cardmere Classic, made from " + std::string(face->family_name) + " " +
                              face->style_name + " by tools/fontgen.");
    names.emplace_back(13, SourceName(face, 13));
    names.emplace_back(14, SourceName(face, 14));
    Bytes& name = tables["name"];
    Bytes strings;
    std::vector<std::pair<int, std::u16string>> kept;
    // Filtering comes first because the record count and the start of the string storage depend on
    // it: ten names put the strings at 6 + 120 = 126.
    for (auto& n : names) if (!n.second.empty()) kept.push_back(n);
    U16(name, 0); U16(name, static_cast<unsigned>(kept.size())); U16(name, static_cast<unsigned>(6 + 12 * kept.size()));
    for (const auto& [id, text] : kept) {
        U16(name, 3); U16(name, 1); U16(name, 0x409); U16(name, static_cast<unsigned>(id));
        // Length and offset are in bytes, and the offset is read before this string is appended.
        U16(name, static_cast<unsigned>(text.size() * 2)); U16(name, static_cast<unsigned>(strings.size()));
        for (char16_t ch : text) U16(strings, ch);
    }
    name.insert(name.end(), strings.begin(), strings.end());

    // The file: directory, then each table on a four-byte boundary.
    const unsigned numTables = static_cast<unsigned>(tables.size());
    unsigned range = 1, selector = 0;
    while (range * 2 <= numTables) { range *= 2; ++selector; }
    Bytes file;
    U32(file, 0x00010000); U16(file, numTables); U16(file, range * 16); U16(file, selector);
    U16(file, numTables * 16 - range * 16);
    // Table data starts right after the directory: with ten tables, at 12 + 160 = 172.
    uint32_t offset = 12 + 16 * numTables;
    size_t headOffset = 0;
    for (auto& [tag, data] : tables) {
        for (char c : tag) U8(file, static_cast<unsigned char>(c));
        // head is summed while its adjustment field is still 0, as the format requires. The length
        // recorded is the one without padding.
        U32(file, Checksum(data)); U32(file, offset); U32(file, static_cast<uint32_t>(data.size()));
        if (tag == "head") headOffset = offset;
        // Rounds up to a multiple of four, so 5 bytes take 8. This must match the Pad4 in the next
        // loop, or the offsets would point to the wrong places.
        offset += static_cast<uint32_t>((data.size() + 3) / 4 * 4);
    }
    for (auto& [tag, data] : tables) {
        file.insert(file.end(), data.begin(), data.end());
        Pad4(file);
    }
    // Chosen so that the finished file sums to 0xB1B0AFBA. It has to be computed after all tables
    // are in place, with the field still zero.
    const uint32_t adjust = 0xB1B0AFBAu - Checksum(file);
    // The field lies 8 bytes into head, after two 32-bit values, and is stored high byte first.
    for (int k = 0; k < 4; ++k) file[headOffset + 8 + k] = static_cast<uint8_t>(adjust >> (24 - 8 * k));

    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // A stream that failed to open stays failed through the write, so a bad output path is caught
    // here too.
    if (!out) {
        std::fprintf(stderr, "fontgen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %d glyphs, %zu bytes\n", argv[2], count, file.size());
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    return 0;
}
