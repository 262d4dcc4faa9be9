/*
 * Draws a solid rectangle of one colour and opacity as a layer. Colour and opacity are held as
 * bytes in the real and displayed fields. updateColor turns them into float colours for all four
 * corners, and setContentSize moves the corners to match the size. draw copies corners and colours
 * into vertex data and submits one untextured triangles command with the position-colour shader.
 */
#include "2d/LayerColor.h"

#include "base/Director.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"

namespace cocos2d {

// The default blend expects colours that are not premultiplied by alpha.
LayerColor::LayerColor() : _blendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED) {}

LayerColor::~LayerColor() {}

LayerColor* LayerColor::create() {
    LayerColor* ret = new (std::nothrow) LayerColor();
    if (ret && ret->init()) {
        ret->autorelease();
        return ret;
    }
    delete ret;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color, GLfloat width, GLfloat height) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color, width, height)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

LayerColor* LayerColor::create(const Color4B& color) {
    LayerColor* layer = new (std::nothrow) LayerColor();
    if (layer && layer->initWithColor(color)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    // The default layer is transparent black at window size.
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, GLfloat w, GLfloat h) {
    if (!Layer::init())
        return false;
    _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    _displayedColor.r = _realColor.r = color.r;
    _displayedColor.g = _realColor.g = color.g;
    _displayedColor.b = _realColor.b = color.b;
    _displayedOpacity = _realOpacity = color.a;
    // The shader draws per-vertex colour without a texture.
    setGLProgramState(GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP));
    // Zeroing leaves corner 0 at the origin. setContentSize then moves only the other three
    // corners.
    for (auto& vertex : _squareVertices)
        vertex = Vec2::ZERO;
    updateColor();
    setContentSize(Size(w, h));
    return true;
}

bool LayerColor::initWithColor(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(color, s.width, s.height);
}

void LayerColor::setContentSize(const Size& size) {
    // The corners are laid out as 0 (0,0), 1 (w,0), 2 (0,h) and 3 (w,h). For example, a size of
    // 200 by 100 puts corner 3 at (200,100).
    _squareVertices[1].x = size.width;
    _squareVertices[2].y = size.height;
    _squareVertices[3].x = size.width;
    _squareVertices[3].y = size.height;
    Layer::setContentSize(size);
}

void LayerColor::changeWidthAndHeight(GLfloat w, GLfloat h) {
    this->setContentSize(Size(w, h));
}

void LayerColor::changeWidth(GLfloat w) {
    this->setContentSize(Size(w, _contentSize.height));
}

void LayerColor::changeHeight(GLfloat h) {
    this->setContentSize(Size(_contentSize.width, h));
}

void LayerColor::updateColor() {
    // All four corners get the same colour, scaled from 0–255 to 0–1. For example, an opacity of
    // 128 becomes about 0.502.
    for (auto& color : _squareColors) {
        color.r = _displayedColor.r / 255.0f;
        color.g = _displayedColor.g / 255.0f;
        color.b = _displayedColor.b / 255.0f;
        color.a = _displayedOpacity / 255.0f;
    }
}

// Two untextured triangles; consecutive colour layers share one draw call.
void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A fully transparent layer submits no command at all.
    if (_displayedOpacity == 0)
        return;
    // Triangles 0-1-2 and 3-2-1 together cover the rectangle.
    static unsigned short indices[6] = {0, 1, 2, 3, 2, 1};
    for (int i = 0; i < 4; ++i) {
        _vertexData[i].vertices = Vec3(_squareVertices[i].x, _squareVertices[i].y, 0);
        // The float corner colours are converted back to bytes for the vertex format.
        _vertexData[i].colors = Color4B(_squareColors[i]);
        _vertexData[i].texCoords = Tex2F();
    }
    // The command uses 4 vertices and 6 indices, so each shared corner is stored once.
    TrianglesCommand::Triangles triangles{_vertexData, indices, 4, 6};
    _triangleCommand.init(_globalZOrder, static_cast<Texture2D*>(nullptr), getGLProgramState(), _blendFunc, triangles,
                          transform, flags);
    renderer->addCommand(&_triangleCommand);
}

std::string LayerColor::getDescription() const {
    return "<LayerColor | Tag = " + std::to_string(_tag) + ">";
}

} // namespace cocos2d
