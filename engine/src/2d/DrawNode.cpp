/*
 * Collects solid-colour 2D shapes as triangles in one vertex and index list and draws them all
 * with a single triangles command. Each drawing call comes down to addTriangle, through addQuad,
 * addLine or addFan, so outlines become quads of the line width and filled shapes become triangle
 * fans. Shapes accumulate until clear, and colours are turned into premultiplied bytes as they are
 * added. Coordinates are in the node's space, and the transform is supplied at draw time.
 */
#include "2d/DrawNode.h"

#include <algorithm>
#include <cmath>

#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace cocos2d {

namespace {
// Colours are kept premultiplied, as the blend function expects.
Color4B premultiplied(const Color4F& color) {
    // Example: (1, 0.5, 0, 0.5) has a = 0.5 and becomes (128, 64, 0, 128); each channel is clamped
    // to 0..1 and scaled by alpha before rounding.
    float a = std::clamp(color.a, 0.0f, 1.0f);
    auto channel = [a](float c) { return static_cast<GLubyte>(std::lround(std::clamp(c, 0.0f, 1.0f) * a * 255)); };
    return Color4B(channel(color.r), channel(color.g), channel(color.b), static_cast<GLubyte>(std::lround(a * 255)));
}

std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY) {
    std::vector<Vec2> points;
    // Fewer than 3 segments are raised to 3. Points run counterclockwise from the start angle on
    // an ellipse scaled by scaleX and scaleY, and the first point is not repeated at the end.
    segments = std::max(segments, 3u);
    const float step = 2.0f * static_cast<float>(M_PI) / segments;
    for (unsigned int i = 0; i < segments; ++i) {
        float a = angle + step * i;
        points.emplace_back(center.x + radius * std::cos(a) * scaleX, center.y + radius * std::sin(a) * scaleY);
    }
    return points;
}
} // namespace

DrawNode* DrawNode::create(GLfloat defaultLineWidth) {
    auto* node = new (std::nothrow) DrawNode(defaultLineWidth);
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

DrawNode::DrawNode(GLfloat lineWidth) : _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _lineWidth(lineWidth) {}

DrawNode::~DrawNode() {}

bool DrawNode::init() {
    if (!Node::init())
        return false;
    // Position-and-colour shader, matching the null texture passed in draw.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    return true;
}

void DrawNode::clear() {
    // Both lists are emptied, so later shapes start from index 0 again and have the full vertex
    // budget.
    _vertices.clear();
    _indices.clear();
}

void DrawNode::addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color) {
    // 16-bit indices: one command holds at most 65536 vertices.
    if (_vertices.size() + 3 > static_cast<size_t>(Renderer::VBO_SIZE)) {
        // The flag is static, so the message appears once for all draw nodes together.
        static bool logged = false;
        if (!logged) {
            logged = true;
            log("DrawNode: too many shapes in one node; further ones are left out");
        }
        return;
    }
    Color4B c4 = premultiplied(color);
    // Vertices are never shared: each triangle appends three new ones, and each index equals its
    // vertex's position, so a quad costs six vertices.
    for (const Vec2* p : {&a, &b, &c}) {
        V3F_C4B_T2F vertex;
        vertex.vertices = Vec3(p->x, p->y, 0);
        vertex.colors = c4;
        vertex.texCoords = Tex2F();
        _indices.push_back(static_cast<unsigned short>(_vertices.size()));
        _vertices.push_back(vertex);
    }
}

void DrawNode::addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color) {
    addTriangle(a, b, c, color);
    addTriangle(a, c, d, color);
}

void DrawNode::addLine(const Vec2& a, const Vec2& b, float w, const Color4F& color) {
    Vec2 direction = b - a;
    float length = direction.length();
    // Zero-length lines add nothing, because no direction can be derived from them.
    if (length <= 0)
        return;
    Vec2 along = direction * (1.0f / length);
    // Example: a (0,0), b (10,0) and w 2 give a normal of (0,1) and an extend of (1,0), so the
    // quad spans x from -1 to 11 and y from -1 to 1.
    Vec2 normal(-along.y * w / 2, along.x * w / 2);
    Vec2 extend = along * (w / 2); // square ends, so joined lines meet
    Vec2 start = a - extend;
    Vec2 end = b + extend;
    addQuad(start + normal, end + normal, end - normal, start - normal, color);
}

void DrawNode::addFan(const std::vector<Vec2>& points, const Color4F& color) {
    // Every triangle shares points[0]: n points give n-2 triangles, and fewer than 3 points give
    // none.
    for (size_t i = 1; i + 1 < points.size(); ++i)
        addTriangle(points[0], points[i], points[i + 1], color);
}

void DrawNode::drawPoint(const Vec2& point, const float pointSize, const Color4F& color) {
    // A point is a square of side pointSize centred on it.
    float h = pointSize / 2;
    addQuad(Vec2(point.x - h, point.y - h), Vec2(point.x + h, point.y - h), Vec2(point.x + h, point.y + h),
            Vec2(point.x - h, point.y + h), color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color) {
    drawPoints(position, numberOfPoints, 1.0f, color);
}

void DrawNode::drawPoints(const Vec2* position, unsigned int numberOfPoints, const float pointSize,
                          const Color4F& color) {
    // A null array draws nothing.
    for (unsigned int i = 0; position && i < numberOfPoints; ++i)
        drawPoint(position[i], pointSize, color);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addLine(origin, destination, _lineWidth, color);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    // The two given corners are opposite, and the rect is axis-aligned in node space.
    drawRect(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color) {
    Vec2 points[4] = {p1, p2, p3, p4};
    drawPoly(points, 4, true, color);
}

void DrawNode::drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color) {
    // Each edge becomes a separate line with square ends. The closing edge is added only for more
    // than two points, so two points do not get a second line back.
    if (!poli || numberOfPoints < 2)
        return;
    for (unsigned int i = 0; i + 1 < numberOfPoints; ++i)
        addLine(poli[i], poli[i + 1], _lineWidth, color);
    if (closePolygon && numberOfPoints > 2)
        addLine(poli[numberOfPoints - 1], poli[0], _lineWidth, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          float scaleX, float scaleY, const Color4F& color) {
    std::vector<Vec2> points = circlePoints(center, radius, angle, segments, scaleX, scaleY);
    drawPoly(points.data(), static_cast<unsigned int>(points.size()), true, color);
    // The spoke runs from the first circle point, at the start angle, to the centre.
    if (drawLineToCenter)
        addLine(points[0], center, _lineWidth, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                          const Color4F& color) {
    drawCircle(center, radius, angle, segments, drawLineToCenter, 1.0f, 1.0f, color);
}

void DrawNode::drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                              const Color4F& color) {
    // Zero segments count as one, and segments+1 samples run from t 0 to 1. With 2 segments, the
    // middle sample is 0.25 origin + 0.5 control + 0.25 destination.
    segments = std::max(segments, 1u);
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        float u = 1 - t;
        points.push_back(origin * (u * u) + control * (2 * u * t) + destination * (t * t));
    }
    drawPoly(points.data(), static_cast<unsigned int>(points.size()), false, color);
}

void DrawNode::drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                               unsigned int segments, const Color4F& color) {
    // Sampled as in the quadratic case, but with cubic weights: at t 0.5 each control point weighs
    // 0.375 and each end 0.125.
    segments = std::max(segments, 1u);
    std::vector<Vec2> points;
    for (unsigned int i = 0; i <= segments; ++i) {
        float t = static_cast<float>(i) / segments;
        float u = 1 - t;
        points.push_back(origin * (u * u * u) + control1 * (3 * u * u * t) + control2 * (3 * u * t * t) +
                         destination * (t * t * t));
    }
    drawPoly(points.data(), static_cast<unsigned int>(points.size()), false, color);
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    // The segment count follows the radius, kept between 12 and 90: radius 5 uses 12, radius 40
    // uses 40 and radius 200 uses 90.
    unsigned int segments = static_cast<unsigned int>(std::clamp(radius, 12.0f, 90.0f));
    addFan(circlePoints(pos, radius, 0, segments, 1, 1), color);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color) {
    addQuad(origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y), color);
}

void DrawNode::drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color) {
    if (!poli || numberOfPoints < 3)
        return;
    addFan(std::vector<Vec2>(poli, poli + numberOfPoints), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY, const Color4F& color) {
    addFan(circlePoints(center, radius, angle, segments, scaleX, scaleY), color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1.0f, 1.0f, color);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Vec2 direction = to - from;
    float length = direction.length();
    if (length > 0) {
        // The body is a quad 2*radius wide between the ends, and the dots below round both ends; a
        // zero-length segment draws just the dots.
        Vec2 normal(-direction.y / length * radius, direction.x / length * radius);
        addQuad(from + normal, to + normal, to - normal, from - normal, color);
    }
    drawDot(from, radius, color);
    drawDot(to, radius, color);
}

void DrawNode::drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                           const Color4F& borderColor) {
    if (!verts || count < 2)
        return;
    // The fill is skipped for a transparent fill colour and for two-point input.
    if (count >= 3 && fillColor.a > 0)
        addFan(std::vector<Vec2>(verts, verts + count), fillColor);
    if (borderWidth > 0 && borderColor.a > 0) {
        for (int i = 0; i < count; ++i)
            addLine(verts[i], verts[(i + 1) % count], borderWidth * 2, borderColor);
    }
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    addTriangle(p1, p2, p3, color);
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // An empty node queues no command.
    if (_vertices.empty())
        return;
    // The command is queued with pointers into _vertices and _indices, with no texture.
    TrianglesCommand::Triangles triangles{_vertices.data(), _indices.data(), static_cast<int>(_vertices.size()),
                                          static_cast<int>(_indices.size())};
    _command.init(_globalZOrder, static_cast<Texture2D*>(nullptr), getGLProgramState(), _blendFunc, triangles,
                  transform, flags);
    renderer->addCommand(&_command);
}

} // namespace cocos2d
