/*
 * Defines three color types (bytes without alpha, bytes with alpha, and floats in 0 to 1), with
 * conversions and equality across all three, plus named color constants and standard blend factor
 * pairs. Byte to float divides by 255, while float to byte multiplies by 255 and truncates, so a
 * mixed comparison depends on which side is converted. A color without alpha counts as opaque: it
 * equals a four-channel color only when that alpha is full.
 */
#include "base/ccTypes.h"

namespace cocos2d {

Color3B::Color3B() : r(0), g(0), b(0) {}
Color3B::Color3B(GLubyte _r, GLubyte _g, GLubyte _b) : r(_r), g(_g), b(_b) {}
Color3B::Color3B(const Color4B& color) : r(color.r), g(color.g), b(color.b) {}
// Each channel is scaled by 255 and truncated when stored in a byte: 0.5 gives 127.5, stored as
// 127, which is why ORANGE uses 127 beside 0.5f.
Color3B::Color3B(const Color4F& color) : r(color.r * 255.0f), g(color.g * 255.0f), b(color.b * 255.0f) {}
bool Color3B::operator==(const Color3B& right) const {
    return r == right.r && g == right.g && b == right.b;
}
bool Color3B::operator==(const Color4B& right) const {
    return r == right.r && g == right.g && b == right.b && 255 == right.a;
}
// Compares in float space after dividing by 255 and needs exact float equality: a byte of 127
// gives about 0.498, which does not equal 0.5.
bool Color3B::operator==(const Color4F& right) const {
    return right.a == 1.0f && Color4F(*this) == right;
}
bool Color3B::operator!=(const Color3B& right) const {
    return !(*this == right);
}
bool Color3B::operator!=(const Color4B& right) const {
    return !(*this == right);
}
bool Color3B::operator!=(const Color4F& right) const {
    return !(*this == right);
}

// The default is all zero, so alpha is 0 and the color is fully transparent, unlike the BLACK
// constant.
Color4B::Color4B() : r(0), g(0), b(0), a(0) {}
Color4B::Color4B(GLubyte _r, GLubyte _g, GLubyte _b, GLubyte _a) : r(_r), g(_g), b(_b), a(_a) {}
Color4B::Color4B(const Color3B& color, GLubyte _a) : r(color.r), g(color.g), b(color.b), a(_a) {}
Color4B::Color4B(const Color4F& color) : r(color.r * 255), g(color.g * 255), b(color.b * 255), a(color.a * 255) {}
bool Color4B::operator==(const Color4B& right) const {
    return r == right.r && g == right.g && b == right.b && a == right.a;
}
bool Color4B::operator==(const Color3B& right) const {
    return r == right.r && g == right.g && b == right.b && a == 255;
}
bool Color4B::operator==(const Color4F& right) const {
    // Converts right to bytes first, so floats that truncate to the same byte match: 0.5 and 0.501
    // both give 127.
    return *this == Color4B(right);
}
bool Color4B::operator!=(const Color4B& right) const {
    return !(*this == right);
}
bool Color4B::operator!=(const Color3B& right) const {
    return !(*this == right);
}
bool Color4B::operator!=(const Color4F& right) const {
    return !(*this == right);
}

Color4F::Color4F() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
Color4F::Color4F(float _r, float _g, float _b, float _a) : r(_r), g(_g), b(_b), a(_a) {}
Color4F::Color4F(const Color3B& color, float _a)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(_a) {}
Color4F::Color4F(const Color4B& color)
    : r(color.r / 255.0f), g(color.g / 255.0f), b(color.b / 255.0f), a(color.a / 255.0f) {}
bool Color4F::operator==(const Color4F& right) const {
    return r == right.r && g == right.g && b == right.b && a == right.a;
}
bool Color4F::operator==(const Color3B& right) const {
    // Converts this color to bytes by truncation, so a red of 0.5 equals a byte of 127.
    return a == 1.0f && Color3B(*this) == right;
}
bool Color4F::operator==(const Color4B& right) const {
    // Converts right to floats, so only the exact quotient of each byte by 255 matches.
    return *this == Color4F(right);
}
bool Color4F::operator!=(const Color4F& right) const {
    return !(*this == right);
}
bool Color4F::operator!=(const Color3B& right) const {
    return !(*this == right);
}
bool Color4F::operator!=(const Color4B& right) const {
    return !(*this == right);
}

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::MAGENTA(255, 0, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::ORANGE(255, 127, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::YELLOW(255, 255, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::MAGENTA(255, 0, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::ORANGE(255, 127, 0, 255);
const Color4B Color4B::GRAY(166, 166, 166, 255);

const Color4F Color4F::WHITE(1, 1, 1, 1);
const Color4F Color4F::YELLOW(1, 1, 0, 1);
const Color4F Color4F::GREEN(0, 1, 0, 1);
const Color4F Color4F::BLUE(0, 0, 1, 1);
const Color4F Color4F::RED(1, 0, 0, 1);
const Color4F Color4F::MAGENTA(1, 0, 1, 1);
const Color4F Color4F::BLACK(0, 0, 0, 1);
const Color4F Color4F::ORANGE(1, 0.5f, 0, 1);
const Color4F Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);

// Each pair is a source factor then a destination factor; DISABLE keeps the source color as is and
// drops the destination, which amounts to no blending.
const BlendFunc BlendFunc::DISABLE = {GL_ONE, GL_ZERO};
// Suits colors already multiplied by alpha; the non-premultiplied pair applies alpha to the source
// itself, and ADDITIVE adds the alpha-weighted source onto what is already drawn.
const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED = {GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED = {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE = {GL_SRC_ALPHA, GL_ONE};

} // namespace cocos2d
