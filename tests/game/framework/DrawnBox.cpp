#include "DrawnBox.h"

#include <algorithm>
#include <climits>
#include <sstream>

USING_NS_CC;

namespace fwtest {

Pictures::~Pictures() {
    for (auto& entry : _images) {
        if (entry.second != nullptr) {
            entry.second->release();
        }
    }
}

Image* Pictures::of(Texture2D* texture) {
    const std::string& path = texture->getPath();
    auto found = _images.find(path);
    if (found != _images.end()) {
        return found->second;
    }
    auto* image = new Image();
    if (path.empty() || !image->initWithImageFile(path)) {
        image->release();
        image = nullptr;
    }
    _images[path] = image;
    return image;
}

Rect drawnBox(Sprite* sprite, Pictures& pictures) {
    const Rect frame = sprite->getTextureRect();
    Image* image = sprite->getTexture() != nullptr ? pictures.of(sprite->getTexture()) : nullptr;
    Rect local(Vec2::ZERO, sprite->getContentSize());
    if (image != nullptr && image->hasAlpha() && !sprite->isTextureRectRotated() &&
        frame.size.equals(sprite->getContentSize())) {
        int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
        const int x0 = static_cast<int>(frame.origin.x), y0 = static_cast<int>(frame.origin.y);
        const int w = static_cast<int>(frame.size.width), h = static_cast<int>(frame.size.height);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const unsigned char* p =
                    image->getData() + (static_cast<size_t>(y0 + y) * image->getWidth() + (x0 + x)) * 4;
                if (p[3] >= DRAWN_ALPHA) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0) {
            return Rect::ZERO;
        }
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
    const Rect frame = sprite->getTextureRect();
    Image* image = sprite->getTexture() != nullptr ? pictures.of(sprite->getTexture()) : nullptr;
    if (image == nullptr || !image->hasAlpha() || sprite->isTextureRectRotated() ||
        !frame.size.equals(sprite->getContentSize())) {
        return points;
    }
    const AffineTransform toWorld = sprite->getNodeToWorldAffineTransform();
    const int x0 = static_cast<int>(frame.origin.x), y0 = static_cast<int>(frame.origin.y);
    const int w = static_cast<int>(frame.size.width), h = static_cast<int>(frame.size.height);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p =
                image->getData() + (static_cast<size_t>(y0 + y) * image->getWidth() + (x0 + x)) * 4;
            if (p[3] >= DRAWN_ALPHA) {
                const float column = sprite->isFlippedX() ? static_cast<float>(w - 1 - x) : static_cast<float>(x);
                // Image rows run down, node coordinates up.
                const Vec2 local(column + 0.5f, static_cast<float>(h - 1 - y) + 0.5f);
                points.push_back(PointApplyAffineTransform(local, toWorld));
            }
        }
    }
    return points;
}

Rect screenBox(Node* node) {
    return RectApplyAffineTransform(Rect(Vec2::ZERO, node->getContentSize()), node->getNodeToWorldAffineTransform());
}

std::string describe(const Rect& box) {
    std::ostringstream text;
    text << "(" << box.getMinX() << ", " << box.getMinY() << ") to (" << box.getMaxX() << ", " << box.getMaxY() << ")";
    return text.str();
}

} // namespace fwtest
