/*
 * Finds where sprites and character-map labels really draw by reading the decoded image behind
 * their texture. Pictures decodes each texture file once and keeps the result, a failed decode
 * included, until it is destroyed. Two walkers visit the pixels whose alpha is at least
 * DRAWN_ALPHA, one over a sprite's frame and one over a label's glyph cells. The box, point and
 * fill functions gather from them and map to the screen with the node's node-to-world transform.
 * The contrast and layout checks build on those, turning boxes and fills into gtest assertion
 * results whose messages describe the boxes.
 */
#include "DrawnBox.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

USING_NS_CC;

namespace fwtest {

// Failed decodes are stored as null entries, hence the check; the Images handed out by of() become
// invalid here.
Pictures::~Pictures() {
    for (auto& entry : _images) {
        if (entry.second != nullptr) {
            entry.second->release();
        }
    }
}

Image* Pictures::of(Texture2D* texture) {
    const std::string& path = texture->getPath();
    // A hit returns the stored result, null for a file that failed before, so a bad or missing
    // file is tried only once.
    auto found = _images.find(path);
    if (found != _images.end()) {
        return found->second;
    }
    auto* image = new Image();
    // An empty path, as a texture made in memory may have, and a file that will not decode both
    // end up cached as null.
    if (path.empty() || !image->initWithImageFile(path)) {
        image->release();
        image = nullptr;
    }
    _images[path] = image;
    return image;
}

namespace {

// Calls visit(x, y) with each drawn pixel of the sprite's frame, x from the frame's left and y from
// its top; false when the picture cannot be read pixel by pixel (rotated in its sheet, without alpha,
// trimmed).
template <typename Visit>
bool forEachDrawnPixel(Sprite* sprite, Pictures& pictures, Visit visit) {
    const Rect frame = sprite->getTextureRect();
    Image* image = sprite->getTexture() != nullptr ? pictures.of(sprite->getTexture()) : nullptr;
    // Reading pixel by pixel needs alpha and an unrotated, untrimmed frame: a trimmed frame's
    // content size differs from its texture rect, and rotation would swap the rows and columns.
    if (image == nullptr || !image->hasAlpha() || sprite->isTextureRectRotated() ||
        !frame.size.equals(sprite->getContentSize())) {
        return false;
    }
    const int x0 = static_cast<int>(frame.origin.x), y0 = static_cast<int>(frame.origin.y);
    const int w = static_cast<int>(frame.size.width), h = static_cast<int>(frame.size.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p =
                image->getData() + (static_cast<size_t>(y0 + y) * image->getWidth() + (x0 + x)) * 4;
            if (p[3] >= DRAWN_ALPHA) {
                visit(x, y);
            }
        }
    }
    return true;
}

} // namespace

Rect drawnBox(Sprite* sprite, Pictures& pictures) {
    const int w = static_cast<int>(sprite->getTextureRect().size.width);
    const int h = static_cast<int>(sprite->getTextureRect().size.height);
    // The starting extremes mean that right stays -1 when no pixel is visited, which marks a
    // readable frame with nothing drawn.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    const bool read = forEachDrawnPixel(sprite, pictures, [&](int x, int y) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    });
    // A frame that cannot be read keeps this whole content box, so it counts as drawn entirely.
    Rect local(Vec2::ZERO, sprite->getContentSize());
    if (read) {
        if (right < 0) {
            return Rect::ZERO;
        }
        // Mirrors the columns: with w 10, left 2 and right 5 become left 4 and right 7, the swap
        // keeping left the smaller.
        if (sprite->isFlippedX()) {
            std::swap(left, right);
            left = w - 1 - left;
            right = w - 1 - right;
        }
        // Image rows run down, node coordinates up.
        local = Rect(static_cast<float>(left), static_cast<float>(h - 1 - bottom), static_cast<float>(right - left + 1),
                     static_cast<float>(bottom - top + 1));
    }
    return RectApplyAffineTransform(local, sprite->getNodeToWorldAffineTransform());
}

std::vector<Vec2> drawnPoints(Sprite* sprite, Pictures& pictures) {
    std::vector<Vec2> points;
    const AffineTransform toWorld = sprite->getNodeToWorldAffineTransform();
    const int w = static_cast<int>(sprite->getTextureRect().size.width);
    const int h = static_cast<int>(sprite->getTextureRect().size.height);
    // When the picture cannot be read the walker visits nothing, so the result is empty rather
    // than whole.
    forEachDrawnPixel(sprite, pictures, [&](int x, int y) {
        const float column = sprite->isFlippedX() ? static_cast<float>(w - 1 - x) : static_cast<float>(x);
        // Image rows run down, node coordinates up.
        const Vec2 local(column + 0.5f, static_cast<float>(h - 1 - y) + 0.5f);
        points.push_back(PointApplyAffineTransform(local, toWorld));
    });
    return points;
}

namespace {

// Calls visit with each opaque glyph pixel of the label, in the label's own space (x right, y up).
template <typename CharMap, typename Visit>
bool forEachGlyphPixel(CharMap* label, int cellWidth, int cellHeight, char first, Pictures& pictures, Visit visit) {
    Texture2D* texture = label->getTexture();
    Image* image = texture != nullptr ? pictures.of(texture) : nullptr;
    if (image == nullptr || !image->hasAlpha() || cellWidth <= 0 || cellHeight <= 0) {
        return false;
    }
    // Glyph cells are laid out left to right, top to bottom, in rows of perRow cells; an image
    // narrower than one cell gives 0, and then no glyph is read.
    const int perRow = image->getWidth() / cellWidth;
    const std::string& text = label->getString();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cell is the character's distance from first: with first '/', the character '3' is
        // cell 4, at 4 cell widths along if perRow is above 4.
        const int cell = static_cast<unsigned char>(text[i]) - static_cast<unsigned char>(first);
        // Characters before first have no cell and are skipped, but they still take up their slot
        // of the label's x positions.
        if (cell < 0 || perRow <= 0) {
            continue;
        }
        const int cellX = (cell % perRow) * cellWidth, cellY = (cell / perRow) * cellHeight;
        // The bounds on both loops stop a cell that runs past the image's edge from reading
        // outside it.
        for (int y = 0; y < cellHeight && cellY + y < image->getHeight(); ++y) {
            for (int x = 0; x < cellWidth && cellX + x < image->getWidth(); ++x) {
                const unsigned char* p =
                    image->getData() + (static_cast<size_t>(cellY + y) * image->getWidth() + (cellX + x)) * 4;
                if (p[3] >= DRAWN_ALPHA) {
                    // Each character is placed one full cell width after the last, and y is
                    // flipped within the cell so that it points up.
                    visit(static_cast<int>(i) * cellWidth + x, cellHeight - 1 - y, p);
                }
            }
        }
    }
    return true;
}

double luminance(const Color3B& colour) {
    // The sRGB relative luminance: each channel is linearised, then weighted, so white gives 1 and
    // black 0.
    auto linear = [](GLubyte channel) {
        const double c = channel / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.r) + 0.7152 * linear(colour.g) + 0.0722 * linear(colour.b);
}

template <typename CharMap>
Rect drawnGlyphBox(CharMap* label, int cellWidth, int cellHeight, char first, Pictures& pictures) {
    int left = INT_MAX, right = -1, bottom = INT_MAX, top = -1;
    const bool read =
        forEachGlyphPixel(label, cellWidth, cellHeight, first, pictures, [&](int x, int y, const unsigned char*) {
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
        });
    // As with sprites, an unreadable label counts as drawn over its whole content box, and a
    // readable one with no pixels gives a zero box.
    Rect local(Vec2::ZERO, label->getContentSize());
    if (read && right < 0) {
        return Rect::ZERO;
    }
    if (read) {
        // The walker already hands over y pointing up, so unlike drawnBox no row flip is needed
        // here.
        local = Rect(static_cast<float>(left), static_cast<float>(bottom), static_cast<float>(right - left + 1),
                     static_cast<float>(top - bottom + 1));
    }
    return RectApplyAffineTransform(local, label->getNodeToWorldAffineTransform());
}

} // namespace

Rect drawnCharMapBox(Label* label, int cellWidth, int cellHeight, char first, Pictures& pictures) {
    return drawnGlyphBox(label, cellWidth, cellHeight, first, pictures);
}

Rect drawnCharMapBox(LabelAtlas* label, int cellWidth, int cellHeight, char first, Pictures& pictures) {
    return drawnGlyphBox(label, cellWidth, cellHeight, first, pictures);
}

namespace {

using ColourCounts = std::map<std::tuple<int, int, int>, int>;

Color3B mostCommon(const ColourCounts& counts) {
    Color3B fill;
    int most = 0;
    // The map runs in ascending r, g, b order and only a strictly larger count replaces, so a tie
    // goes to the lowest colour; no counts at all return a default-constructed colour.
    for (const auto& [colour, count] : counts) {
        if (count > most) {
            most = count;
            fill = Color3B(static_cast<GLubyte>(std::get<0>(colour)), static_cast<GLubyte>(std::get<1>(colour)),
                           static_cast<GLubyte>(std::get<2>(colour)));
        }
    }
    return fill;
}

} // namespace

Color3B charMapFill(Label* label, int cellWidth, int cellHeight, char first, Pictures& pictures) {
    ColourCounts counts;
    forEachGlyphPixel(label, cellWidth, cellHeight, first, pictures, [&](int, int, const unsigned char* p) {
        // Only fully opaque pixels vote, so the blended edge pixels of the letters do not pull the
        // fill towards the background.
        if (p[3] == 255) {
            ++counts[{p[0], p[1], p[2]}];
        }
    });
    return mostCommon(counts);
}

Color3B drawnFill(Sprite* sprite, Pictures& pictures) {
    ColourCounts counts;
    const Rect frame = sprite->getTextureRect();
    Image* image = sprite->getTexture() != nullptr ? pictures.of(sprite->getTexture()) : nullptr;
    // image is the same cached pointer the walker used, and the walker visits only when that
    // pointer is not null, so the dereference needs no check.
    forEachDrawnPixel(sprite, pictures, [&](int x, int y) {
        const unsigned char* p =
            image->getData() + (static_cast<size_t>(static_cast<int>(frame.origin.y) + y) * image->getWidth() +
                                (static_cast<int>(frame.origin.x) + x)) *
                                   4;
        if (p[3] == 255) {
            ++counts[{p[0], p[1], p[2]}];
        }
    });
    return mostCommon(counts);
}

Color3B frameMiddleColour(const std::string& frameName, Pictures& pictures) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    Image* image = frame != nullptr && frame->getTexture() != nullptr ? pictures.of(frame->getTexture()) : nullptr;
    if (image == nullptr) {
        // A missing frame or picture fails the test but returns black, so the caller can go on and
        // report its own findings.
        ADD_FAILURE() << "no picture of the frame " << frameName;
        return Color3B::BLACK;
    }
    const Rect rect = frame->getRect();
    const int x = static_cast<int>(rect.getMidX()), y = static_cast<int>(rect.getMidY());
    // Pictures without alpha are read as 3 bytes per pixel, and ones with alpha as 4.
    const int channels = image->hasAlpha() ? 4 : 3;
    const unsigned char* p = image->getData() + (static_cast<size_t>(y) * image->getWidth() + x) * channels;
    return Color3B(p[0], p[1], p[2]);
}

double contrastRatio(const Color3B& a, const Color3B& b) {
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 added to each side keeps the ratio finite; black on white gives 1.05 / 0.05 = 21,
    // and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

::testing::AssertionResult standsCentredOnBar(Sprite* words, Sprite* bar, float leastHeight, Pictures& pictures) {
    constexpr float SLACK = 2;
    // Both boxes come from drawn pixels, so transparent margins in either picture neither push the
    // words off the bar nor make them look centred.
    const Rect wordsBox = drawnBox(words, pictures), barBox = drawnBox(bar, pictures);
    const std::string boxes = "the words " + describe(wordsBox) + ", the bar " + describe(barBox);
    // The checks run in order and the first one that fails is reported: containment, then centring
    // within SLACK, then height.
    if (wordsBox.getMinX() < barBox.getMinX() || wordsBox.getMaxX() > barBox.getMaxX() ||
        wordsBox.getMinY() < barBox.getMinY() || wordsBox.getMaxY() > barBox.getMaxY()) {
        return ::testing::AssertionFailure() << "the words reach past their bar: " << boxes;
    }
    if (std::abs(wordsBox.getMidX() - barBox.getMidX()) > SLACK ||
        std::abs(wordsBox.getMidY() - barBox.getMidY()) > SLACK) {
        return ::testing::AssertionFailure() << "the words stand off the bar's middle: " << boxes;
    }
    if (wordsBox.size.height < leastHeight) {
        return ::testing::AssertionFailure()
               << "the words are " << wordsBox.size.height << " points high, not " << leastHeight << ": " << boxes;
    }
    return ::testing::AssertionSuccess() << boxes;
}

Rect screenBox(Node* node) {
    // Unlike drawnBox, this is the whole content box, transparent margins included.
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
}

std::string describe(const Rect& box) {
    std::ostringstream text;
    text << "(" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    return text.str();
}

::testing::AssertionResult priceAndWordRead(cocos2d::Label* price, int cellWidth, int cellHeight, cocos2d::Sprite* word,
                                            cocos2d::Sprite* button, const cocos2d::Color3B& face, Pictures& pictures) {
    constexpr double LEAST_CONTRAST = 3;
    constexpr float LEAST_WORD_HEIGHT = 16;
    constexpr float LEAST_GAP = 4;
    // The price's glyphs are read as a character map starting at '/'.
    const double priceContrast = contrastRatio(charMapFill(price, cellWidth, cellHeight, '/', pictures), face);
    if (priceContrast < LEAST_CONTRAST) {
        return ::testing::AssertionFailure() << "the price " << price->getString() << " at " << priceContrast << ":1";
    }
    const double wordContrast = contrastRatio(drawnFill(word, pictures), face);
    if (wordContrast < LEAST_CONTRAST) {
        return ::testing::AssertionFailure() << "the word at " << wordContrast << ":1";
    }
    const cocos2d::Rect priceBox = drawnCharMapBox(price, cellWidth, cellHeight, '/', pictures);
    const cocos2d::Rect wordBox = drawnBox(word, pictures);
    const cocos2d::Rect buttonBox = drawnBox(button, pictures);
    if (wordBox.size.height < LEAST_WORD_HEIGHT) {
        return ::testing::AssertionFailure() << "the word is small: " << describe(wordBox);
    }
    // The word must start at least LEAST_GAP right of the price's drawn end: a price ending at x
    // 100 needs the word to begin at 104 or further right.
    if (wordBox.getMinX() < priceBox.getMaxX() + LEAST_GAP) {
        return ::testing::AssertionFailure()
               << "the price " << describe(priceBox) << " runs into the word " << describe(wordBox);
    }
    // Likewise, the word's drawn end must stay at least 4 points inside the button's drawn right
    // edge.
    if (wordBox.getMaxX() > buttonBox.getMaxX() - LEAST_GAP) {
        return ::testing::AssertionFailure() << "the word " << describe(wordBox) << " runs off the button";
    }
    return ::testing::AssertionSuccess();
}

} // namespace fwtest
