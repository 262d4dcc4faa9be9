#pragma once
// A layer filled with one colour; its opacity is the colour's alpha.

#include "2d/Layer.h"
#include "renderer/TrianglesCommand.h"

namespace cocos2d {

class LayerColor : public Layer {
public:
    /** Transparent black, window size. */
    static LayerColor* create();
    static LayerColor* create(const Color4B& color, GLfloat width, GLfloat height);
    /** The colour, window size. */
    static LayerColor* create(const Color4B& color);

    void changeWidth(GLfloat w);
    void changeHeight(GLfloat h);
    void changeWidthAndHeight(GLfloat w, GLfloat h);

    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { _blendFunc = blendFunc; }

    /** The four corner colours with the displayed colour and opacity (drawing reads them). */
    const Color4F* getSquareColors() const { return _squareColors; }
    const Vec2* getSquareVertices() const { return _squareVertices; }

    virtual void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;
    virtual void setContentSize(const Size& var) override;
    virtual std::string getDescription() const override;

    CC_CONSTRUCTOR_ACCESS : LayerColor();
    virtual ~LayerColor();
    bool init() override;
    bool initWithColor(const Color4B& color, GLfloat width, GLfloat height);
    bool initWithColor(const Color4B& color);

protected:
    virtual void updateColor() override;

    BlendFunc _blendFunc;
    Vec2 _squareVertices[4];
    Color4F _squareColors[4];
    V3F_C4B_T2F _vertexData[4];
    TrianglesCommand _triangleCommand;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(LayerColor);
};

} // namespace cocos2d
