/*
 * Implements a scene node that shows a string in one of four ways: text from a system font name or
 * a TTF file, laid out and painted by the font engine into one texture shown on a single quad, or
 * characters from a character-map grid or a BMFont atlas, each on its own quad. Setters store
 * fields and call markContentDirty, which at once redoes the layout and sets the content size, so
 * sizes are right even without a GL context. Painting text waits for draw, which rasterises only
 * when a context exists and something changed. updateQuadColors rebuilds vertex colours and a
 * shifted shadow copy of the quads whenever quads or colours change.
 */
#include "2d/Label.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "2d/FontEngine.h"
#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

// Holds the last text layout so that painting uses exactly what layoutText measured, together with
// the chain and the font size that layout was made with.
struct LabelTextLayout {
    font::FaceChain chain;
    font::Layout layout;
    float fontSize = 0;
};

// ---------------------------------------------------------------------------------------------
// Creation

Label::Label(TextHAlignment hAlignment, TextVAlignment vAlignment)
    : _currentLabelType(LabelType::STRING_TEXTURE), _systemFont("Helvetica"), _systemFontSize(12),
      _hAlignment(hAlignment), _vAlignment(vAlignment), _labelWidth(0), _labelHeight(0), _maxLineWidth(0),
      _lineHeight(0), _lineSpacing(0), _additionalKerning(0), _lineBreakWithoutSpaces(false), _enableWrap(true),
      _clipEnabled(false), _overflow(Overflow::NONE), _textColor(Color4B::WHITE), _shadowEnabled(false),
      _shadowColor(Color4B::BLACK), _outlineSize(0), _outlineColor(Color4B::BLACK), _textLayout(new LabelTextLayout()),
      _contentDirty(true), _rasterDirty(true), _lineCount(0), _fontLineHeight(0), _atlasTexture(nullptr), _itemWidth(0),
      _itemHeight(0), _startChar(0), _bmLineHeight(0), _textTexture(nullptr), _shadowTexture(nullptr),
      _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _isOpacityModifyRGB(true), _blendFuncSet(false) {
    // The default anchor centres the label on its position.
    Node::init();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
}

// Drops the references this label holds on its atlas, text and shadow textures.
Label::~Label() {
    CC_SAFE_RELEASE(_atlasTexture);
    CC_SAFE_RELEASE(_textTexture);
    CC_SAFE_RELEASE(_shadowTexture);
}

Label* Label::create() {
    auto* label = new (std::nothrow) Label();
    label->autorelease();
    return label;
}

// Fields are set directly before setString, so the first layout, which setString triggers, already
// uses the chosen font, size and dimensions. The font name is not checked here; an unknown name
// goes to fontconfig at layout time.
Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label(hAlignment, vAlignment);
    label->_systemFont = font;
    label->_systemFontSize = fontSize;
    label->_labelDimensions = dimensions;
    label->_labelWidth = dimensions.width;
    label->_labelHeight = dimensions.height;
    label->setString(text);
    label->autorelease();
    return label;
}

// A font file FreeType cannot read makes initWithTTF fail, and the label is deleted before it is
// ever autoreleased.
Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new (std::nothrow) Label(hAlignment, vAlignment);
    if (label->initWithTTF(text, fontFilePath, fontSize, dimensions, hAlignment, vAlignment)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                            int maxLineWidth) {
    auto* label = new (std::nothrow) Label(hAlignment);
    if (label->initWithTTF(ttfConfig, text, hAlignment, maxLineWidth)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// Alignment and dimensions are stored before setTTFConfig because that call lays the label out at
// once.
bool Label::initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                        const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    _labelDimensions = dimensions;
    _labelWidth = dimensions.width;
    _labelHeight = dimensions.height;
    if (!setTTFConfig(TTFConfig(fontFilePath, fontSize)))
        return false;
    setString(text);
    return true;
}

bool Label::initWithTTF(const TTFConfig& ttfConfig, const std::string& text, TextHAlignment hAlignment,
                        int maxLineWidth) {
    _hAlignment = hAlignment;
    // A max line width only wraps when the label has no fixed width.
    _maxLineWidth = static_cast<float>(maxLineWidth);
    if (!setTTFConfig(ttfConfig))
        return false;
    setString(text);
    return true;
}

Label* Label::createWithBMFont(const std::string& bmfontPath, const std::string& text, const TextHAlignment& hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto* label = new (std::nothrow) Label(hAlignment);
    label->_maxLineWidth = static_cast<float>(maxLineWidth);
    if (label->setBMFontFilePath(bmfontPath, imageOffset)) {
        label->setString(text);
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new (std::nothrow) Label();
    if (label->setCharMap(charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    auto* label = new (std::nothrow) Label();
    if (label->setCharMap(texture, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

Label* Label::createWithCharMap(const std::string& plistFile) {
    auto* label = new (std::nothrow) Label();
    if (label->setCharMap(plistFile)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Fonts

bool Label::setTTFConfig(const TTFConfig& ttfConfig) {
    // fileFont is called here to test that the file is readable; its face stays in the registry,
    // so the layout's own call reuses it. On failure the label keeps its previous font and type.
    if (font::fileFont(ttfConfig.fontFilePath).empty())
        return false;
    _fontConfig = ttfConfig;
    _currentLabelType = LabelType::TTF;
    // A config without an outline leaves any outline already set in place.
    if (ttfConfig.outlineSize > 0)
        _outlineSize = static_cast<float>(ttfConfig.outlineSize);
    markContentDirty();
    return true;
}

void Label::setSystemFontName(const std::string& font) {
    // A call with the same name still goes through when the label is of another type, so it
    // switches a TTF or atlas label back to the system font.
    if (font == _systemFont && _currentLabelType == LabelType::STRING_TEXTURE)
        return;
    _systemFont = font;
    _currentLabelType = LabelType::STRING_TEXTURE;
    markContentDirty();
}

void Label::setSystemFontSize(float fontSize) {
    if (fontSize == _systemFontSize)
        return;
    _systemFontSize = fontSize;
    markContentDirty();
}

// The size text is drawn at: the TTF or system size, the cell height for character maps and the
// line height for BMFonts.
float Label::getRenderingFontSize() {
    switch (_currentLabelType) {
    case LabelType::TTF:
        return _fontConfig.fontSize;
    case LabelType::STRING_TEXTURE:
        return _systemFontSize;
    case LabelType::CHARMAP:
        return static_cast<float>(_itemHeight);
    case LabelType::BMFONT:
        return _bmLineHeight;
    }
    return 0;
}

bool Label::setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap) {
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) {
        log("Label: character map %s cannot be loaded", charMapFile.c_str());
        return false;
    }
    return setCharMap(texture, itemWidth, itemHeight, startCharMap);
}

bool Label::setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap) {
    if (!texture || itemWidth <= 0 || itemHeight <= 0) {
        log("Label: a character map needs a texture and cells of positive size");
        return false;
    }
    // The new texture is retained before the old one is released, so passing the current texture
    // again cannot free it.
    texture->retain();
    CC_SAFE_RELEASE(_atlasTexture);
    _atlasTexture = texture;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startCharMap;
    _currentLabelType = LabelType::CHARMAP;
    // The blend function follows the texture's alpha mode unless setBlendFunc chose one, and
    // opacity scales vertex RGB only for premultiplied textures.
    if (!_blendFuncSet)
        _blendFunc =
            texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _isOpacityModifyRGB = texture->hasPremultipliedAlpha();
    markContentDirty();
    return true;
}

// The description must provide the texture name, the cell width and height and the first
// character; the texture path is resolved next to the description file.
bool Label::setCharMap(const std::string& plistFile) {
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string fullPath = fileUtils->fullPathForFilename(plistFile);
    ValueMap dict = fullPath.empty() ? ValueMap() : fileUtils->getValueMapFromFile(fullPath);
    if (dict.empty() || !dict.count("textureFilename") || !dict.count("itemWidth") || !dict.count("itemHeight") ||
        !dict.count("firstChar")) {
        log("Label: character map description %s cannot be read", plistFile.c_str());
        return false;
    }
    std::string texturePath = fileUtils->fullPathFromRelativeFile(dict["textureFilename"].asString(), plistFile);
    return setCharMap(texturePath, dict["itemWidth"].asInt(), dict["itemHeight"].asInt(), dict["firstChar"].asInt());
}

bool Label::setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset) {
    // Type and path change only after the font loaded, so a failing file leaves the label as it
    // was.
    if (!loadBMFont(bmfontFilePath))
        return false;
    _bmFontPath = bmfontFilePath;
    _bmImageOffset = imageOffset;
    _currentLabelType = LabelType::BMFONT;
    markContentDirty();
    return true;
}

namespace {
// "key=value key2="quoted value"" into a map.
std::map<std::string, std::string> fntFields(const std::string& line) {
    // The first word, the line's tag, is skipped by starting at the first space. Example: page
    // id=0 file="a b.png" gives id "0" and file "a b.png". A quote with no end takes the rest of
    // the line, and a repeated key overwrites the earlier value.
    std::map<std::string, std::string> fields;
    size_t i = line.find(' ');
    while (i != std::string::npos && i < line.size()) {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t eq = line.find('=', i);
        if (eq == std::string::npos)
            break;
        std::string key = line.substr(i, eq - i);
        size_t valueStart = eq + 1;
        std::string value;
        if (valueStart < line.size() && line[valueStart] == '"') {
            size_t end = line.find('"', valueStart + 1);
            value = line.substr(valueStart + 1, end == std::string::npos ? std::string::npos : end - valueStart - 1);
            i = end == std::string::npos ? std::string::npos : end + 1;
        } else {
            size_t end = line.find(' ', valueStart);
            value = line.substr(valueStart, end == std::string::npos ? std::string::npos : end - valueStart);
            i = end;
        }
        fields[key] = value;
    }
    return fields;
}

// Missing keys read as 0, and atof also yields 0 for text that is not a number.
float fieldFloat(const std::map<std::string, std::string>& fields, const char* key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0.0f : static_cast<float>(std::atof(it->second.c_str()));
}
} // namespace

// Parses a text-format BMFont description line by line, keeping the line height, the image file of
// page 0, the characters of page 0 and the kerning pairs. No member changes until the page texture
// has loaded, so any failure leaves the previous font in place.
bool Label::loadBMFont(const std::string& path) {
    FileUtils* fileUtils = FileUtils::getInstance();
    std::string fullPath = fileUtils->fullPathForFilename(path);
    std::string text = fullPath.empty() ? std::string() : fileUtils->getStringFromFile(fullPath);
    if (text.empty()) {
        log("Label: BMFont %s cannot be read", path.c_str());
        return false;
    }
    std::map<char32_t, BMFontChar> chars;
    std::map<std::pair<char32_t, char32_t>, float> kerning;
    float lineHeight = 0;
    std::string pageFile;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Strips the carriage return of CRLF files so that it does not end up inside the last
        // value.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        auto fields = fntFields(line);
        // Each prefix includes its trailing space, so a "chars count=..." line is not taken as a
        // char line.
        if (line.compare(0, 7, "common ") == 0) {
            lineHeight = fieldFloat(fields, "lineHeight");
        } else if (line.compare(0, 5, "page ") == 0) {
            if (fieldFloat(fields, "id") == 0)
                pageFile = fields["file"];
        } else if (line.compare(0, 5, "char ") == 0) {
            if (fieldFloat(fields, "page") != 0)
                continue; // one page is supported
            BMFontChar ch;
            ch.rect = Rect(fieldFloat(fields, "x"), fieldFloat(fields, "y"), fieldFloat(fields, "width"),
                           fieldFloat(fields, "height"));
            ch.xOffset = fieldFloat(fields, "xoffset");
            ch.yOffset = fieldFloat(fields, "yoffset");
            ch.xAdvance = fieldFloat(fields, "xadvance");
            // Characters are keyed by codepoint; a repeated id replaces the earlier entry.
            chars[static_cast<char32_t>(fieldFloat(fields, "id"))] = ch;
        } else if (line.compare(0, 8, "kerning ") == 0) {
            kerning[{static_cast<char32_t>(fieldFloat(fields, "first")),
                     static_cast<char32_t>(fieldFloat(fields, "second"))}] = fieldFloat(fields, "amount");
        }
    }
    if (pageFile.empty() || lineHeight <= 0) {
        log("Label: BMFont %s has no page or line height", path.c_str());
        return false;
    }
    Texture2D* texture =
        Director::getInstance()->getTextureCache()->addImage(fileUtils->fullPathFromRelativeFile(pageFile, path));
    if (!texture) {
        log("Label: the page %s of BMFont %s cannot be loaded", pageFile.c_str(), path.c_str());
        return false;
    }
    texture->retain();
    CC_SAFE_RELEASE(_atlasTexture);
    _atlasTexture = texture;
    _bmChars = std::move(chars);
    _bmKerning = std::move(kerning);
    _bmLineHeight = lineHeight;
    if (!_blendFuncSet)
        _blendFunc =
            texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _isOpacityModifyRGB = texture->hasPremultipliedAlpha();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Text and layout settings

void Label::setString(const std::string& text) {
    // The early return needs the text to be decoded and laid out already; an empty string always
    // goes through and marks the label again.
    if (text == _utf8Text && !_contentDirty && !_utf32Text.empty())
        return;
    _utf8Text = text;
    _utf32Text = font::utf8ToUtf32(text);
    markContentDirty();
}

int Label::getStringNumLines() {
    // Lays out first if needed; the count is 0 for empty text even though the layout then holds
    // one empty line.
    updateContent();
    return _lineCount;
}

void Label::setTextColor(const Color4B& color) {
    if (color == _textColor)
        return;
    _textColor = color;
    // Colour does not affect the layout, so only the texture is repainted at the next draw.
    _rasterDirty = true;
}

void Label::enableShadow(const Color4B& shadowColor, const Size& offset, int blurRadius) {
    CC_UNUSED_PARAM(blurRadius);
    _shadowEnabled = true;
    _shadowColor = shadowColor;
    _shadowOffset = offset;
    _rasterDirty = true; // text labels rasterise their shadow's shape
    // Shadow quads are copies of the current quads, so they are rebuilt here with the new offset
    // and colour.
    updateQuadColors();
}

void Label::enableOutline(const Color4B& outlineColor, int outlineSize) {
    // Outlines apply only to system-font and TTF labels; on atlas labels the call changes nothing.
    if (_currentLabelType != LabelType::STRING_TEXTURE && _currentLabelType != LabelType::TTF)
        return;
    _outlineColor = outlineColor;
    // A positive size is used as given; otherwise an existing outline keeps its size and a new one
    // takes the config's outline size, at least 1.
    if (outlineSize > 0)
        _outlineSize = static_cast<float>(outlineSize);
    else if (_outlineSize <= 0)
        _outlineSize = static_cast<float>(std::max(_fontConfig.outlineSize, 1));
    // The label is laid out again because the outline widens it on every side.
    markContentDirty();
}

void Label::enableGlow(const Color4B& glowColor) {
    CC_UNUSED_PARAM(glowColor);
}

void Label::disableEffect() {
    disableEffect(LabelEffect::OUTLINE);
    disableEffect(LabelEffect::SHADOW);
}

void Label::disableEffect(LabelEffect effect) {
    // Only an existing outline triggers a new layout; ALL clears both effects.
    if ((effect == LabelEffect::OUTLINE || effect == LabelEffect::ALL) && _outlineSize > 0) {
        _outlineSize = 0;
        markContentDirty();
    }
    if (effect == LabelEffect::SHADOW || effect == LabelEffect::ALL) {
        _shadowEnabled = false;
        updateQuadColors();
    }
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (hAlignment == _hAlignment && vAlignment == _vAlignment)
        return;
    _hAlignment = hAlignment;
    _vAlignment = vAlignment;
    markContentDirty();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    if (breakWithoutSpace == _lineBreakWithoutSpaces)
        return;
    _lineBreakWithoutSpaces = breakWithoutSpace;
    markContentDirty();
}

void Label::setMaxLineWidth(float maxLineWidth) {
    // With a fixed width, wrapping follows that width and this setter is ignored; setDimensions
    // copies the width into _maxLineWidth instead.
    if (_labelWidth == 0 && maxLineWidth != _maxLineWidth) {
        _maxLineWidth = maxLineWidth;
        markContentDirty();
    }
}

void Label::setDimensions(float width, float height) {
    if (width == _labelWidth && height == _labelHeight)
        return;
    // Negative sizes become 0, which means the label takes that side's size from its text.
    _labelWidth = std::max(width, 0.0f);
    _labelHeight = std::max(height, 0.0f);
    _labelDimensions = Size(_labelWidth, _labelHeight);
    _maxLineWidth = _labelWidth;
    markContentDirty();
}

void Label::setLineHeight(float height) {
    if (height == _lineHeight)
        return;
    _lineHeight = height;
    markContentDirty();
}

// Returns the explicit line height when set, otherwise the font's from the last layout, without
// line spacing.
float Label::getLineHeight() const {
    const_cast<Label*>(this)->updateContent();
    return _lineHeight > 0 ? _lineHeight : _fontLineHeight;
}

void Label::setLineSpacing(float height) {
    if (height == _lineSpacing)
        return;
    _lineSpacing = height;
    markContentDirty();
}

void Label::setAdditionalKerning(float space) {
    if (space == _additionalKerning)
        return;
    _additionalKerning = space;
    markContentDirty();
}

void Label::enableWrap(bool enable) {
    if (enable == _enableWrap)
        return;
    _enableWrap = enable;
    markContentDirty();
}

void Label::setBlendFunc(const BlendFunc& blendFunc) {
    _blendFunc = blendFunc;
    // Remembers that the blend function was chosen, so later texture changes do not replace it.
    _blendFuncSet = true;
}

void Label::setOpacityModifyRGB(bool isOpacityModifyRGB) {
    if (isOpacityModifyRGB == _isOpacityModifyRGB)
        return;
    _isOpacityModifyRGB = isOpacityModifyRGB;
    updateQuadColors();
}

// ---------------------------------------------------------------------------------------------
// Layout

void Label::markContentDirty() {
    // Every layout change is applied at once rather than at draw, so the content size reported to
    // callers is always current, while painting stays deferred through _rasterDirty.
    _contentDirty = true;
    _rasterDirty = true;
    updateContent();
}

float Label::outlineExtent() const {
    bool textKind = _currentLabelType == LabelType::STRING_TEXTURE || _currentLabelType == LabelType::TTF;
    return textKind && _outlineSize > 0 ? _outlineSize : 0.0f;
}

void Label::updateContent() {
    if (!_contentDirty)
        return;
    _contentDirty = false;
    // A new layout always makes the painted texture stale.
    _rasterDirty = true;
    if (_currentLabelType == LabelType::STRING_TEXTURE || _currentLabelType == LabelType::TTF)
        layoutText();
    else
        layoutCells();
}

void Label::layoutText() {
    LabelTextLayout& text = *_textLayout;
    if (_currentLabelType == LabelType::TTF) {
        // The chain is fetched on each layout; the font engine caches faces and system-font
        // chains, so this mostly returns faces already made.
        text.chain = font::fileFont(_fontConfig.fontFilePath);
        text.fontSize = _fontConfig.fontSize;
    } else {
        text.chain = font::systemFont(_systemFont);
        text.fontSize = _systemFontSize;
    }
    float outline = outlineExtent();
    font::LayoutOptions options;
    options.fontSize = text.fontSize;
    // With wrapping on and a fixed width, lines wrap at the width minus the outline on both sides,
    // at least 1: width 200 with outline 2 wraps at 196. Otherwise _maxLineWidth applies, where 0
    // means no wrapping.
    options.maxLineWidth = (_enableWrap && _labelWidth > 0) ? std::max(_labelWidth - 2 * outline, 1.0f) : _maxLineWidth;
    options.breakWithoutSpaces = _lineBreakWithoutSpaces;
    options.additionalKerning = _additionalKerning;
    options.lineHeight = _lineHeight;
    text.layout = font::layoutText(text.chain, _utf32Text, options);
    // The font's line height is kept before spacing is added, for getLineHeight; the spaced height
    // then drives both sizing and painting.
    _fontLineHeight = text.layout.lineHeight;
    text.layout.lineHeight += _lineSpacing;

    _lineCount = _utf32Text.empty() ? 0 : static_cast<int>(text.layout.lines.size());
    // Free sizes come from the text: the widest line rounded up plus the outline on both sides,
    // and lines times spaced height minus one spacing plus the outline. Example: line height 24,
    // spacing 4 and three lines give 28 * 3 - 4 = 80, plus 4 for a 2-pixel outline.
    float width =
        _labelWidth > 0 ? _labelWidth : (_lineCount > 0 ? std::ceil(text.layout.maxWidth) + 2 * outline : 0.0f);
    float height = _labelHeight > 0
                       ? _labelHeight
                       : (_lineCount > 0 ? text.layout.lineHeight * _lineCount - _lineSpacing + 2 * outline : 0.0f);
    Node::setContentSize(Size(width, height));
}

// Texture coordinates are the pixel rectangle divided by the texture size, with v counting down
// from the texture's top row; the quad hangs down from yTop in node space, where y grows upward.
void Label::addCellQuad(float x, float yTop, float width, float height, const Rect& texRect) {
    float texWidth = static_cast<float>(_atlasTexture->getPixelsWide());
    float texHeight = static_cast<float>(_atlasTexture->getPixelsHigh());
    float u0 = texRect.origin.x / texWidth;
    float u1 = (texRect.origin.x + texRect.size.width) / texWidth;
    float v0 = texRect.origin.y / texHeight;
    float v1 = (texRect.origin.y + texRect.size.height) / texHeight;
    V3F_C4B_T2F_Quad quad;
    quad.tl.vertices = Vec3(x, yTop, 0);
    quad.bl.vertices = Vec3(x, yTop - height, 0);
    quad.tr.vertices = Vec3(x + width, yTop, 0);
    quad.br.vertices = Vec3(x + width, yTop - height, 0);
    quad.tl.texCoords = Tex2F(u0, v0);
    quad.bl.texCoords = Tex2F(u0, v1);
    quad.tr.texCoords = Tex2F(u1, v0);
    quad.br.texCoords = Tex2F(u1, v1);
    _quads.push_back(quad);
}

// Character maps and BMFonts: one quad per character from the atlas texture.
void Label::layoutCells() {
    // Without an atlas the label is empty and has zero size.
    _quads.clear();
    if (!_atlasTexture) {
        Node::setContentSize(Size::ZERO);
        return;
    }
    bool charMap = _currentLabelType == LabelType::CHARMAP;
    // An explicit line height replaces the cell height or BMFont line height; spacing is added in
    // both cases.
    float lineHeight = (_lineHeight > 0 ? _lineHeight : (charMap ? _itemHeight : _bmLineHeight)) + _lineSpacing;
    _fontLineHeight = charMap ? static_cast<float>(_itemHeight) : _bmLineHeight;

    // Split into lines with their widths.
    std::vector<std::u32string> lines(1);
    for (char32_t c : _utf32Text) {
        if (c == U'\n')
            lines.emplace_back();
        else if (c != U'\r')
            lines.back().push_back(c);
    }
    // Char-map cells all advance by the cell width. BMFont characters advance by xadvance plus the
    // kerning pair with the previous character plus the extra kerning; unknown characters advance
    // 0, and each line starts with previous 0.
    auto advanceOf = [&](char32_t c, char32_t previous) -> float {
        if (charMap)
            return static_cast<float>(_itemWidth);
        auto it = _bmChars.find(c);
        float advance = it == _bmChars.end() ? 0.0f : it->second.xAdvance;
        auto kern = _bmKerning.find({previous, c});
        return advance + (kern == _bmKerning.end() ? 0.0f : kern->second) + _additionalKerning;
    };
    std::vector<float> widths;
    float maxWidth = 0;
    for (const auto& line : lines) {
        float width = 0;
        char32_t previous = 0;
        for (char32_t c : line) {
            width += advanceOf(c, previous);
            previous = c;
        }
        widths.push_back(width);
        maxWidth = std::max(maxWidth, width);
    }
    _lineCount = _utf32Text.empty() ? 0 : static_cast<int>(lines.size());
    float contentWidth = _labelWidth > 0 ? _labelWidth : maxWidth;
    // The block is lines times spaced height minus one spacing, so no spacing is added under the
    // last line.
    float blockHeight = _lineCount > 0 ? lineHeight * _lineCount - _lineSpacing : 0.0f;
    float contentHeight = _labelHeight > 0 ? _labelHeight : blockHeight;
    Node::setContentSize(Size(contentWidth, contentHeight));

    // Lines run down from the top edge; vertical alignment moves them only when the height is
    // fixed, since otherwise the block fills the label.
    float top = contentHeight;
    if (_labelHeight > 0 && _vAlignment == TextVAlignment::CENTER)
        top -= (contentHeight - blockHeight) / 2;
    else if (_labelHeight > 0 && _vAlignment == TextVAlignment::BOTTOM)
        top -= contentHeight - blockHeight;

    int texWidth = _atlasTexture->getPixelsWide();
    int texHeight = _atlasTexture->getPixelsHigh();
    // The grid has as many columns and rows as whole cells fit in the texture, at least one of
    // each.
    int columns = charMap ? std::max(1, texWidth / _itemWidth) : 1;
    int rows = charMap ? std::max(1, texHeight / _itemHeight) : 1;
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = 0;
        // Each line aligns within the label width, which without fixed dimensions is the widest
        // line, so shorter lines centre or right-align under it.
        if (_hAlignment == TextHAlignment::CENTER)
            x = (contentWidth - widths[li]) / 2;
        else if (_hAlignment == TextHAlignment::RIGHT)
            x = contentWidth - widths[li];
        float lineTop = top - lineHeight * static_cast<float>(li);
        char32_t previous = 0;
        for (char32_t c : lines[li]) {
            float advance = advanceOf(c, previous);
            if (charMap) {
                // Cells are numbered from startChar left to right, then top to bottom. Example:
                // start 48, cell width 16 and a 160-pixel texture give ten columns, so '5' is cell
                // 5 at x = 80; characters outside the grid leave a gap of one cell.
                long index = static_cast<long>(c) - _startChar;
                if (index >= 0 && index < static_cast<long>(columns) * rows) {
                    Rect rect(static_cast<float>((index % columns) * _itemWidth),
                              static_cast<float>((index / columns) * _itemHeight), static_cast<float>(_itemWidth),
                              static_cast<float>(_itemHeight));
                    addCellQuad(x, lineTop, static_cast<float>(_itemWidth), static_cast<float>(_itemHeight), rect);
                }
            } else {
                auto it = _bmChars.find(c);
                // Characters with an empty rectangle, such as spaces, take up room without a quad.
                if (it != _bmChars.end() && it->second.rect.size.width > 0 && it->second.rect.size.height > 0) {
                    const BMFontChar& ch = it->second;
                    // The kerning part of the advance is recovered so it shifts this glyph; the
                    // image offset moves the atlas rectangle, and xoffset and yoffset place the
                    // glyph relative to the pen and the line top.
                    float kern = advance - ch.xAdvance - _additionalKerning;
                    Rect rect(ch.rect.origin + _bmImageOffset, ch.rect.size);
                    addCellQuad(x + kern + ch.xOffset, lineTop - ch.yOffset, ch.rect.size.width, ch.rect.size.height,
                                rect);
                }
            }
            x += advance;
            previous = c;
        }
    }
    updateQuadColors();
}

// System-font and TTF text: one quad showing the rasterised text.
void Label::buildTextQuad(float width, float height) {
    _quads.clear();
    V3F_C4B_T2F_Quad quad;
    // The quad covers the whole content size; v = 0 is at the top because font::rasterize writes
    // rows from the top.
    quad.tl.vertices = Vec3(0, height, 0);
    quad.bl.vertices = Vec3(0, 0, 0);
    quad.tr.vertices = Vec3(width, height, 0);
    quad.br.vertices = Vec3(width, 0, 0);
    quad.tl.texCoords = Tex2F(0, 0);
    quad.bl.texCoords = Tex2F(0, 1);
    quad.tr.texCoords = Tex2F(1, 0);
    quad.br.texCoords = Tex2F(1, 1);
    _quads.push_back(quad);
    updateQuadColors();
}

void Label::rasterize() {
    // The flag is cleared even when nothing can be painted, so an empty or oversized label is not
    // tried again until it changes.
    _rasterDirty = false;
    const Size& size = _contentSize;
    int width = static_cast<int>(std::ceil(size.width));
    int height = static_cast<int>(std::ceil(size.height));
    // Quads are cleared first, so any early return below leaves nothing to draw.
    _quads.clear();
    if (width <= 0 || height <= 0 || _utf32Text.empty())
        return;
    if (width > 16384 || height > 16384) {
        log("Label: %d x %d is too large to draw", width, height);
        return;
    }
    font::RasterOptions options;
    options.textColor = _textColor;
    options.outlineSize = outlineExtent();
    options.outlineColor = _outlineColor;
    options.hAlignment = _hAlignment;
    options.vAlignment = _vAlignment;
    Texture2D* texture = rasterTexture(options, width, height);
    if (!texture)
        return;
    // The new texture keeps the reference from its creation, and the old one is released only once
    // the new one exists.
    CC_SAFE_RELEASE(_textTexture);
    _textTexture = texture;
    CC_SAFE_RELEASE_NULL(_shadowTexture);
    if (_shadowEnabled) {
        // The shadow has the text's shape in the shadow colour, whatever colours the text itself has.
        options.textColor = Color4B::WHITE;
        options.outlineColor = Color4B::WHITE;
        // Painted white, the shadow texture takes its colour from the shadow quads' vertex colour.
        _shadowTexture = rasterTexture(options, width, height);
    }
    if (!_blendFuncSet)
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    // Painted textures are premultiplied, so opacity must scale vertex RGB as well.
    _isOpacityModifyRGB = true;
    buildTextQuad(size.width, size.height);
}

// Paints the stored layout at the font size it was made with and uploads it as a premultiplied
// RGBA8888 texture; returns null if the upload fails, and otherwise hands the caller the one
// reference.
Texture2D* Label::rasterTexture(const font::RasterOptions& options, int width, int height) {
    std::vector<unsigned char> pixels =
        font::rasterize(_textLayout->chain, _textLayout->layout, _textLayout->fontSize, width, height, options);
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture->initWithData(pixels.data(), static_cast<ssize_t>(pixels.size()), Texture2D::PixelFormat::RGBA8888,
                               width, height, Size(static_cast<float>(width), static_cast<float>(height)))) {
        delete texture;
        return nullptr;
    }
    texture->setPremultipliedAlpha(true);
    return texture;
}

void Label::updateQuadColors() {
    // With premultiplied textures the vertex colour is premultiplied too: colour 200 at opacity
    // 128 becomes 200 * 128 / 255 = 100.
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    if (_isOpacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    for (auto& quad : _quads)
        quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = color;
    // The shadow quads are always refreshed from the new quads; only with a shadow on are they
    // moved by the offset and recoloured, the shadow alpha scaled by the displayed opacity and its
    // RGB premultiplied by that. Example: alpha 255 at opacity 128 gives 128, and red 255 becomes
    // 128.
    _shadowQuads = _quads;
    if (_shadowEnabled) {
        GLubyte alpha = static_cast<GLubyte>(_shadowColor.a * _displayedOpacity / 255);
        Color4B shadow(static_cast<GLubyte>(_shadowColor.r * alpha / 255),
                       static_cast<GLubyte>(_shadowColor.g * alpha / 255),
                       static_cast<GLubyte>(_shadowColor.b * alpha / 255), alpha);
        for (auto& quad : _shadowQuads) {
            for (V3F_C4B_T2F* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
                v->vertices.x += _shadowOffset.width;
                v->vertices.y += _shadowOffset.height;
                v->colors = shadow;
            }
        }
    }
}

void Label::updateColor() {
    updateQuadColors();
}

Texture2D* Label::getTexture() const {
    // Atlas labels draw from their atlas, text labels from the painted texture, which is null
    // before the first paint.
    if (_currentLabelType == LabelType::CHARMAP || _currentLabelType == LabelType::BMFONT)
        return _atlasTexture;
    return _textTexture;
}

const Size& Label::getContentSize() const {
    // Content size depends on layout, so it is brought up to date first even from a const getter.
    const_cast<Label*>(this)->updateContent();
    return _contentSize;
}

Rect Label::getBoundingBox() const {
    const_cast<Label*>(this)->updateContent();
    return Node::getBoundingBox();
}

void Label::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    updateContent();
    bool textKind = _currentLabelType == LabelType::STRING_TEXTURE || _currentLabelType == LabelType::TTF;
    if (textKind) {
        // Headless there is nothing to rasterise for.
        if (!GL::isContextAvailable())
            return;
        // Painting happens here at most once per change, and only with a GL context.
        if (_rasterDirty || !_textTexture)
            rasterize();
    }
    Texture2D* texture = getTexture();
    if (_quads.empty() || !texture)
        return;
    // The shadow command is queued before the text's command; text labels use their white shadow
    // texture, and atlas labels reuse their atlas tinted by the shadow colour.
    if (_shadowEnabled) {
        Texture2D* shadowTexture = textKind && _shadowTexture ? _shadowTexture : texture;
        _shadowCommand.init(_globalZOrder, shadowTexture, getGLProgramState(), _blendFunc, _shadowQuads.data(),
                            static_cast<ssize_t>(_shadowQuads.size()), transform, flags);
        renderer->addCommand(&_shadowCommand);
    }
    _quadCommand.init(_globalZOrder, texture, getGLProgramState(), _blendFunc, _quads.data(),
                      static_cast<ssize_t>(_quads.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string Label::getDescription() const {
    return "<Label | Tag = " + std::to_string(_tag) + ", Label = '" + _utf8Text + "'>";
}

} // namespace cocos2d
