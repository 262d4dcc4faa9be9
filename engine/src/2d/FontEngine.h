#pragma once
// Fonts for labels: FreeType faces found by name through fontconfig (system fonts) or read through
// FileUtils (TTF files of the game), a fallback face with CJK glyphs for characters the first face
// lacks, glyph metrics, line layout and rasterisation. Layout uses the same metrics headless and
// drawn, so label sizes do not depend on having a window.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/ccTypes.h"

namespace cocos2d {
namespace font {

class Face;

/** A primary face and the faces tried, in order, for characters it lacks. */
struct FaceChain {
    std::vector<Face*> faces;
    bool empty() const { return faces.empty(); }
};

/** Faces for a system font name ("黑体", "Arial", ...): fontconfig's match, then a CJK fallback. */
FaceChain systemFont(const std::string& name);
/** Faces for a TTF/OTF file read through FileUtils, then the CJK fallback; empty when unreadable. */
FaceChain fileFont(const std::string& path);
/** The file fontconfig chose for a system font name (for logs and tests). */
std::string systemFontFile(const std::string& name);

struct GlyphPlacement {
    char32_t codepoint;
    int face;   // index in the chain, -1 for none (a fixed-size blank)
    float penX; // from the line's left edge
    float advance;
};

struct LayoutLine {
    std::vector<GlyphPlacement> glyphs;
    float width = 0; // without trailing blanks
};

struct LayoutOptions {
    float fontSize = 12;
    float maxLineWidth = 0; // 0: no wrapping
    bool breakWithoutSpaces = false;
    float additionalKerning = 0;
    float lineHeight = 0; // 0: the font's
};

struct Layout {
    std::vector<LayoutLine> lines;
    float lineHeight = 0;
    float ascender = 0;
    float maxWidth = 0;
};

/** Lines and glyph positions of text; the same with and without a GL context. */
Layout layoutText(const FaceChain& chain, const std::u32string& text, const LayoutOptions& options);

struct RasterOptions {
    Color4B textColor{255, 255, 255, 255};
    float outlineSize = 0;
    Color4B outlineColor{0, 0, 0, 255};
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
};

/**
 * Draws a layout into width x height premultiplied RGBA pixels (rows from the top). The text block
 * sits inset by the outline size and aligned within the area.
 */
std::vector<unsigned char> rasterize(const FaceChain& chain, const Layout& layout, float fontSize, int width,
                                     int height, const RasterOptions& options);

/** UTF-8 to UTF-32; invalid bytes become U+FFFD. */
std::u32string utf8ToUtf32(const std::string& text);

/** Whether c is a CJK character, which lines may break before and after. */
bool isCJK(char32_t c);

} // namespace font
} // namespace cocos2d
