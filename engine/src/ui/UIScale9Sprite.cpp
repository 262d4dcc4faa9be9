/*
 * Draws a texture region as up to nine quads, so that the corners keep their size while the edges
 * and the centre stretch to the node's content size; with slicing off it draws one stretched quad
 * instead. Each factory goes through make, which allocates without throwing and runs one init
 * path. Each init path runs init first and then setSpriteFrame, which retains the frame, resets
 * the node to the frame's original size, picks blending from the texture's alpha mode and rebuilds
 * the quads. Each setter that changes the geometry (content size, insets, flips, slicing) rebuilds
 * _quads through updateQuads, which fills the vertex colours through updateColor. draw then
 * submits all of _quads as a single quad command.
 */
#include "ui/UIScale9Sprite.h"

#include <algorithm>

#include "2d/Sprite.h"
#include "2d/SpriteFrame.h"
#include "2d/SpriteFrameCache.h"
#include "base/Director.h"
#include "base/ResourceLog.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"
#include "renderer/TextureCache.h"

namespace cocos2d {
namespace ui {

namespace {
// Runs the given init on a fresh object. On success it returns the object autoreleased; on failure
// it deletes it and returns nullptr, so callers never get a half-initialized sprite. Deleting a
// null pointer, when allocation failed, does nothing.
template <typename Init>
Scale9Sprite* make(Init init) {
    auto* sprite = new (std::nothrow) Scale9Sprite();
    if (sprite && init(sprite)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}
} // namespace

Scale9Sprite* Scale9Sprite::create() {
    return make([](Scale9Sprite* s) { return s->init(); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect, capInsets); });
}

// The cap insets come first here, unlike the other file overloads; the region falls back to the
// whole texture.
Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(capInsets, file); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file, rect); });
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    return make([&](Scale9Sprite* s) { return s->initWithFile(file); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrame(spriteFrame, capInsets); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName); });
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets) {
    return make([&](Scale9Sprite* s) { return s->initWithSpriteFrameName(spriteFrameName, capInsets); });
}

// A new sprite has slicing on, premultiplied blending and opacity-modified RGB, but no frame, so
// it builds no quads until an init path or setSpriteFrame supplies one.
Scale9Sprite::Scale9Sprite()
    : _spriteFrame(nullptr), _sprite(nullptr), _scale9Enabled(true), _flippedX(false), _flippedY(false),
      _state(State::NORMAL), _blendFunc(BlendFunc::ALPHA_PREMULTIPLIED), _opacityModifyRGB(true) {}

// Releases the retained frame and the cached sprite from getSprite; CC_SAFE_RELEASE skips
// whichever is null.
Scale9Sprite::~Scale9Sprite() {
    CC_SAFE_RELEASE(_spriteFrame);
    CC_SAFE_RELEASE(_sprite);
}

// Every init path runs this first. updateWithSprite treats an already-set program state as a sign
// that this has run.
bool Scale9Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect, const Rect& capInsets) {
    // A null texture fails the whole init before Node::init is reached.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(file);
    if (!texture)
        return false;
    // A zero rect selects the whole texture: for a 64x32 image the region becomes (0, 0, 64, 32).
    Rect region = rect.equals(Rect::ZERO) ? Rect(Vec2::ZERO, texture->getContentSize()) : rect;
    // setSpriteFrame returns nothing, so the comma expression yields true. The frame is therefore
    // set only after init succeeds.
    return init() && (setSpriteFrame(SpriteFrame::createWithTexture(texture, region), capInsets), true);
}

bool Scale9Sprite::initWithFile(const Rect& capInsets, const std::string& file) {
    return initWithFile(file, Rect::ZERO, capInsets);
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& rect) {
    return initWithFile(file, rect, Rect::ZERO);
}

bool Scale9Sprite::initWithFile(const std::string& file) {
    return initWithFile(file, Rect::ZERO, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    // A null frame fails before init runs, and the factory then deletes the object.
    if (!spriteFrame || !init())
        return false;
    setSpriteFrame(spriteFrame, capInsets);
    return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* spriteFrame) {
    return initWithSpriteFrame(spriteFrame, Rect::ZERO);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName, const Rect& capInsets) {
    // The frame is looked up by name in the shared frame cache; a name that is not found is logged
    // and fails the init.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(spriteFrameName);
    if (!frame) {
        logMissingResource("Sprite frame", spriteFrameName);
        return false;
    }
    return initWithSpriteFrame(frame, capInsets);
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& spriteFrameName) {
    return initWithSpriteFrameName(spriteFrameName, Rect::ZERO);
}

// Wraps the sprite's texture in a new frame of the given rect, with zero offset and an original
// size equal to the rect, so no trimming applies. init runs only if no program state exists yet,
// so an already-initialized sprite keeps its anchor and shader.
bool Scale9Sprite::updateWithSprite(Sprite* sprite, const Rect& rect, bool rotated, const Rect& capInsets) {
    if (!sprite || !sprite->getTexture())
        return false;
    if (!_glProgramState && !init())
        return false;
    setSpriteFrame(SpriteFrame::createWithTexture(sprite->getTexture(), rect, rotated, Vec2::ZERO, rect.size),
                   capInsets);
    return true;
}

// The copy shares this frame but uses the new insets. The content size is applied after creation
// because setSpriteFrame resets the size to the frame's original size. With no frame, an empty
// sprite is returned.
Scale9Sprite* Scale9Sprite::resizableSpriteWithCapInsets(const Rect& capInsets) const {
    Scale9Sprite* copy = _spriteFrame ? createWithSpriteFrame(_spriteFrame, capInsets) : create();
    if (copy)
        copy->setContentSize(_contentSize);
    return copy;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* spriteFrame, const Rect& capInsets) {
    if (!spriteFrame)
        return;
    // The new frame is retained before the old one is released, so passing the current frame again
    // cannot free it in between.
    spriteFrame->retain();
    CC_SAFE_RELEASE(_spriteFrame);
    _spriteFrame = spriteFrame;
    // The cached sprite from getSprite was built from the old frame, so it is dropped; it is
    // rebuilt on the next getSprite call.
    CC_SAFE_RELEASE_NULL(_sprite);
    _capInsets = capInsets;
    _originalSize = spriteFrame->getOriginalSize();
    Texture2D* texture = spriteFrame->getTexture();
    // With no texture, the sprite is treated as premultiplied. Blending and the colour premultiply
    // in updateColor both follow this flag.
    _opacityModifyRGB = !texture || texture->hasPremultipliedAlpha();
    _blendFunc = _opacityModifyRGB ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    // A new frame shows at its own size.
    Node::setContentSize(_originalSize);
    // Node::setContentSize is used instead of the override, so the quads are rebuilt only once,
    // here.
    updateQuads();
}

// Builds the plain sprite lazily on first request and keeps it retained until the frame changes or
// the object is destroyed; with no frame it returns null.
Sprite* Scale9Sprite::getSprite() {
    if (!_sprite && _spriteFrame) {
        _sprite = Sprite::createWithSpriteFrame(_spriteFrame);
        CC_SAFE_RETAIN(_sprite);
    }
    return _sprite;
}

void Scale9Sprite::setContentSize(const Size& size) {
    // Negative sizes are clamped to zero, and updateQuads then produces no quads, so nothing is
    // drawn.
    Node::setContentSize(Size(std::max(size.width, 0.0f), std::max(size.height, 0.0f)));
    updateQuads();
}

// The insets are a rect inside the frame: origin.x and origin.y are the left and top cap sizes,
// and the size is the stretchable middle. A zero rect means equal thirds in updateQuads.
void Scale9Sprite::setCapInsets(const Rect& insets) {
    _capInsets = insets;
    updateQuads();
}

float Scale9Sprite::getInsetRight() const {
    if (!_spriteFrame)
        return 0;
    // The right cap is whatever lies past the middle: a frame 100 wide with insets x 10, width 60
    // gives a right cap of 30.
    return _spriteFrame->getRect().size.width - _capInsets.origin.x - _capInsets.size.width;
}

float Scale9Sprite::getInsetBottom() const {
    if (!_spriteFrame)
        return 0;
    return _spriteFrame->getRect().size.height - _capInsets.origin.y - _capInsets.size.height;
}

void Scale9Sprite::setInsetLeft(float leftInset) {
    // The right cap is read before origin.x changes, so it stays fixed: with width 100, x 10 and
    // width 60 (right 30), setInsetLeft(20) gives a middle width of 100 - 20 - 30 = 50.
    float right = getInsetRight();
    _capInsets.origin.x = leftInset;
    _capInsets.size.width = (_spriteFrame ? _spriteFrame->getRect().size.width : 0) - leftInset - right;
    updateQuads();
}

void Scale9Sprite::setInsetTop(float topInset) {
    float bottom = getInsetBottom();
    _capInsets.origin.y = topInset;
    _capInsets.size.height = (_spriteFrame ? _spriteFrame->getRect().size.height : 0) - topInset - bottom;
    updateQuads();
}

void Scale9Sprite::setInsetRight(float rightInset) {
    // Keeps the left cap and shrinks or grows the middle so that the right cap equals rightInset.
    _capInsets.size.width = (_spriteFrame ? _spriteFrame->getRect().size.width : 0) - _capInsets.origin.x - rightInset;
    updateQuads();
}

void Scale9Sprite::setInsetBottom(float bottomInset) {
    _capInsets.size.height =
        (_spriteFrame ? _spriteFrame->getRect().size.height : 0) - _capInsets.origin.y - bottomInset;
    updateQuads();
}

void Scale9Sprite::setScale9Enabled(bool enabled) {
    // Setting the same value returns early, so no needless rebuild happens; the two flip setters
    // do the same.
    if (_scale9Enabled == enabled)
        return;
    _scale9Enabled = enabled;
    updateQuads();
}

void Scale9Sprite::setFlippedX(bool flippedX) {
    if (_flippedX == flippedX)
        return;
    _flippedX = flippedX;
    updateQuads();
}

void Scale9Sprite::setFlippedY(bool flippedY) {
    if (_flippedY == flippedY)
        return;
    _flippedY = flippedY;
    updateQuads();
}

// Image point (u right, v down, in the frame's unrotated size) to texture coordinates.
Tex2F Scale9Sprite::texCoordOf(float u, float v) const {
    // Turns a pixel position inside the frame into normalized texture coordinates. It needs a
    // frame with a texture of nonzero size, and updateQuads checks this before calling it.
    Texture2D* texture = _spriteFrame->getTexture();
    const Rect& rect = _spriteFrame->getRect();
    float width = static_cast<float>(texture->getPixelsWide());
    float height = static_cast<float>(texture->getPixelsHigh());
    // A rotated frame's rect size is unrotated, but its texels occupy size.height across and
    // size.width down. v therefore runs right to left along x: image point (0, 0) of a 40x20 frame
    // maps to texture x origin.x + 20 and y origin.y.
    if (_spriteFrame->isRotated()) // stored a quarter turn clockwise
        return Tex2F((rect.origin.x + rect.size.height - v) / width, (rect.origin.y + u) / height);
    return Tex2F((rect.origin.x + u) / width, (rect.origin.y + v) / height);
}

void Scale9Sprite::updateQuads() {
    // The quads are cleared first, so every early return below leaves nothing for draw to submit.
    _quads.clear();
    if (!_spriteFrame || !_spriteFrame->getTexture())
        return;
    Texture2D* texture = _spriteFrame->getTexture();
    // A zero-size texture is rejected here because texCoordOf divides by the pixel dimensions.
    if (texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    const Size frameSize = _spriteFrame->getRect().size;
    const float width = _contentSize.width;
    const float height = _contentSize.height;
    if (width <= 0 || height <= 0 || frameSize.width <= 0 || frameSize.height <= 0)
        return;

    // Source cuts in the image (v from the top) and destination cuts in the node (y from the bottom).
    float srcU[4];
    float srcV[4];
    float dstX[4];
    float dstY[4];
    if (_scale9Enabled) {
        // Zero insets default to equal thirds: a 90x60 frame gets insets (30, 20, 30, 20), which
        // makes each cap 30 wide and 20 high.
        Rect insets = _capInsets.equals(Rect::ZERO)
                          ? Rect(frameSize.width / 3, frameSize.height / 3, frameSize.width / 3, frameSize.height / 3)
                          : _capInsets;
        // Each cap is clamped to [0, frame] and the second cap to what the first leaves, so left +
        // right never exceeds the frame width and the source cuts stay in order.
        float left = std::clamp(insets.origin.x, 0.0f, frameSize.width);
        float right = std::clamp(frameSize.width - insets.origin.x - insets.size.width, 0.0f, frameSize.width - left);
        float top = std::clamp(insets.origin.y, 0.0f, frameSize.height);
        float bottom =
            std::clamp(frameSize.height - insets.origin.y - insets.size.height, 0.0f, frameSize.height - top);
        srcU[0] = 0;
        srcU[1] = left;
        srcU[2] = frameSize.width - right;
        srcU[3] = frameSize.width;
        srcV[0] = 0;
        srcV[1] = top;
        srcV[2] = frameSize.height - bottom;
        srcV[3] = frameSize.height;
        // Caps keep their size while they fit, and shrink together when they do not.
        float scaleX = left + right > width ? width / (left + right) : 1.0f;
        float scaleY = top + bottom > height ? height / (top + bottom) : 1.0f;
        // Example: caps of 30 and 30 in a node 40 wide give scaleX = 40/60 and cuts 0, 20, 20, 40.
        // The middle column has zero width and is skipped below.
        dstX[0] = 0;
        dstX[1] = left * scaleX;
        dstX[2] = width - right * scaleX;
        dstX[3] = width;
        dstY[0] = height; // the image's top row is the node's top
        dstY[1] = height - top * scaleY;
        dstY[2] = bottom * scaleY;
        dstY[3] = 0;
    } else {
        // Whole, like a sprite: a trimmed frame sits at its offset inside its original box, and the
        // box is stretched to the content size.
        Size original = _spriteFrame->getOriginalSize();
        // A frame that reports a zero original size falls back to its rect size, so the scale
        // divisions below stay finite.
        if (original.width <= 0 || original.height <= 0)
            original = frameSize;
        const float scaleX = width / original.width;
        const float scaleY = height / original.height;
        const Vec2 offset = _spriteFrame->getOffset();
        // The trimmed rect is centred in its original box, shifted by the offset, and then scaled.
        // With original 100x100, frame 80x60, offset (5, 0) and content 200x200, scaleX is 2 and
        // left = (10 + 5) * 2 = 30, with the right edge at 30 + 160 = 190.
        const float left = ((original.width - frameSize.width) / 2 + offset.x) * scaleX;
        const float bottom = ((original.height - frameSize.height) / 2 + offset.y) * scaleY;
        // With every cut doubled, only the middle cell has a positive size; the loop skips the
        // other eight, so a single quad results.
        srcU[0] = srcU[1] = 0;
        srcU[2] = srcU[3] = frameSize.width;
        srcV[0] = srcV[1] = 0;
        srcV[2] = srcV[3] = frameSize.height;
        dstX[0] = dstX[1] = left;
        dstX[2] = dstX[3] = left + frameSize.width * scaleX;
        dstY[0] = dstY[1] = bottom + frameSize.height * scaleY;
        dstY[2] = dstY[3] = bottom;
    }
    // Walks the nine cells row by row from the top. Cell (row, col) spans cuts row..row+1 and
    // col..col+1 in both the source and destination arrays.
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            float x0 = dstX[col], x1 = dstX[col + 1];
            float yTop = dstY[row], yBottom = dstY[row + 1];
            // Empty cells are dropped: a middle squeezed to zero by the caps, or the eight
            // degenerate cells of the unsliced path.
            if (x1 - x0 <= 0 || yTop - yBottom <= 0)
                continue;
            // Flipping mirrors only the positions and keeps the texture coordinates, so x0 ends up
            // right of x1. With width 100, a cell from 0 to 30 becomes 100 to 70.
            if (_flippedX) {
                x0 = width - x0;
                x1 = width - x1;
            }
            if (_flippedY) {
                yTop = height - yTop;
                yBottom = height - yBottom;
            }
            V3F_C4B_T2F_Quad quad;
            quad.tl.vertices = Vec3(x0, yTop, 0);
            quad.tr.vertices = Vec3(x1, yTop, 0);
            quad.bl.vertices = Vec3(x0, yBottom, 0);
            quad.br.vertices = Vec3(x1, yBottom, 0);
            quad.tl.texCoords = texCoordOf(srcU[col], srcV[row]);
            quad.tr.texCoords = texCoordOf(srcU[col + 1], srcV[row]);
            quad.bl.texCoords = texCoordOf(srcU[col], srcV[row + 1]);
            quad.br.texCoords = texCoordOf(srcU[col + 1], srcV[row + 1]);
            _quads.push_back(quad);
        }
    }
    // The quads were built without colours, so they are filled from the current colour and opacity
    // before the next draw.
    updateColor();
}

void Scale9Sprite::setState(State state) {
    // GRAY switches to the grayscale program and every other state uses the default one. If the
    // lookup returns null, the old program stays but _state is still updated.
    const char* programName = state == State::GRAY ? GLProgram::SHADER_NAME_POSITION_GRAYSCALE
                                                   : GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP;
    if (GLProgramState* programState = GLProgramState::getOrCreateWithGLProgramName(programName))
        setGLProgramState(programState);
    _state = state;
}

void Scale9Sprite::updateColor() {
    Color4B color(_displayedColor.r, _displayedColor.g, _displayedColor.b, _displayedOpacity);
    // Premultiplies the RGB by the opacity to match the premultiplied blend: red 200 at opacity
    // 128 gives 200 * 128 / 255 = 100 in integer math.
    if (_opacityModifyRGB) {
        color.r = static_cast<GLubyte>(color.r * _displayedOpacity / 255);
        color.g = static_cast<GLubyte>(color.g * _displayedOpacity / 255);
        color.b = static_cast<GLubyte>(color.b * _displayedOpacity / 255);
    }
    for (auto& quad : _quads)
        quad.tl.colors = quad.tr.colors = quad.bl.colors = quad.br.colors = color;
}

void Scale9Sprite::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // Nothing is submitted with no frame or no quads, for example at zero size.
    if (_quads.empty() || !_spriteFrame)
        return;
    // All quads go into a single command with the frame's texture, the current program state and
    // the blend chosen in setSpriteFrame. The command is a member, so the pointer passed to
    // addCommand outlives this call.
    _quadCommand.init(_globalZOrder, _spriteFrame->getTexture(), getGLProgramState(), _blendFunc, _quads.data(),
                      static_cast<ssize_t>(_quads.size()), transform, flags);
    renderer->addCommand(&_quadCommand);
}

std::string Scale9Sprite::getDescription() const {
    return "<Scale9Sprite | Tag = " + std::to_string(_tag) + ">";
}

} // namespace ui
} // namespace cocos2d
