#pragma once
// A texture that nodes are drawn into: between begin() and end() the nodes visited are drawn
// into the texture instead of the window, with texture pixel (x, y) at point (x, y) of the
// engine's coordinates. The result shows through getSprite() (drawn at this node's position).
// The drawing happens when the frame renders, so read the texture (newImage, saveToFile) after
// a frame. Headless the texture only has its size.

#include <functional>
#include <string>

#include "2d/Node.h"
#include "renderer/CustomCommand.h"
#include "renderer/GroupCommand.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);
    static RenderTexture* create(int w, int h, Texture2D::PixelFormat format);
    static RenderTexture* create(int w, int h);

    virtual void begin();
    virtual void beginWithClear(float r, float g, float b, float a);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue);
    virtual void beginWithClear(float r, float g, float b, float a, float depthValue, int stencilValue);
    virtual void end();
    /** Clears the texture to a colour (begin + end of its own). */
    void clear(float r, float g, float b, float a);
    virtual void clearDepth(float depthValue);
    virtual void clearStencil(int stencilValue);

    /** The texture's pixels now (rows from the top when flipImage), or null without GL. */
    Image* newImage(bool flipImage = true);
    /** Writes the texture (after the frame renders) to a PNG under the writable folder or an absolute path. */
    bool saveToFile(const std::string& filename, bool isRGBA = true,
                    std::function<void(RenderTexture*, const std::string&)> callback = nullptr);

    Sprite* getSprite() const { return _sprite; }
    void setSprite(Sprite* sprite);
    bool isAutoDraw() const { return _autoDraw; }
    void setAutoDraw(bool isAutoDraw) { _autoDraw = isAutoDraw; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    unsigned int getClearFlags() const { return _clearFlags; }
    void setClearFlags(unsigned int clearFlags) { _clearFlags = clearFlags; }
    void setKeepMatrix(bool keepMatrix) { _keepMatrix = keepMatrix; }

    virtual void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

    CC_CONSTRUCTOR_ACCESS : RenderTexture();
    virtual ~RenderTexture();
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format);
    bool initWithWidthAndHeight(int w, int h, Texture2D::PixelFormat format, GLuint depthStencilFormat);

protected:
    void beginWithClearFlags(unsigned int flags, float r, float g, float b, float a, float depth, int stencil);
    bool ensureFramebuffer();
    void onBegin();
    void onEnd();
    void onClear();
    void releaseFramebuffer();

    int _width;
    int _height;
    GLuint _depthStencilFormat;
    GLuint _fbo;
    GLuint _depthRenderBuffer;
    unsigned int _fboGeneration;
    GLint _oldFBO;
    GLint _oldViewport[4];
    Texture2D* _texture;
    Sprite* _sprite;
    bool _autoDraw;
    bool _keepMatrix;
    Color4F _clearColor;
    float _clearDepth;
    int _clearStencil;
    unsigned int _clearFlags;
    unsigned int _pendingClearFlags;
    Color4F _pendingClearColor;
    float _pendingClearDepth;
    int _pendingClearStencil;

    GroupCommand _groupCommand;
    CustomCommand _beginCommand;
    CustomCommand _clearCommand;
    CustomCommand _endCommand;
    CustomCommand _saveCommand;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(RenderTexture);
};

} // namespace cocos2d
