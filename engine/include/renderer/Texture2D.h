#pragma once
// A 2D texture: its size in pixels and points, its pixel format and its GL texture.
//
// Headless a texture knows only its size (read from the image header): it is uploaded the first
// time it is drawn with a GL context, from the file it came from or from the pixels it was given.
// A texture made in an earlier, destroyed GL context is uploaded again the same way.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "math/Geometry.h"
#include "platform/GL.h"

namespace cocos2d {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat {
        AUTO,
        BGRA8888,
        RGBA8888,
        RGB888,
        RGB565,
        A8,
        I8,
        AI88,
        RGBA4444,
        RGB5A1,
        NONE = -1,
        DEFAULT = AUTO,
    };

    struct TexParams {
        GLuint minFilter;
        GLuint magFilter;
        GLuint wrapS;
        GLuint wrapT;
    };

    Texture2D();
    virtual ~Texture2D();

    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();
    static unsigned int getBitsPerPixelForFormat(PixelFormat format);

    /**
     * A texture of pixelsWide x pixelsHigh pixels in pixelFormat (RGBA8888, RGB888, A8, I8 or AI88,
     * rows from the top). The pixels are kept, so the texture can be uploaded again later.
     */
    bool initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                      const Size& contentSize);
    /** The image's pixels (RGBA8888 with premultiplied alpha for PNG). */
    bool initWithImage(Image* image);
    bool initWithImage(Image* image, PixelFormat format);
    /**
     * A texture of a known size whose pixels stay in the file: uploaded from fullPath (through
     * FileUtils) the first time it is drawn with a GL context. Used headless.
     */
    bool initWithFileDeferred(const std::string& fullPath, int pixelsWide, int pixelsHigh, bool hasAlpha);

    /** Replaces a region's pixels (RGBA8888 or the texture's format). */
    bool updateWithData(const void* data, int offsetX, int offsetY, int width, int height);

    void setTexParameters(const TexParams& texParams);
    /** Linear filtering. */
    void setAntiAliasTexParameters();
    /** Nearest filtering. */
    void setAliasTexParameters();
    void generateMipmap();

    const Size& getContentSize() const { return _contentSize; }
    Size getContentSizeInPixels() const {
        return Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    }
    int getPixelsWide() const { return _pixelsWide; }
    int getPixelsHigh() const { return _pixelsHigh; }
    /** The GL texture, uploaded on demand; 0 without a GL context. */
    GLuint getName() const;
    GLfloat getMaxS() const { return _maxS; }
    void setMaxS(GLfloat maxS) { _maxS = maxS; }
    GLfloat getMaxT() const { return _maxT; }
    void setMaxT(GLfloat maxT) { _maxT = maxT; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    /** Marks pixels given with initWithData as premultiplied by alpha (they are drawn that way). */
    void setPremultipliedAlpha(bool premultiplied) { _hasPremultipliedAlpha = premultiplied; }
    bool hasMipmaps() const { return _hasMipmaps; }
    PixelFormat getPixelFormat() const { return _pixelFormat; }
    const char* getStringForFormat() const;
    /** The full path of the file the texture came from ("" for pixels given in memory). */
    const std::string& getPath() const { return _filePath; }
    void setPath(const std::string& path) { _filePath = path; }
    bool hasAlpha() const { return _hasAlpha; }
    std::string getDescription() const;

    /** Drops the GL texture (the pixels or the file stay, so it can be uploaded again). */
    void releaseGLTexture();

    /** A texture that is rendered into (RenderTexture): nothing to upload, the GL name is given. */
    void setRenderTarget(GLuint name, unsigned int generation);

protected:
    bool upload() const;
    bool uploadPixels(const unsigned char* pixels, PixelFormat format, int width, int height) const;
    void applyTexParameters() const;

    PixelFormat _pixelFormat;
    int _pixelsWide;
    int _pixelsHigh;
    Size _contentSize;
    GLfloat _maxS;
    GLfloat _maxT;
    bool _hasPremultipliedAlpha;
    bool _hasMipmaps;
    bool _hasAlpha;
    bool _isRenderTarget;
    TexParams _texParams;
    std::string _filePath;
    std::vector<unsigned char> _pixels; // given in memory: kept for uploads
    mutable GLuint _name;
    mutable unsigned int _generation;
    mutable bool _uploadFailed;

    static PixelFormat s_defaultAlphaPixelFormat;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Texture2D);
};

} // namespace cocos2d
