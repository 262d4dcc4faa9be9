/*
 * Declares the value types used for drawing and text: byte and float colours with conversions and
 * comparisons across the three kinds, texture coordinates, vertex and quad structs, blend factor
 * pairs, text alignment enums and font settings. The colour kinds convert into one another only
 * through explicit constructors, so a mixed expression always shows its conversion. In the vertex
 * and quad structs the member order is the memory order. The inline helpers at the end build
 * colours from separate channels or from a Color3B.
 */
#pragma once
// Colours, blend functions, vertex formats and text alignment of the engine.

#include <cstdint>
#include <string>

#include "math/Geometry.h"
#include "math/Vec3.h"
#include "platform/GL.h"

namespace cocos2d {

// Declared ahead because Color3B's converting constructors and mixed comparisons name both types
// before their definitions.
struct Color4B;
struct Color4F;

/** RGB colour, one byte per channel. */
struct Color3B {
    Color3B();
    Color3B(GLubyte _r, GLubyte _g, GLubyte _b);
    // Explicit, so a Color4B or Color4F given where a Color3B is expected needs a visible
    // conversion.
    explicit Color3B(const Color4B& color);
    explicit Color3B(const Color4F& color);

    bool operator==(const Color3B& right) const;
    bool operator==(const Color4B& right) const;
    bool operator==(const Color4F& right) const;
    bool operator!=(const Color3B& right) const;
    bool operator!=(const Color4B& right) const;
    bool operator!=(const Color4F& right) const;
    bool equals(const Color3B& other) const { return (*this == other); }

    GLubyte r;
    GLubyte g;
    GLubyte b;

    static const Color3B WHITE;
    static const Color3B YELLOW;
    static const Color3B BLUE;
    static const Color3B GREEN;
    static const Color3B RED;
    static const Color3B MAGENTA;
    static const Color3B BLACK;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

/** RGBA colour, one byte per channel. */
struct Color4B {
    Color4B();
    Color4B(GLubyte _r, GLubyte _g, GLubyte _b, GLubyte _a);
    // Alpha defaults to 255, so a converted Color3B comes out opaque unless another alpha is
    // passed.
    explicit Color4B(const Color3B& color, GLubyte _a = 255);
    explicit Color4B(const Color4F& color);

    void set(GLubyte _r, GLubyte _g, GLubyte _b, GLubyte _a) {
        r = _r;
        g = _g;
        b = _b;
        a = _a;
    }
    bool operator==(const Color4B& right) const;
    bool operator==(const Color3B& right) const;
    bool operator==(const Color4F& right) const;
    bool operator!=(const Color4B& right) const;
    bool operator!=(const Color3B& right) const;
    bool operator!=(const Color4F& right) const;

    GLubyte r;
    GLubyte g;
    GLubyte b;
    GLubyte a;

    static const Color4B WHITE;
    static const Color4B YELLOW;
    static const Color4B BLUE;
    static const Color4B GREEN;
    static const Color4B RED;
    static const Color4B MAGENTA;
    static const Color4B BLACK;
    static const Color4B ORANGE;
    static const Color4B GRAY;
};

/** RGBA colour, floats in [0, 1]. */
struct Color4F {
    Color4F();
    Color4F(float _r, float _g, float _b, float _a);
    // Alpha defaults to 1.0f, fully opaque, matching the 255 default of the byte version.
    explicit Color4F(const Color3B& color, float _a = 1.0f);
    explicit Color4F(const Color4B& color);

    bool operator==(const Color4F& right) const;
    bool operator==(const Color3B& right) const;
    bool operator==(const Color4B& right) const;
    bool operator!=(const Color4F& right) const;
    bool operator!=(const Color3B& right) const;
    bool operator!=(const Color4B& right) const;
    bool equals(const Color4F& other) const { return (*this == other); }

    GLfloat r;
    GLfloat g;
    GLfloat b;
    GLfloat a;

    static const Color4F WHITE;
    static const Color4F YELLOW;
    static const Color4F BLUE;
    static const Color4F GREEN;
    static const Color4F RED;
    static const Color4F MAGENTA;
    static const Color4F BLACK;
    static const Color4F ORANGE;
    static const Color4F GRAY;
};

struct Tex2F {
    Tex2F(float _u, float _v) : u(_u), v(_v) {}
    // Defaults to (0, 0).
    Tex2F() : u(0.f), v(0.f) {}
    GLfloat u;
    GLfloat v;
};

struct PointSprite {
    Vec2 pos;
    Color4B color;
    GLfloat size;
};

struct Quad2 {
    Vec2 tl;
    Vec2 tr;
    Vec2 bl;
    Vec2 br;
};

struct Quad3 {
    Vec3 bl;
    Vec3 br;
    Vec3 tl;
    Vec3 tr;
};

// Members lie in declaration order, so an array of these is one interleaved run of position,
// colour and texture coordinate per vertex.
struct V2F_C4B_T2F {
    Vec2 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V2F_C4B_PF {
    Vec2 vertices;
    Color4B colors;
    float pointSize;
};

struct V2F_C4F_T2F {
    Vec2 vertices;
    Color4F colors;
    Tex2F texCoords;
};

struct V3F_C4B_T2F {
    Vec3 vertices;
    Color4B colors;
    Tex2F texCoords;
};

struct V3F_T2F {
    Vec3 vertices;
    Tex2F texCoords;
};

struct V2F_C4B_T2F_Triangle {
    V2F_C4B_T2F a;
    V2F_C4B_T2F b;
    V2F_C4B_T2F c;
};

struct V2F_C4B_T2F_Quad {
    V2F_C4B_T2F bl;
    V2F_C4B_T2F br;
    V2F_C4B_T2F tl;
    V2F_C4B_T2F tr;
};

// Corners run tl, bl, tr, br here, unlike bl, br, tl, tr in the other quad types; code that
// indexes corners by position must keep to this order.
struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

struct V2F_C4F_T2F_Quad {
    V2F_C4F_T2F bl;
    V2F_C4F_T2F br;
    V2F_C4F_T2F tl;
    V2F_C4F_T2F tr;
};

struct V3F_T2F_Quad {
    V3F_T2F bl;
    V3F_T2F br;
    V3F_T2F tl;
    V3F_T2F tr;
};

struct T2F_Quad {
    Tex2F bl;
    Tex2F br;
    Tex2F tl;
    Tex2F tr;
};

struct AnimationFrameData {
    T2F_Quad texCoords;
    float delay;
    Size size;
};

/** Source and destination factors of the blend equation. */
struct BlendFunc {
    // src scales the incoming colour and dst the colour already in the target, as in the GL blend
    // equation.
    GLenum src;
    GLenum dst;

    static const BlendFunc DISABLE;
    static const BlendFunc ALPHA_PREMULTIPLIED;
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;

    bool operator==(const BlendFunc& a) const { return src == a.src && dst == a.dst; }
    bool operator!=(const BlendFunc& a) const { return src != a.src || dst != a.dst; }
    // Orders by src first and by dst only when src ties, a strict weak order that lets BlendFunc
    // serve as a key in ordered containers: {1, 5} < {2, 0} holds, and so does {1, 5} < {1, 6}.
    bool operator<(const BlendFunc& a) const { return src < a.src || (src == a.src && dst < a.dst); }
};

enum class TextVAlignment { TOP, CENTER, BOTTOM };

enum class TextHAlignment { LEFT, CENTER, RIGHT };

enum class GlyphCollection { DYNAMIC, NEHE, ASCII, CUSTOM };

enum class LabelEffect { NORMAL, OUTLINE, SHADOW, GLOW, ALL };

struct FontShadow {
    bool _shadowEnabled = false;
    Size _shadowOffset;
    float _shadowBlur = 0;
    float _shadowOpacity = 0;
};

struct FontStroke {
    bool _strokeEnabled = false;
    Color3B _strokeColor = Color3B::BLACK;
    GLubyte _strokeAlpha = 255;
    float _strokeSize = 0;
};

// Defaults: centred horizontally, top vertically, no fixed dimensions, opaque white fill, wrapping
// on, shadow and stroke off.
struct FontDefinition {
    std::string _fontName;
    int _fontSize = 0;
    TextHAlignment _alignment = TextHAlignment::CENTER;
    TextVAlignment _vertAlignment = TextVAlignment::TOP;
    Size _dimensions = Size::ZERO;
    Color3B _fontFillColor = Color3B::WHITE;
    GLubyte _fontAlpha = 255;
    FontShadow _shadow;
    FontStroke _stroke;
    bool _enableWrap = true;
    int _overflow = 0;
};

/** Converts a Color3B and an opacity to a Color4F. */
inline Color4F ccc4FFromccc3B(Color3B c) {
    // Each byte is divided by 255, so 255 gives 1.0 and 128 about 0.502; alpha is always 1.
    return Color4F(c.r / 255.f, c.g / 255.f, c.b / 255.f, 1.f);
}
inline Color3B ccc3(GLubyte r, GLubyte g, GLubyte b) {
    return Color3B(r, g, b);
}
inline Color4B ccc4(GLubyte r, GLubyte g, GLubyte b, GLubyte o) {
    return Color4B(r, g, b, o);
}

} // namespace cocos2d
