/*
 * Turns font names and font files into FreeType faces, lays out UTF-32 text into lines of
 * positioned glyphs, and paints those lines into RGBA pixel buffers. Faces are created once and
 * kept in a static registry keyed by their source, so the raw Face pointers in a FaceChain stay
 * usable for the rest of the run; failures are cached too. A chain lists the requested face first
 * and the CJK fallback after it, and layoutText records for each glyph which chain entry supplies
 * it. rasterize then reads that layout back and draws an optional stroked outline pass under the
 * filled glyphs.
 */
#include "2d/FontEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "base/ResourceLog.h"
#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace cocos2d {
namespace font {

namespace {

// Starts FreeType on the first call only; a failed start is remembered as null, so every later
// caller gets null and face creation gives up without retrying.
FT_Library library() {
    static FT_Library lib = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        if (FT_Init_FreeType(&lib) != 0) {
            log("Label: FreeType does not start");
            lib = nullptr;
        }
    }
    return lib;
}

// FcInit runs once, at the first call, and its result is kept for all later calls.
bool fontconfigReady() {
    static bool ready = FcInit() == FcTrue;
    return ready;
}

} // namespace

/** One FreeType face with cached advances per size. */
class Face {
public:
    // The destructor body runs before the members are destroyed, so a memory face's _bytes still
    // exist while FT_Done_Face uses them.
    ~Face() {
        if (_face)
            FT_Done_Face(_face);
    }

    // Opens face number index of a font file (a collection such as .ttc holds several) and returns
    // null when FreeType is not running or cannot open it. The Unicode charmap is selected so that
    // codepoints can be looked up directly.
    static std::unique_ptr<Face> fromFile(const std::string& path, int index) {
        FT_Library lib = library();
        if (!lib)
            return nullptr;
        std::unique_ptr<Face> face(new Face());
        if (FT_New_Face(lib, path.c_str(), index, &face->_face) != 0) {
            face->_face = nullptr;
            return nullptr;
        }
        FT_Select_Charmap(face->_face, FT_ENCODING_UNICODE);
        return face;
    }

    // The bytes move into the Face because FreeType reads from that buffer, rather than a copy,
    // for as long as the face exists.
    static std::unique_ptr<Face> fromMemory(std::vector<unsigned char> bytes) {
        FT_Library lib = library();
        if (!lib || bytes.empty())
            return nullptr;
        std::unique_ptr<Face> face(new Face());
        face->_bytes = std::move(bytes);
        if (FT_New_Memory_Face(lib, face->_bytes.data(), static_cast<FT_Long>(face->_bytes.size()), 0, &face->_face) !=
            0) {
            face->_face = nullptr;
            return nullptr;
        }
        FT_Select_Charmap(face->_face, FT_ENCODING_UNICODE);
        return face;
    }

    FT_Face ft() const { return _face; }

    // FreeType maps a missing character to glyph index 0, so any non-zero index means the face
    // covers c.
    bool hasGlyph(char32_t c) const { return FT_Get_Char_Index(_face, c) != 0; }

    // Sizes are in 26.6 fixed point at 72 dpi, so one point equals one pixel: size 12.5 becomes
    // 800. The FreeType call is skipped when the rounded size is unchanged, which keeps repeated
    // metric queries at one size cheap.
    void setSize(float size) {
        auto size64 = static_cast<FT_F26Dot6>(std::lround(size * 64));
        if (size64 != _size64) {
            _size64 = size64;
            FT_Set_Char_Size(_face, 0, size64, 72, 72);
        }
    }

    // Metrics come in 26.6 units; the ascender is rounded up so that tall glyphs are not cut at
    // the top.
    float ascender(float size) {
        setSize(size);
        return std::ceil(_face->size->metrics.ascender / 64.0f);
    }

    // The descender is negative (below the baseline) and is rounded down, away from zero, for the
    // same reason.
    float descender(float size) {
        setSize(size);
        return std::floor(_face->size->metrics.descender / 64.0f);
    }

    float height(float size) {
        setSize(size);
        return std::ceil(_face->size->metrics.height / 64.0f);
    }

    // Advances are memoised per size and character: the key packs the 26.6 size into the upper 32
    // bits and the codepoint into the lower, so size 12 with 'A' gives (768 << 32) | 65. A glyph
    // that fails to load is cached with advance 0.
    float advance(char32_t c, float size) {
        auto size64 = static_cast<uint64_t>(std::lround(size * 64));
        uint64_t key = (size64 << 32) | static_cast<uint64_t>(c);
        auto it = _advances.find(key);
        if (it != _advances.end())
            return it->second;
        setSize(size);
        float value = 0;
        if (FT_Load_Glyph(_face, FT_Get_Char_Index(_face, c), FT_LOAD_DEFAULT) == 0)
            value = _face->glyph->advance.x / 64.0f;
        _advances[key] = value;
        return value;
    }

    // Returns the horizontal kerning in pixels between two characters of this face, or 0 when the
    // face has no kerning table or the lookup fails.
    float kerning(char32_t left, char32_t right, float size) {
        if (!FT_HAS_KERNING(_face))
            return 0;
        setSize(size);
        FT_Vector delta{0, 0};
        if (FT_Get_Kerning(_face, FT_Get_Char_Index(_face, left), FT_Get_Char_Index(_face, right), FT_KERNING_DEFAULT,
                           &delta) != 0)
            return 0;
        return delta.x / 64.0f;
    }

private:
    Face() = default;

    FT_Face _face = nullptr;
    std::vector<unsigned char> _bytes; // memory faces read from these
    // -1 matches no real size, so the first setSize call always reaches FreeType.
    FT_F26Dot6 _size64 = -1;
    std::unordered_map<uint64_t, float> _advances;
};

namespace {

// Owns every Face made here. Keys start with "sys:" for fontconfig files and "file:" for resource
// files, so one path reached both ways gives two faces. This file never removes entries, which
// keeps the pointers handed out in chains valid.
std::unordered_map<std::string, std::unique_ptr<Face>>& faces() {
    static std::unordered_map<std::string, std::unique_ptr<Face>> registry;
    return registry;
}

// Returns the cached face for one file and face index, creating it on first use; a file that fails
// stays null in the registry and is not reopened.
Face* faceForFile(const std::string& path, int index) {
    std::string key = "sys:" + path + "#" + std::to_string(index);
    auto& registry = faces();
    auto it = registry.find(key);
    if (it != registry.end())
        return it->second.get();
    std::unique_ptr<Face> face = Face::fromFile(path, index);
    Face* result = face.get();
    registry[key] = std::move(face); // a null entry remembers a failure
    return result;
}

// Any byte with the high bit set belongs to a multi-byte UTF-8 sequence, so this detects non-ASCII
// text without decoding it.
bool hasNonAscii(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Names of Chinese fonts that fontconfig may not know by name: they must reach a font with CJK glyphs.
bool isChineseFamily(const std::string& name) {
    // Matching is on lower-cased substrings, so "SimHei Bold" counts; any non-ASCII name counts
    // too, which covers family names written in Chinese.
    static const char* known[] = {"simhei", "simsun", "heiti", "stheiti", "microsoft yahei", "songti", "pingfang"};
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* family : known) {
        if (lower.find(family) != std::string::npos)
            return true;
    }
    return hasNonAscii(name);
}

struct Match {
    std::string file;
    int index = 0;
};

// Asks fontconfig for the best file for a family, optionally preferring Simplified Chinese and
// requiring one character. The config and default substitutions must run before FcFontMatch so
// that aliases and default properties take effect. An empty file in the result means fontconfig is
// unavailable or named no file; the pattern, the charset and the match are destroyed before
// returning.
Match fontconfigMatch(const std::string& family, bool chinese, char32_t mustHave) {
    Match match;
    if (!fontconfigReady())
        return match;
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (chinese)
        FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("zh-cn"));
    FcCharSet* charset = nullptr;
    if (mustHave) {
        charset = FcCharSetCreate();
        FcCharSetAddChar(charset, mustHave);
        FcPatternAddCharSet(pattern, FC_CHARSET, charset);
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, pattern, &result);
    if (found) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file)
            match.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch)
            match.index = index;
        FcPatternDestroy(found);
    }
    if (charset)
        FcCharSetDestroy(charset);
    FcPatternDestroy(pattern);
    return match;
}

// A face that has CJK glyphs (for characters other faces lack), or null when none is installed.
Face* cjkFallback() {
    // The search runs once per process, and its outcome, including none, is reused by every chain.
    static Face* fallback = nullptr;
    static bool searched = false;
    if (!searched) {
        searched = true;
        // Requests a Chinese-language font that has U+4E2D; the empty family lets fontconfig pick
        // any font.
        Match match = fontconfigMatch("", true, U'\u4E2D');
        if (!match.file.empty())
            fallback = faceForFile(match.file, match.index);
        // fontconfig returns its closest match even when no font has the character, so the glyph
        // is checked in FreeType before the face is used as the fallback.
        if (fallback && !fallback->hasGlyph(U'\u4E2D'))
            fallback = nullptr;
        if (!fallback)
            log("Label: no installed font has CJK glyphs; Chinese text will not show");
    }
    return fallback;
}

// Appends the CJK fallback unless the chain already holds it, for instance when a system font
// resolves to the same file and index as the fallback.
void addFallback(FaceChain* chain) {
    Face* fallback = cjkFallback();
    if (fallback && std::find(chain->faces.begin(), chain->faces.end(), fallback) == chain->faces.end())
        chain->faces.push_back(fallback);
}

// Compares the lower-cased ending with .ttf, .otf and .ttc; the name must be longer than the
// extension, so ".ttf" alone does not count.
bool isFontFileName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* ext : {".ttf", ".otf", ".ttc"}) {
        size_t n = std::strlen(ext);
        if (lower.size() > n && lower.compare(lower.size() - n, n, ext) == 0)
            return true;
    }
    return false;
}

} // namespace

// Runs the same fontconfig query as systemFont, without the fallback or any caching.
std::string systemFontFile(const std::string& name) {
    return fontconfigMatch(name, isChineseFamily(name), 0).file;
}

// Chains are cached per name, including empty ones, so the file checks, the fontconfig query and
// the log happen once per name. Callers get a copy of the cached chain.
FaceChain systemFont(const std::string& name) {
    static std::unordered_map<std::string, FaceChain> resolved;
    auto it = resolved.find(name);
    if (it != resolved.end())
        return it->second;
    FaceChain chain;
    // A font file of the game's resources may be named as a system font.
    if (isFontFileName(name) && FileUtils::getInstance()->isFileExist(name))
        chain = fileFont(name);
    // A resource file that FreeType cannot read leaves the chain empty, so the name then goes to
    // fontconfig as a family name.
    if (chain.empty()) {
        Match match = fontconfigMatch(name, isChineseFamily(name), 0);
        Face* face = match.file.empty() ? nullptr : faceForFile(match.file, match.index);
        if (face)
            chain.faces.push_back(face);
        // The fallback is added even when fontconfig found nothing, so CJK text can still show
        // from the fallback face alone.
        addFallback(&chain);
    }
    if (chain.empty())
        log("Label: no font found for \"%s\"", name.c_str());
    resolved[name] = chain;
    return chain;
}

// Resolves the path through FileUtils, reads the whole file and keys the face by its full path, so
// different relative spellings of one file share a face. An unreadable font is stored as null and
// yields an empty chain; only a readable face gets the CJK fallback. Unlike systemFont, the chain
// itself is rebuilt on each call.
FaceChain fileFont(const std::string& path) {
    FaceChain chain;
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(path);
    if (fullPath.empty()) {
        logMissingResource("Font file", path);
        return chain;
    }
    std::string key = "file:" + fullPath;
    auto& registry = faces();
    auto it = registry.find(key);
    Face* face = nullptr;
    if (it != registry.end()) {
        face = it->second.get();
    } else {
        Data data = FileUtils::getInstance()->getDataFromFile(fullPath);
        std::vector<unsigned char> bytes(data.getBytes(), data.getBytes() + data.getSize());
        std::unique_ptr<Face> made = Face::fromMemory(std::move(bytes));
        if (!made)
            log("Label: %s is not a font FreeType can read", path.c_str());
        face = made.get();
        registry[key] = std::move(made);
    }
    if (!face)
        return chain;
    chain.faces.push_back(face);
    addFallback(&chain);
    return chain;
}

// ---------------------------------------------------------------------------------------------
// Text

std::u32string utf8ToUtf32(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    size_t i = 0;
    // Decodes one sequence per step. The lead byte gives the number of continuation bytes
    // (110xxxxx one, 1110xxxx two, 11110xxx three) and its payload bits, and each continuation
    // byte must look like 10xxxxxx and adds six bits. Example: C3 A9 gives 0x03, then (0x03 << 6)
    // | 0x29 = 0xE9.
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        // extra is -1 for a byte that cannot start a sequence, such as a lone continuation byte
        // 0x80.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        char32_t code = extra <= 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        // A bad or truncated sequence yields one U+FFFD and decoding resumes at the next byte, so
        // the bytes after a broken lead are decoded on their own.
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Tests fixed codepoint ranges, among them the CJK ideographs, Hangul syllables, fullwidth forms
// and the supplementary ideographic plane, so Chinese and Korean text both wrap without spaces.
bool isCJK(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

namespace {

// U+3000 is the ideographic space, so fullwidth spacing counts like ASCII blanks for breaking and
// for trailing width.
bool isBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// Picks the first face in the chain that has c; when none has it the primary face is used so that
// its missing-glyph box is drawn, and -1 comes back only for an empty chain.
int faceFor(const FaceChain& chain, char32_t c) {
    if (chain.empty())
        return -1;
    for (size_t i = 0; i < chain.faces.size(); ++i) {
        if (chain.faces[i]->hasGlyph(c))
            return static_cast<int>(i);
    }
    return 0; // the first face's missing-glyph box
}

// Measures to the right edge of the last non-blank glyph, so trailing spaces left on a wrapped
// line neither widen it nor shift aligned text.
float lineWidthOf(const LayoutLine& line) {
    for (size_t i = line.glyphs.size(); i > 0; --i) {
        const GlyphPlacement& g = line.glyphs[i - 1];
        if (!isBlank(g.codepoint))
            return g.penX + g.advance;
    }
    return 0;
}

// Re-places the glyphs of a line from x = 0 (after moving them from another line).
void repack(LayoutLine* line, const FaceChain& chain, const LayoutOptions& options) {
    float pen = 0;
    for (size_t i = 0; i < line->glyphs.size(); ++i) {
        GlyphPlacement& g = line->glyphs[i];
        // Kerning is only looked up between neighbours from the same face, since glyph indices
        // from two faces cannot be paired.
        if (i > 0 && g.face >= 0 && g.face == line->glyphs[i - 1].face)
            pen += chain.faces[static_cast<size_t>(g.face)]->kerning(line->glyphs[i - 1].codepoint, g.codepoint,
                                                                     options.fontSize);
        g.penX = pen;
        pen += g.advance + options.additionalKerning;
    }
}

// A break before index is allowed when spaces are not required, after a blank, or on either side
// of a CJK character. Index 0 never qualifies, since breaking there would leave an empty line; at
// the end of the line the following glyph is taken as a blank.
bool canBreakBefore(const LayoutLine& line, size_t index, bool breakWithoutSpaces) {
    if (index == 0 || index > line.glyphs.size())
        return false;
    char32_t before = line.glyphs[index - 1].codepoint;
    char32_t at = index < line.glyphs.size() ? line.glyphs[index].codepoint : U' ';
    return breakWithoutSpaces || isBlank(before) || isCJK(before) || isCJK(at);
}

} // namespace

Layout layoutText(const FaceChain& chain, const std::u32string& text, const LayoutOptions& options) {
    Layout layout;
    // Sizes below one pixel are raised to 1, so metrics and the fallback advance stay positive.
    float size = std::max(options.fontSize, 1.0f);
    if (chain.empty()) {
        // No font at all: fixed metrics, still the same everywhere.
        layout.ascender = std::ceil(size * 0.9f);
        layout.lineHeight = std::ceil(size * 1.2f);
    } else {
        Face* primary = chain.faces[0];
        layout.ascender = primary->ascender(size);
        // The line height is at least ascender minus descender, so lines do not overlap when the
        // font's own height is smaller.
        layout.lineHeight = std::max(primary->height(size), primary->ascender(size) - primary->descender(size));
    }
    // An explicit line height replaces the font's, but the ascender still comes from the font.
    if (options.lineHeight > 0)
        layout.lineHeight = options.lineHeight;

    // The layout always has at least one line, even for empty text; each newline starts another
    // and carriage returns are dropped, so CRLF text gives the same lines.
    layout.lines.emplace_back();
    for (char32_t c : text) {
        if (c == U'\r')
            continue;
        if (c == U'\n') {
            layout.lines.emplace_back();
            continue;
        }
        LayoutLine* line = &layout.lines.back();
        GlyphPlacement glyph;
        glyph.codepoint = c;
        glyph.face = faceFor(chain, c);
        glyph.advance = glyph.face >= 0 ? chain.faces[static_cast<size_t>(glyph.face)]->advance(c, size) : size * 0.6f;
        float pen = 0;
        if (!line->glyphs.empty()) {
            const GlyphPlacement& last = line->glyphs.back();
            // Each pen position follows the previous glyph's advance plus the extra kerning, then
            // adds the font's kerning pair when both glyphs share a face.
            pen = last.penX + last.advance + options.additionalKerning;
            if (glyph.face >= 0 && glyph.face == last.face)
                pen += chain.faces[static_cast<size_t>(glyph.face)]->kerning(last.codepoint, c, size);
        }
        glyph.penX = pen;

        // A glyph overflows only if it is not first on its line and is not a blank; blanks may run
        // past the limit and are ignored in the width later. The 0.001 allowance keeps float
        // rounding from wrapping text that fits exactly.
        bool overflows = options.maxLineWidth > 0 && !line->glyphs.empty() && !isBlank(c) &&
                         pen + glyph.advance > options.maxLineWidth + 0.001f;
        if (overflows) {
            // Break at the last opportunity in the line, or before this glyph when there is none.
            size_t breakAt = line->glyphs.size();
            // Unless a break is allowed right before the new glyph, or the glyph is CJK and can
            // start a line anyway, the loop walks back to the last allowed break. Example at width
            // 100: for "hello worl" plus 'd', index 6 follows the space, so "worl" moves down and
            // 'd' joins it. With no break the word is split before the new glyph.
            if (!canBreakBefore(*line, breakAt, options.breakWithoutSpaces) && !isCJK(c)) {
                size_t i = line->glyphs.size();
                while (i > 0 && !canBreakBefore(*line, i, options.breakWithoutSpaces))
                    --i;
                if (i > 0)
                    breakAt = i;
            }
            // The moved glyphs still carry the old line's positions, so repack places them again
            // from x = 0 with kerning.
            LayoutLine next;
            next.glyphs.assign(line->glyphs.begin() + static_cast<long>(breakAt), line->glyphs.end());
            line->glyphs.erase(line->glyphs.begin() + static_cast<long>(breakAt), line->glyphs.end());
            // A new line starts without the blanks that ended the old one.
            while (!next.glyphs.empty() && isBlank(next.glyphs.front().codepoint))
                next.glyphs.erase(next.glyphs.begin());
            next.glyphs.push_back(glyph);
            repack(&next, chain, options);
            layout.lines.push_back(std::move(next));
            continue;
        }
        line->glyphs.push_back(glyph);
    }
    // Widths are measured once all breaking is done, since moving glyphs changes the lines.
    for (auto& line : layout.lines) {
        line.width = lineWidthOf(line);
        layout.maxWidth = std::max(layout.maxWidth, line.width);
    }
    return layout;
}

// ---------------------------------------------------------------------------------------------
// Raster

namespace {

// Paints onto a caller-owned RGBA buffer of width x height, four bytes per pixel with rows from
// the top; pixels outside it are clipped.
struct Canvas {
    int width;
    int height;
    std::vector<unsigned char>& pixels;

    // Premultiplied "over" of a coverage bitmap in one colour.
    void blend(const FT_Bitmap& bitmap, int left, int top, const Color4B& color) {
        // Glyph coverage scales the colour's alpha, then the colour goes over the destination in
        // premultiplied form: coverage 128 at alpha 255 gives alpha 128, so each channel becomes
        // colour * 128 / 255 + old * 127 / 255.
        for (unsigned int row = 0; row < bitmap.rows; ++row) {
            int y = top + static_cast<int>(row);
            if (y < 0 || y >= height)
                continue;
            // pitch is the byte stride of a bitmap row and may differ from its width.
            const unsigned char* src = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned int col = 0; col < bitmap.width; ++col) {
                int x = left + static_cast<int>(col);
                if (x < 0 || x >= width || src[col] == 0)
                    continue;
                unsigned int alpha = src[col] * color.a / 255;
                unsigned char* dst = &pixels[(static_cast<size_t>(y) * width + x) * 4];
                unsigned int inverse = 255 - alpha;
                dst[0] = static_cast<unsigned char>(color.r * alpha / 255 + dst[0] * inverse / 255);
                dst[1] = static_cast<unsigned char>(color.g * alpha / 255 + dst[1] * inverse / 255);
                dst[2] = static_cast<unsigned char>(color.b * alpha / 255 + dst[2] * inverse / 255);
                dst[3] = static_cast<unsigned char>(alpha + dst[3] * inverse / 255);
            }
        }
    }
};

// Draws one glyph with its origin at originX on the baseline. The fill pass renders an antialiased
// bitmap in the text colour; the outline pass strokes the vector outline with round caps and joins
// and fills the result in the outline colour. bitmap_top and top count upward from the baseline,
// so they are subtracted from it.
void drawGlyph(Canvas& canvas, Face* face, char32_t c, float size, int originX, int baseline,
               const RasterOptions& options, bool outlinePass) {
    FT_Face ft = face->ft();
    face->setSize(size);
    FT_UInt index = FT_Get_Char_Index(ft, c);
    if (!outlinePass) {
        if (FT_Load_Glyph(ft, index, FT_LOAD_RENDER) != 0)
            return;
        canvas.blend(ft->glyph->bitmap, originX + ft->glyph->bitmap_left, baseline - ft->glyph->bitmap_top,
                     options.textColor);
        return;
    }
    // FT_LOAD_NO_BITMAP skips embedded bitmaps so the stroker gets a vector outline; glyphs
    // without one get no outline.
    if (FT_Load_Glyph(ft, index, FT_LOAD_NO_BITMAP) != 0 || ft->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return;
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(library(), &stroker) != 0)
        return;
    // The stroker radius is in 26.6 units, so an outline size of 2 becomes 128.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(options.outlineSize * 64), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    FT_Glyph glyph = nullptr;
    // With destroy set, FT_Glyph_Stroke and FT_Glyph_To_Bitmap replace the glyph in place, so the
    // single FT_Done_Glyph below frees whichever form it ended in.
    if (FT_Get_Glyph(ft->glyph, &glyph) == 0 && FT_Glyph_Stroke(&glyph, stroker, 1) == 0 &&
        FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
        canvas.blend(bitmapGlyph->bitmap, originX + bitmapGlyph->left, baseline - bitmapGlyph->top,
                     options.outlineColor);
    }
    if (glyph)
        FT_Done_Glyph(glyph);
    FT_Stroker_Done(stroker);
}

} // namespace

// Returns a zeroed, transparent buffer of width x height x 4 bytes; nothing is drawn for an empty
// chain or a non-positive size.
std::vector<unsigned char> rasterize(const FaceChain& chain, const Layout& layout, float fontSize, int width,
                                     int height, const RasterOptions& options) {
    std::vector<unsigned char> pixels(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0) * 4, 0);
    if (chain.empty() || width <= 0 || height <= 0)
        return pixels;
    Canvas canvas{width, height, pixels};
    // The text area is inset by the outline size on every side so strokes at the edges stay in the
    // buffer; vertical alignment places the whole block of lines within that area.
    float inset = options.outlineSize > 0 ? options.outlineSize : 0;
    float areaWidth = width - 2 * inset;
    float areaHeight = height - 2 * inset;
    float blockHeight = layout.lineHeight * static_cast<float>(layout.lines.size());
    float top = inset;
    if (options.vAlignment == TextVAlignment::CENTER)
        top += (areaHeight - blockHeight) / 2;
    else if (options.vAlignment == TextVAlignment::BOTTOM)
        top += areaHeight - blockHeight;
    // Pass 0, the outline, runs only when an outline is set and covers all lines before pass 1
    // fills the glyphs, so fills sit on top of neighbouring outlines.
    for (int pass = options.outlineSize > 0 ? 0 : 1; pass < 2; ++pass) {
        float lineTop = top;
        for (const LayoutLine& line : layout.lines) {
            float left = inset;
            if (options.hAlignment == TextHAlignment::CENTER)
                left += (areaWidth - line.width) / 2;
            else if (options.hAlignment == TextHAlignment::RIGHT)
                left += areaWidth - line.width;
            // Each line's baseline is its top plus the font ascender, rounded to a whole pixel
            // row.
            int baseline = static_cast<int>(std::lround(lineTop + layout.ascender));
            for (const GlyphPlacement& glyph : line.glyphs) {
                // Blanks and faceless glyphs only take up space and are never drawn.
                if (glyph.face < 0 || isBlank(glyph.codepoint))
                    continue;
                int originX = static_cast<int>(std::lround(left + glyph.penX));
                drawGlyph(canvas, chain.faces[static_cast<size_t>(glyph.face)], glyph.codepoint, fontSize, originX,
                          baseline, options, pass == 0);
            }
            lineTop += layout.lineHeight;
        }
    }
    return pixels;
}

} // namespace font
} // namespace cocos2d
