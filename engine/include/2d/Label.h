#pragma once
// Text: a system font found by name (fontconfig; "黑体" reaches a font with CJK glyphs), a TTF file
// of the game, a character map (a texture of equal cells) or a BMFont. Sizes come from FreeType
// metrics (or the cells) and are the same headless and drawn; headless nothing is rasterised.
//
// Content size: the text's width (or the dimensions' width) by the lines times the line height (or
// the dimensions' height), plus twice the outline size. Lines wrap at the dimensions' width, or at
// the maximum line width, between words and around CJK characters. Anchored at the centre.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "2d/Node.h"
#include "renderer/CustomCommand.h"
#include "renderer/Protocols.h"
#include "renderer/QuadCommand.h"

namespace cocos2d {

class Texture2D;

struct LabelTextLayout;
namespace font {
struct RasterOptions;
}

struct TTFConfig {
    std::string fontFilePath;
    float fontSize;
    GlyphCollection glyphs;
    const char* customGlyphs;
    bool distanceFieldEnabled;
    int outlineSize;

    TTFConfig(const std::string& filePath = "", float size = 12,
              const GlyphCollection& glyphCollection = GlyphCollection::DYNAMIC,
              const char* customGlyphCollection = nullptr, bool useDistanceField = false, int outline = 0)
        : fontFilePath(filePath), fontSize(size), glyphs(glyphCollection), customGlyphs(customGlyphCollection),
          distanceFieldEnabled(useDistanceField), outlineSize(outline) {}
};

class Label : public Node, public LabelProtocol, public BlendProtocol {
public:
    enum class Overflow { NONE, CLAMP, SHRINK, RESIZE_HEIGHT };
    enum class LabelType { TTF, BMFONT, CHARMAP, STRING_TEXTURE };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    /** Null when the font file cannot be read. */
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    /** Null when the .fnt file or its page texture cannot be read. */
    static Label* createWithBMFont(const std::string& bmfontPath, const std::string& text,
                                   const TextHAlignment& hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    /** Cells of itemWidth x itemHeight, row by row across the texture, the first for startCharMap. */
    static Label* createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    /** A property list with "textureFilename", "itemWidth", "itemHeight", "firstChar". */
    static Label* createWithCharMap(const std::string& plistFile);

    virtual bool setTTFConfig(const TTFConfig& ttfConfig);
    virtual const TTFConfig& getTTFConfig() const { return _fontConfig; }
    virtual bool setBMFontFilePath(const std::string& bmfontFilePath, const Vec2& imageOffset = Vec2::ZERO);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    virtual bool setCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startCharMap);
    virtual bool setCharMap(const std::string& plistFile);
    virtual void setSystemFontName(const std::string& font);
    virtual const std::string& getSystemFontName() const { return _systemFont; }
    virtual void setSystemFontSize(float fontSize);
    virtual float getSystemFontSize() const { return _systemFontSize; }
    virtual void requestSystemFontRefresh() { markContentDirty(); }

    virtual void setString(const std::string& text) override;
    virtual const std::string& getString() const override { return _utf8Text; }
    int getStringNumLines();
    int getStringLength() { return static_cast<int>(_utf32Text.size()); }

    /** The fill colour of system-font and TTF text (setColor tints every kind). */
    virtual void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return _textColor; }
    virtual void enableShadow(const Color4B& shadowColor = Color4B::BLACK, const Size& offset = Size(2, -2),
                              int blurRadius = 0);
    /** System-font and TTF text; outlineSize -1 keeps the TTF config's. */
    virtual void enableOutline(const Color4B& outlineColor, int outlineSize = -1);
    virtual void enableGlow(const Color4B& glowColor);
    virtual void disableEffect();
    virtual void disableEffect(LabelEffect effect);
    bool isShadowEnabled() const { return _shadowEnabled; }
    float getOutlineSize() const { return _outlineSize; }
    const Color4B& getOutlineColor() const { return _outlineColor; }

    void setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    TextHAlignment getTextAlignment() const { return _hAlignment; }
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, _vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(_hAlignment, vAlignment); }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setMaxLineWidth(float maxLineWidth);
    float getMaxLineWidth() { return _maxLineWidth; }
    void setWidth(float width) { setDimensions(width, _labelHeight); }
    float getWidth() const { return _labelWidth; }
    void setHeight(float height) { setDimensions(_labelWidth, height); }
    float getHeight() const { return _labelHeight; }
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _labelDimensions; }
    void setLineHeight(float height);
    float getLineHeight() const;
    void setLineSpacing(float height);
    float getLineSpacing() const { return _lineSpacing; }
    void setAdditionalKerning(float space);
    float getAdditionalKerning() const { return _additionalKerning; }
    void enableWrap(bool enable);
    bool isWrapEnabled() const { return _enableWrap; }
    void setOverflow(Overflow overflow) { _overflow = overflow; }
    Overflow getOverflow() const { return _overflow; }
    void setClipMarginEnabled(bool clipEnabled) { _clipEnabled = clipEnabled; }
    bool isClipMarginEnabled() const { return _clipEnabled; }

    LabelType getLabelType() const { return _currentLabelType; }
    float getRenderingFontSize();
    /** Lays the text out again now if anything changed (done by the setters and getContentSize). */
    void updateContent();
    /** The texture drawn: the rasterised text (null headless) or the character map / BMFont page. */
    Texture2D* getTexture() const;

    virtual void setBlendFunc(const BlendFunc& blendFunc) override;
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    virtual bool isOpacityModifyRGB() const override { return _isOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool isOpacityModifyRGB) override;

    virtual const Size& getContentSize() const override;
    virtual Rect getBoundingBox() const override;
    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : explicit Label(TextHAlignment hAlignment = TextHAlignment::LEFT,
                                           TextVAlignment vAlignment = TextVAlignment::TOP);
    virtual ~Label();
    bool initWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                     const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                     TextVAlignment vAlignment = TextVAlignment::TOP);
    bool initWithTTF(const TTFConfig& ttfConfig, const std::string& text,
                     TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);

protected:
    struct BMFontChar {
        Rect rect;
        float xOffset = 0;
        float yOffset = 0;
        float xAdvance = 0;
    };

    void markContentDirty();
    void layoutText();
    void layoutCells();
    void rasterize();
    /** The laid-out text drawn into a new texture (null when it cannot be made). */
    Texture2D* rasterTexture(const font::RasterOptions& options, int width, int height);
    void updateQuadColors();
    void buildTextQuad(float width, float height);
    void addCellQuad(float x, float yTop, float width, float height, const Rect& texRect);
    virtual void updateColor() override;
    bool loadBMFont(const std::string& path);
    float outlineExtent() const;

    LabelType _currentLabelType;
    std::string _utf8Text;
    std::u32string _utf32Text;
    std::string _systemFont;
    float _systemFontSize;
    TTFConfig _fontConfig;
    std::string _bmFontPath;
    Vec2 _bmImageOffset;

    TextHAlignment _hAlignment;
    TextVAlignment _vAlignment;
    Size _labelDimensions;
    float _labelWidth;
    float _labelHeight;
    float _maxLineWidth;
    float _lineHeight; // 0: the font's
    float _lineSpacing;
    float _additionalKerning;
    bool _lineBreakWithoutSpaces;
    bool _enableWrap;
    bool _clipEnabled;
    Overflow _overflow;

    Color4B _textColor;
    bool _shadowEnabled;
    Color4B _shadowColor;
    Size _shadowOffset;
    float _outlineSize;
    Color4B _outlineColor;

    std::unique_ptr<LabelTextLayout> _textLayout; // lines and faces of system-font and TTF text
    bool _contentDirty;
    bool _rasterDirty;
    int _lineCount;
    float _fontLineHeight;

    // Character map / BMFont
    Texture2D* _atlasTexture;
    int _itemWidth;
    int _itemHeight;
    int _startChar;
    float _bmLineHeight;
    std::map<char32_t, BMFontChar> _bmChars;
    std::map<std::pair<char32_t, char32_t>, float> _bmKerning;

    // Drawing
    Texture2D* _textTexture;
    Texture2D* _shadowTexture; // the text's coverage in white, tinted by the shadow colour
    std::vector<V3F_C4B_T2F_Quad> _quads;
    std::vector<V3F_C4B_T2F_Quad> _shadowQuads;
    QuadCommand _quadCommand;
    QuadCommand _shadowCommand;
    BlendFunc _blendFunc;
    bool _isOpacityModifyRGB;
    bool _blendFuncSet;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Label);
};

} // namespace cocos2d
