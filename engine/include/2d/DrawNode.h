/*
 * Accumulates shapes for one node. Every public draw function breaks its shape down through the
 * protected helpers addTriangle, addQuad, addLine and addFan, which append to _vertices, and
 * draw() submits the result through _command with the node's transform and _blendFunc. Because
 * shapes are stored already broken down, nothing records which call produced which triangles, so
 * removal is all or nothing through clear().
 */
#pragma once
// Shapes drawn in the node's space: points, lines, rectangles, polygons, circles, dots, segments,
// triangles. Everything is kept as coloured triangles (lines are thin quads of the line width)
// and drawn in one command; clear() forgets them. Solid polygons are filled as a fan from their
// first point (convex polygons).

#include <vector>

#include "2d/Node.h"
#include "renderer/Protocols.h"
#include "renderer/TrianglesCommand.h"

namespace cocos2d {

class DrawNode : public Node, public BlendProtocol {
public:
    // Default used by both create and the constructor, in the same units as setLineWidth.
    static const int DEFAULT_LINE_WIDTH = 2;

    static DrawNode* create(GLfloat defaultLineWidth = DEFAULT_LINE_WIDTH);

    void drawPoint(const Vec2& point, const float pointSize, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const Color4F& color);
    void drawPoints(const Vec2* position, unsigned int numberOfPoints, const float pointSize, const Color4F& color);
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawRect(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Vec2& p4, const Color4F& color);
    void drawPoly(const Vec2* poli, unsigned int numberOfPoints, bool closePolygon, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    float scaleX, float scaleY, const Color4F& color);
    void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                    const Color4F& color);
    void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments,
                        const Color4F& color);
    void drawCubicBezier(const Vec2& origin, const Vec2& control1, const Vec2& control2, const Vec2& destination,
                         unsigned int segments, const Color4F& color);
    void drawDot(const Vec2& pos, float radius, const Color4F& color);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
    void drawSolidPoly(const Vec2* poli, unsigned int numberOfPoints, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                         float scaleY, const Color4F& color);
    void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, const Color4F& color);
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    void drawPolygon(const Vec2* verts, int count, const Color4F& fillColor, float borderWidth,
                     const Color4F& borderColor);
    void drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color);

    void clear();
    // Lines are stored as quads of the width in force when they are added, so a new width shapes
    // only lines drawn after it; already stored triangles keep their old width.
    void setLineWidth(GLfloat lineWidth) { _lineWidth = lineWidth; }
    GLfloat getLineWidth() const { return _lineWidth; }
    virtual void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    virtual const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    /** Triangles held (three vertices each). */
    size_t getTriangleCount() const { return _vertices.size() / 3; }
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    CC_CONSTRUCTOR_ACCESS : explicit DrawNode(GLfloat lineWidth = DEFAULT_LINE_WIDTH);
    virtual ~DrawNode();
    virtual bool init() override;

protected:
    void addTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Color4F& color);
    // A quad is stored as two triangles, so it adds six vertices and raises getTriangleCount by
    // two.
    void addQuad(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, const Color4F& color);
    /** A line of width w from a to b (square ends). */
    void addLine(const Vec2& a, const Vec2& b, float w, const Color4F& color);
    // Fans out from points[0]: n points give n - 2 triangles (0, i, i + 1), so a square of 4
    // points yields 2 triangles and 6 vertices, and fewer than 3 points add nothing. The result is
    // right only for convex outlines, since a concave one makes triangles that spill outside it.
    void addFan(const std::vector<Vec2>& points, const Color4F& color);

    std::vector<V3F_C4B_T2F> _vertices;
    // Indices are unsigned short, so any one index can name at most 65536 distinct vertices.
    std::vector<unsigned short> _indices;
    BlendFunc _blendFunc;
    GLfloat _lineWidth;
    // One command for all stored triangles, which is why the whole node draws with a single blend
    // function.
    TrianglesCommand _command;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(DrawNode);
};

} // namespace cocos2d
