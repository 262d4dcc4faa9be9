/*
 * Renders nodes into an offscreen RGBA texture through a framebuffer object, and shows the result
 * with a vertically flipped sprite. Calls to begin(), beginWithClear*(), end() and saveToFile() do
 * no GL work straight away. They queue custom commands into their own render group, and onBegin,
 * onClear, onEnd and the save lambda run later when the renderer executes the frame. Between those
 * commands, onBegin swaps in the texture's framebuffer, an orthographic projection and the
 * texture's viewport, and onEnd restores the previous ones. ensureFramebuffer lazily builds the
 * framebuffer and any depth or stencil renderbuffer. It tags them with the GL context generation
 * so that they are rebuilt after a context change.
 */
#include "2d/RenderTexture.h"

#include <cstring>
#include <vector>

#include "2d/Sprite.h"
#include "base/Director.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    // Factory pattern: on any init failure the half-built object is deleted and nullptr is
    // returned; on success it is autoreleased.
    auto* texture = new (std::nothrow) RenderTexture();
    if (texture && texture->initWithWidthAndHeight(w, h, format, depthStencilFormat)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

RenderTexture* RenderTexture::create(int w, int h, Texture2D::PixelFormat format) {
    return create(w, h, format, 0);
}

RenderTexture* RenderTexture::create(int w, int h) {
    return create(w, h, Texture2D::PixelFormat::RGBA8888, 0);
}

RenderTexture::RenderTexture()
    : _width(0), _height(0), _depthStencilFormat(0), _fbo(0), _depthRenderBuffer(0), _fboGeneration(0),
      _oldFBO(0), _oldViewport{0, 0, 0, 0}, _texture(nullptr), _sprite(nullptr), _autoDraw(false), _keepMatrix(false),
      _clearColor(0, 0, 0, 0), _clearDepth(1.0f), _clearStencil(0), _clearFlags(0), _pendingClearFlags(0),
      _pendingClearColor(0, 0, 0, 0), _pendingClearDepth(1.0f), _pendingClearStencil(0) {}

RenderTexture::~RenderTexture() {
    releaseFramebuffer();
    CC_SAFE_RELEASE(_sprite);
    CC_SAFE_RELEASE(_texture);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format) {
    return initWithWidthAndHeight(w, h, format, 0);
}

bool RenderTexture::initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat) {
    // Whatever format the caller asks for, the texture is always created as RGBA8888, which
    // matches the 4-bytes-per-pixel readback in newImage.
    CC_UNUSED_PARAM(format); // the texture is RGBA8888
    // Zero or negative sizes are rejected before any texture is allocated, e.g. 0 x 64 fails here.
    if (w <= 0 || h <= 0 || !Node::init()) {
        log("RenderTexture: the size must be positive (%d x %d)", w, h);
        return false;
    }
    _width = w;
    _height = h;
    _depthStencilFormat = depthStencilFormat;
    // Only the texture storage is created here; the framebuffer is built on first use by
    // ensureFramebuffer, so this works without binding anything.
    _texture = new (std::nothrow) Texture2D();
    if (!_texture->initWithData(nullptr, 0, Texture2D::PixelFormat::RGBA8888, w, h,
                                Size(static_cast<float>(w), static_cast<float>(h))))
        return false;
    // Marking the texture premultiplied makes the sprite pick premultiplied blending, which fits
    // content drawn with premultiplied colours.
    _texture->setPremultipliedAlpha(true);
    Sprite* sprite = Sprite::createWithTexture(_texture);
    if (!sprite)
        return false;
    setSprite(sprite);
    return true;
}

void RenderTexture::setSprite(Sprite* sprite) {
    // The new sprite is retained before the old one is released, and setting the same sprite again
    // is a no-op.
    if (sprite == _sprite)
        return;
    CC_SAFE_RETAIN(sprite);
    CC_SAFE_RELEASE(_sprite);
    _sprite = sprite;
    if (_sprite) {
        // GL rows start at the bottom.
        _sprite->setFlippedY(true);
        _sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        _sprite->setOpacityModifyRGB(true);
    }
}

bool RenderTexture::ensureFramebuffer() {
    // Fails without a live context, and the caller then skips all framebuffer work; nothing is
    // cached in that case.
    if (!GL::isContextAvailable() || !_texture)
        return false;
    // The framebuffer is reused only if it was built in the current context generation; otherwise
    // it is rebuilt below.
    if (_fbo != 0 && _fboGeneration == GL::contextGeneration())
        return true;
    // Names from an older generation belong to a context that no longer exists, so they are
    // dropped without being deleted; releaseFramebuffer also skips them because the generation
    // differs.
    _fbo = 0;
    _depthRenderBuffer = 0;
    _fboGeneration = GL::contextGeneration();
    GLuint textureName = _texture->getName();
    if (textureName == 0)
        return false;
    // The current binding is saved and restored at the end, so building the framebuffer in the
    // middle of a frame leaves the active render target unchanged.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureName, 0);
    if (_depthStencilFormat != 0) {
        glGenRenderbuffers(1, &_depthRenderBuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, _depthRenderBuffer);
        const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        bool packed = extensions && std::strstr(extensions, "GL_OES_packed_depth_stencil");
        // The packed depth+stencil storage is used only if it was requested and the extension
        // string lists it; a packed request without the extension falls through to the
        // stencil-only branch and gets no depth buffer.
        if (_depthStencilFormat == GL_DEPTH24_STENCIL8_OES && packed) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        } else if (_depthStencilFormat == GL_DEPTH_COMPONENT16) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        } else {
            // Clipping inside the texture needs a stencil; ES 2 always has 8-bit stencil buffers.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, _width, _height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthRenderBuffer);
        }
        // The renderbuffer binding is cleared so that later renderbuffer calls elsewhere do not
        // change this buffer.
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: the frame buffer is incomplete (0x%x)", status);
        // _fboGeneration already matches, so this call deletes the partly built objects and zeroes
        // the names; the next ensureFramebuffer retries from scratch.
        releaseFramebuffer();
        return false;
    }
    return true;
}

void RenderTexture::releaseFramebuffer() {
    if (GL::isContextAvailable() && _fboGeneration == GL::contextGeneration()) {
        if (_fbo)
            glDeleteFramebuffers(1, &_fbo);
        if (_depthRenderBuffer)
            glDeleteRenderbuffers(1, &_depthRenderBuffer);
    }
    _fbo = 0;
    _depthRenderBuffer = 0;
}

// ---------------------------------------------------------------------------------------------
// Drawing into the texture (queued now, done when the frame renders)

void RenderTexture::begin() {
    // The group command opens a separate render queue, so every command added until end() pops it
    // runs as one block in queue order, framed by the begin and end commands.
    Renderer* renderer = Director::getInstance()->getRenderer();
    _groupCommand.init(_globalZOrder);
    renderer->addCommand(&_groupCommand);
    renderer->pushGroup(_groupCommand.getRenderQueueID());
    _beginCommand.init(_globalZOrder);
    // The lambda captures this, so the RenderTexture must outlive the frame's rendering; the
    // command objects are members and are reused on every begin.
    _beginCommand.func = [this]() { onBegin(); };
    renderer->addCommand(&_beginCommand);
    // Culling stays off until end() pops it, so the push here must be matched by exactly one
    // end().
    renderer->pushCullingDisabled();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    beginWithClearFlags(GL_COLOR_BUFFER_BIT, r, g, b, a, 0, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue) {
    beginWithClearFlags(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, r, g, b, a, depthValue, 0);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue) {
    beginWithClearFlags(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, r, g, b, a, depthValue,
                        stencilValue);
}

void RenderTexture::beginWithClearFlags(unsigned int flags, float r, float g, float b, float a, float depth,
                                        int stencil) {
    begin();
    // The clear values are stored in members because onClear reads them only when the queued clear
    // command runs, after onBegin has bound the framebuffer.
    _pendingClearFlags = flags;
    _pendingClearColor = Color4F(r, g, b, a);
    _pendingClearDepth = depth;
    _pendingClearStencil = stencil;
    // The clear command is added after begin(), so within the group it runs after onBegin has
    // switched to the texture's framebuffer.
    _clearCommand.init(_globalZOrder);
    _clearCommand.func = [this]() { onClear(); };
    Director::getInstance()->getRenderer()->addCommand(&_clearCommand);
}

void RenderTexture::end() {
    Renderer* renderer = Director::getInstance()->getRenderer();
    _endCommand.init(_globalZOrder);
    _endCommand.func = [this]() { onEnd(); };
    renderer->addCommand(&_endCommand);
    // The pops run in reverse order of the pushes in begin(): culling first, then the group.
    renderer->popCullingDisabled();
    renderer->popGroup();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    // A begin/clear/end pair with nothing in between, so only the clear is applied to the texture.
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::clearDepth(float depthValue) {
    // Only the depth bit is set, so colour and stencil contents are kept; the unused values are
    // passed as zeros.
    beginWithClearFlags(GL_DEPTH_BUFFER_BIT, 0, 0, 0, 0, depthValue, 0);
    end();
}

void RenderTexture::clearStencil(int stencilValue) {
    beginWithClearFlags(GL_STENCIL_BUFFER_BIT, 0, 0, 0, 0, 0, stencilValue);
    end();
}

void RenderTexture::onBegin() {
    Director* director = Director::getInstance();
    // The projection is pushed before the framebuffer check so that onEnd's unconditional pop is
    // always balanced, even when this returns early.
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
    if (!ensureFramebuffer())
        return;
    Mat4 ortho;
    // Maps pixel coordinates onto the texture, e.g. for 256 x 128, x 0..256 and y 0..128 cover the
    // whole target, with depth -1024..1024.
    Mat4::createOrthographicOffCenter(0, static_cast<float>(_width), 0, static_cast<float>(_height), -1024, 1024,
                                      &ortho);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION, ortho);
    // The previous framebuffer and viewport are saved at render time, not at begin(), so they
    // reflect whatever target is active when this command runs.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &_oldFBO);
    glGetIntegerv(GL_VIEWPORT, _oldViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _width, _height);
}

void RenderTexture::onClear() {
    // Without a framebuffer the clear is skipped; otherwise glClear would wipe whatever target is
    // currently bound.
    if (_fbo == 0)
        return;
    glClearColor(_pendingClearColor.r, _pendingClearColor.g, _pendingClearColor.b, _pendingClearColor.a);
    glClearDepthf(_pendingClearDepth);
    glClearStencil(_pendingClearStencil);
    // glClear respects the write masks, so depth writes and all 8 stencil bits are enabled first;
    // afterwards depth writes are left turned off.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(_pendingClearFlags);
    glDepthMask(GL_FALSE);
}

void RenderTexture::onEnd() {
    Director* director = Director::getInstance();
    // The restore runs only when onBegin actually bound this framebuffer in the current context,
    // and only then are _oldFBO and _oldViewport valid.
    if (_fbo != 0 && _fboGeneration == GL::contextGeneration()) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(_oldFBO));
        glViewport(_oldViewport[0], _oldViewport[1], _oldViewport[2], _oldViewport[3]);
    }
    // Matches the push in onBegin, which happens on every path.
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_PROJECTION);
}

void RenderTexture::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible)
        return;
    // The texture's own sprite is drawn into the parent's target with this node's model-view
    // transform; the other children go into the texture only when _autoDraw is on.
    uint32_t flags = processParentFlags(parentTransform, parentFlags);
    Director* director = Director::getInstance();
    director->pushMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
    director->loadMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW, _modelViewTransform);
    if (_sprite)
        _sprite->visit(renderer, _modelViewTransform, flags);
    if (_autoDraw) {
        // Zero clear flags mean a plain begin(), so the previous texture contents are kept and
        // drawn over.
        if (_clearFlags)
            beginWithClearFlags(_clearFlags, _clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a, _clearDepth,
                                _clearStencil);
        else
            begin();
        sortAllChildren();
        for (Node* child : _children) {
            // The sprite is skipped here because drawing it into its own texture would sample the
            // target being rendered.
            if (child != _sprite)
                child->visit(renderer, _modelViewTransform, flags);
        }
        end();
    }
    director->popMatrix(MATRIX_STACK_TYPE::MATRIX_STACK_MODELVIEW);
}

// ---------------------------------------------------------------------------------------------
// Reading back

Image* RenderTexture::newImage(bool flipImage) {
    // Unlike the other drawing calls, this reads the framebuffer at once, so it sees only what has
    // already been rendered and not what is still queued.
    if (!ensureFramebuffer())
        return nullptr;
    // Four bytes per pixel in RGBA order, e.g. 100 x 50 gives 20000 bytes.
    std::vector<unsigned char> pixels(static_cast<size_t>(_width) * _height * 4);
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    // Alignment 1 keeps the rows tightly packed at _width * 4 bytes, which the row arithmetic
    // below relies on.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL returns the bottom row first; row y is swapped with row _height-1-y, e.g. for height 5,
    // rows 0 and 4 and rows 1 and 3 swap, and row 2 stays.
    if (flipImage) {
        size_t rowBytes = static_cast<size_t>(_width) * 4;
        std::vector<unsigned char> row(rowBytes);
        for (int y = 0; y < _height / 2; ++y) {
            unsigned char* top = &pixels[static_cast<size_t>(y) * rowBytes];
            unsigned char* bottom = &pixels[static_cast<size_t>(_height - 1 - y) * rowBytes];
            std::memcpy(row.data(), top, rowBytes);
            std::memcpy(top, bottom, rowBytes);
            std::memcpy(bottom, row.data(), rowBytes);
        }
    }
    auto* image = new (std::nothrow) Image();
    if (!image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), _width, _height, 8, true)) {
        delete image;
        return nullptr;
    }
    // The image is created with a reference count of one and is not autoreleased.
    return image; // the caller owns it (released with release())
}

bool RenderTexture::saveToFile(const std::string& filename, bool isRGBA,
                               std::function<void(RenderTexture*, const std::string&)> callback) {
    if (!GL::isContextAvailable()) {
        log("RenderTexture::saveToFile: nothing is drawn without a GL context");
        return false;
    }
    FileUtils* fileUtils = FileUtils::getInstance();
    // Relative names are placed under the writable path, e.g. "shot.png" becomes the writable
    // directory plus "shot.png".
    std::string path = fileUtils->isAbsolutePath(filename) ? filename : fileUtils->getWritablePath() + filename;
    _saveCommand.init(_globalZOrder);
    // The lambda captures the path and callback by value, because it runs later when the renderer
    // reaches the command, after the drawing queued before it.
    _saveCommand.func = [this, path, isRGBA, callback]() {
        Image* image = newImage(true);
        if (image) {
            // When isRGBA is false, true is passed as the second argument, which selects the
            // format without alpha.
            image->saveToFile(path, !isRGBA);
            image->release();
        }
        // The callback runs even if reading the pixels failed, so it cannot tell from its call
        // alone that a file was written.
        if (callback)
            callback(this, path);
    };
    Director::getInstance()->getRenderer()->addCommand(&_saveCommand);
    // True only means the save was queued; the file is written during rendering.
    return true;
}

} // namespace cocos2d
