#pragma once
// Shows part of a sprite by a percentage: RADIAL sweeps clockwise (or counter-clockwise when
// reversed) from twelve o'clock around the midpoint; BAR grows from the midpoint in the
// directions of the bar change rate (for example midpoint (0, 0.5) with rate (1, 0) fills from
// the left; the direction of a bar is set by its midpoint, not by reversing). The sprite's texture, rotation and colour
// are used; the sprite itself is not a child.

#include <vector>

#include "2d/Node.h"
#include "renderer/TrianglesCommand.h"

namespace cocos2d {

class Sprite;

class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    /** Null when sp is null. */
    static ProgressTimer* create(Sprite* sp);

    Type getType() const { return _type; }
    void setType(Type type);
    float getPercentage() const { return _percentage; }
    /** Clamped to 0..100. */
    void setPercentage(float percentage);
    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    bool isReverseDirection() const { return _reverseDirection; }
    void setReverseDirection(bool value);
    void setReverseProgress(bool reverse) { setReverseDirection(reverse); }
    void setMidpoint(const Vec2& point);
    Vec2 getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& barChangeRate);
    Vec2 getBarChangeRate() const { return _barChangeRate; }

    /** The triangles drawn now (sprite space), for tests. */
    const std::vector<V3F_C4B_T2F>& getVertices() const { return _vertices; }

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual void setColor(const Color3B& color) override;
    virtual const Color3B& getColor() const override;
    virtual void setOpacity(GLubyte opacity) override;
    virtual GLubyte getOpacity() const override;

    CC_CONSTRUCTOR_ACCESS : ProgressTimer();
    virtual ~ProgressTimer();
    bool initWithSprite(Sprite* sp);

protected:
    void updateProgress();
    void updateBar();
    void updateRadial();
    /** The sprite's quad at a point given in 0..1 of its width and height. */
    V3F_C4B_T2F vertexAt(const Vec2& alpha) const;

    Type _type;
    Vec2 _midpoint;
    Vec2 _barChangeRate;
    float _percentage;
    Sprite* _sprite;
    bool _reverseDirection;
    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<unsigned short> _indices;
    TrianglesCommand _command;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(ProgressTimer);
};

} // namespace cocos2d
