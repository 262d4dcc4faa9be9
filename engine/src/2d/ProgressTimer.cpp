/*
 * Draws a sprite only in part, as a bar or a radial wedge sized by a percentage. Each setter that
 * changes the shape stores its value and calls updateProgress, which clears the cached vertices
 * and indices and rebuilds them through vertexAt from the sprite's quad. Shapes are worked out in
 * unit coordinates, 0..1 across the quad. draw only submits that cached geometry with the sprite's
 * texture, program state and blend function. The sprite is retained while held, and color and
 * opacity are passed on to it.
 */
#include "2d/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "2d/Sprite.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// Returns an autoreleased timer, or nullptr when allocation fails or initWithSprite rejects the
// sprite, for example a null one.
ProgressTimer* ProgressTimer::create(Sprite* sp) {
    auto* timer = new (std::nothrow) ProgressTimer();
    if (timer && timer->initWithSprite(sp)) {
        timer->autorelease();
        return timer;
    }
    delete timer;
    return nullptr;
}

ProgressTimer::ProgressTimer()
    : _type(Type::RADIAL), _midpoint(0.5f, 0.5f), _barChangeRate(1, 1), _percentage(0), _sprite(nullptr),
      _reverseDirection(false) {}

ProgressTimer::~ProgressTimer() {
    CC_SAFE_RELEASE(_sprite);
}

// Sets the same defaults as the constructor, so a timer that is initialized again starts from a
// clean state.
bool ProgressTimer::initWithSprite(Sprite* sp) {
    if (!sp || !Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _reverseDirection = false;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1, 1);
    _percentage = 0;
    setSprite(sp);
    return true;
}

// Passing the sprite already held returns early. The new sprite is retained before the old one is
// released.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (_sprite == sprite)
        return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    if (_sprite) {
        setContentSize(_sprite->getContentSize());
        setGLProgramState(_sprite->getGLProgramState());
    }
    updateProgress();
}

void ProgressTimer::setType(Type type) {
    if (type != _type) {
        _type = type;
        updateProgress();
    }
}

void ProgressTimer::setPercentage(float percentage) {
    // For example, 120 becomes 100. A value equal to the stored one skips the rebuild.
    percentage = std::clamp(percentage, 0.0f, 100.0f);
    if (percentage != _percentage) {
        _percentage = percentage;
        updateProgress();
    }
}

void ProgressTimer::setReverseDirection(bool value) {
    if (value != _reverseDirection) {
        _reverseDirection = value;
        updateProgress();
    }
}

void ProgressTimer::setMidpoint(const Vec2& point) {
    // For example, (1.5, -0.2) becomes (1, 0).
    _midpoint = Vec2(std::clamp(point.x, 0.0f, 1.0f), std::clamp(point.y, 0.0f, 1.0f));
    updateProgress();
}

void ProgressTimer::setBarChangeRate(const Vec2& barChangeRate) {
    _barChangeRate = barChangeRate;
    updateProgress();
}

void ProgressTimer::setColor(const Color3B& color) {
    // Without a sprite the color is dropped. The rebuild is needed because vertexAt copies vertex
    // colors out of the sprite's quad.
    if (_sprite) {
        _sprite->setColor(color);
        updateProgress();
    }
}

const Color3B& ProgressTimer::getColor() const {
    return _sprite ? _sprite->getColor() : Node::getColor();
}

void ProgressTimer::setOpacity(GLubyte opacity) {
    if (_sprite) {
        _sprite->setOpacity(opacity);
        updateProgress();
    }
}

GLubyte ProgressTimer::getOpacity() const {
    return _sprite ? _sprite->getOpacity() : Node::getOpacity();
}

// Maps a unit point onto the sprite's quad. The position is interpolated along the bottom and left
// edges, so (0.5, 0.5) gives the quad's center. The color comes from the top-left corner only. The
// caller must have a sprite.
V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& alpha) const {
    const V3F_C4B_T2F_Quad& quad = _sprite->getQuad();
    float x = alpha.x;
    float y = alpha.y;
    V3F_C4B_T2F vertex;
    vertex.vertices = Vec3(quad.bl.vertices.x + (quad.br.vertices.x - quad.bl.vertices.x) * x,
                           quad.bl.vertices.y + (quad.tl.vertices.y - quad.bl.vertices.y) * y, 0);
    // Bilinear between the corners' texture coordinates, so rotated frames stay upright.
    auto mix = [&](float bl, float br, float tl, float tr) {
        return bl * (1 - x) * (1 - y) + br * x * (1 - y) + tl * (1 - x) * y + tr * x * y;
    };
    vertex.texCoords = Tex2F(mix(quad.bl.texCoords.u, quad.br.texCoords.u, quad.tl.texCoords.u, quad.tr.texCoords.u),
                             mix(quad.bl.texCoords.v, quad.br.texCoords.v, quad.tl.texCoords.v, quad.tr.texCoords.v));
    vertex.colors = quad.tl.colors;
    return vertex;
}

void ProgressTimer::updateProgress() {
    _vertices.clear();
    _indices.clear();
    // At 0% or without a sprite the geometry stays empty, and draw then submits nothing.
    if (!_sprite || _percentage <= 0)
        return;
    if (_type == Type::BAR)
        updateBar();
    else
        updateRadial();
}

void ProgressTimer::updateBar() {
    float alpha = _percentage / 100.0f;
    // Half the visible extent on each axis: axes that do not change stay whole.
    Vec2 half((1 - _barChangeRate.x + alpha * _barChangeRate.x) * 0.5f,
              (1 - _barChangeRate.y + alpha * _barChangeRate.y) * 0.5f);
    // Example: rate (1, 0), 40% and midpoint (0, 0.5) give half = (0.2, 0.5), min (-0.2, 0) and
    // max (0.2, 1). The shift below then gives (0, 0)..(0.4, 1).
    Vec2 min = _midpoint - half;
    Vec2 max = _midpoint + half;
    // Slide back inside 0..1 keeping the extent.
    if (min.x < 0) {
        max.x -= min.x;
        min.x = 0;
    }
    if (max.x > 1) {
        min.x -= max.x - 1;
        max.x = 1;
    }
    if (min.y < 0) {
        max.y -= min.y;
        min.y = 0;
    }
    if (max.y > 1) {
        min.y -= max.y - 1;
        max.y = 1;
    }
    // When the extent is wider than 1, the shift for max can push min below zero again.
    min.x = std::max(min.x, 0.0f);
    min.y = std::max(min.y, 0.0f);
    // Vertex order is top-left, bottom-left, top-right, bottom-right. The two triangles are 0-1-2
    // and 3-2-1.
    _vertices = {vertexAt(Vec2(min.x, max.y)), vertexAt(Vec2(min.x, min.y)), vertexAt(Vec2(max.x, max.y)),
                 vertexAt(Vec2(max.x, min.y))};
    _indices = {0, 1, 2, 3, 2, 1};
}

void ProgressTimer::updateRadial() {
    float alpha = _percentage / 100.0f;
    const float fullTurn = 2.0f * static_cast<float>(M_PI);
    // For example, 25% gives a quarter turn, π/2.
    float sweep = fullTurn * alpha;
    float direction = _reverseDirection ? -1.0f : 1.0f;
    const Vec2 m = _midpoint;

    // Where a ray from the midpoint at angle a (clockwise from up, or counter-clockwise) leaves the square.
    auto edgePoint = [&](float a) {
        // Angle 0 points up (+y), and growing angles turn toward +x unless reversed. t is the
        // distance to the nearest side the ray heads for. From the center at angle 0 that is t =
        // 0.5, which gives (0.5, 1).
        Vec2 d(direction * std::sin(a), std::cos(a));
        float t = 1e9f;
        if (d.x > 1e-6f)
            t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f)
            t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f)
            t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f)
            t = std::min(t, -m.y / d.y);
        return Vec2(std::clamp(m.x + d.x * t, 0.0f, 1.0f), std::clamp(m.y + d.y * t, 0.0f, 1.0f));
    };
    // The corners in sweep order with their angles.
    std::vector<std::pair<float, Vec2>> corners;
    for (const Vec2& c : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // Uses the same angle convention, wrapped into 0..2π. From the center the corners sit at
        // π/4, 3π/4, 5π/4 and 7π/4.
        float a = std::atan2(direction * (c.x - m.x), c.y - m.y);
        if (a < 0)
            a += fullTurn;
        corners.emplace_back(a, c);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });

    // The outline runs from the start edge point, through the corners strictly inside the sweep,
    // to the end point. At 25% from the center that is (0.5, 1), (1, 1), (1, 0.5).
    std::vector<Vec2> boundary{edgePoint(0)};
    for (const auto& corner : corners) {
        if (corner.first > 0 && corner.first < sweep)
            boundary.push_back(corner.second);
    }
    boundary.push_back(edgePoint(sweep));

    _vertices.push_back(vertexAt(m));
    for (const Vec2& p : boundary)
        _vertices.push_back(vertexAt(p));
    // Builds a fan from the midpoint, vertex 0. n outline points give n-1 triangles.
    for (size_t i = 1; i + 1 < _vertices.size(); ++i) {
        _indices.push_back(0);
        _indices.push_back(static_cast<unsigned short>(i));
        _indices.push_back(static_cast<unsigned short>(i + 1));
    }
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // With no geometry, sprite or texture, nothing is queued.
    if (_vertices.empty() || !_sprite || !_sprite->getTexture())
        return;
    TrianglesCommand::Triangles triangles{_vertices.data(), _indices.data(), static_cast<int>(_vertices.size()),
                                          static_cast<int>(_indices.size())};
    // The member command is refilled on each call with the current global Z order, transform and
    // flags before it is queued.
    _command.init(_globalZOrder, _sprite->getTexture(), _sprite->getGLProgramState(), _sprite->getBlendFunc(),
                  triangles, transform, flags);
    renderer->addCommand(&_command);
}

} // namespace cocos2d
