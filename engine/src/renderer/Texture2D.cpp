/*
 * Stores a texture's format, size and filter settings together with what is needed to rebuild its
 * GL texture: either a CPU copy of the pixels or the path of an image file. GL work happens only
 * while a context is available. getName uploads lazily, uploads again when the context generation
 * changes, and remembers a failed upload for the rest of that generation. Render targets instead
 * take a name from outside and are never uploaded. Each init first drops the GL texture through
 * releaseGLTexture, and filter changes reach a live texture at once, or any other at its next
 * upload.
 */
#include "renderer/Texture2D.h"

#include <cstring>

#include "base/ccMacros.h"
#include "renderer/Image.h"
#include "renderer/ccGLStateCache.h"

namespace cocos2d {

Texture2D::PixelFormat Texture2D::s_defaultAlphaPixelFormat = Texture2D::PixelFormat::DEFAULT;

namespace {
// Bytes per pixel of the CPU copy, for the formats initWithData accepts; anything else counts as
// 4.
int bytesPerPixel(Texture2D::PixelFormat format) {
    switch (format) {
    case Texture2D::PixelFormat::RGB888:
        return 3;
    case Texture2D::PixelFormat::A8:
    case Texture2D::PixelFormat::I8:
        return 1;
    case Texture2D::PixelFormat::AI88:
        return 2;
    default:
        return 4;
    }
}
} // namespace

Texture2D::Texture2D()
    : _pixelFormat(PixelFormat::DEFAULT), _pixelsWide(0), _pixelsHigh(0), _maxS(1.0f), _maxT(1.0f),
      _hasPremultipliedAlpha(false), _hasMipmaps(false), _hasAlpha(true),
      _isRenderTarget(false), _texParams{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE}, _name(0),
      _generation(0), _uploadFailed(false) {}

Texture2D::~Texture2D() {
    releaseGLTexture();
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    s_defaultAlphaPixelFormat = format;
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return s_defaultAlphaPixelFormat;
}

// Used for memory estimates; unlike bytesPerPixel it also knows the 16-bit packed formats.
unsigned int Texture2D::getBitsPerPixelForFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGB5A1:
    case PixelFormat::AI88:
        return 16;
    case PixelFormat::RGB888:
        return 24;
    case PixelFormat::A8:
    case PixelFormat::I8:
        return 8;
    default:
        return 32;
    }
}

bool Texture2D::initWithData(const void* data, ssize_t dataLen, PixelFormat pixelFormat, int pixelsWide, int pixelsHigh,
                             const Size& contentSize) {
    if (pixelFormat == PixelFormat::AUTO)
        pixelFormat = PixelFormat::RGBA8888;
    switch (pixelFormat) {
    case PixelFormat::RGBA8888:
    case PixelFormat::RGB888:
    case PixelFormat::A8:
    case PixelFormat::I8:
    case PixelFormat::AI88:
        break;
    default:
        CCLOG("Texture2D: pixel format %d is not supported", static_cast<int>(pixelFormat));
        return false;
    }
    // A 4x2 RGB888 texture needs 4 * 2 * 3 = 24 bytes; shorter data is rejected, and only needed
    // bytes are copied even when dataLen is larger.
    size_t needed = static_cast<size_t>(pixelsWide) * pixelsHigh * bytesPerPixel(pixelFormat);
    // Null data with a length of 0 is allowed and gives a zero-filled texture.
    if (pixelsWide <= 0 || pixelsHigh <= 0 || (data == nullptr && dataLen > 0) ||
        (data != nullptr && static_cast<size_t>(dataLen) < needed)) {
        CCLOG("Texture2D: invalid pixel data (%dx%d, %ld bytes)", pixelsWide, pixelsHigh, static_cast<long>(dataLen));
        return false;
    }
    releaseGLTexture();
    _pixelFormat = pixelFormat;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = contentSize;
    // The share of the texture the content covers: content 100 wide in 128 pixels gives 0.78125.
    _maxS = contentSize.width / pixelsWide;
    _maxT = contentSize.height / pixelsHigh;
    _hasAlpha = pixelFormat != PixelFormat::RGB888 && pixelFormat != PixelFormat::I8;
    _hasPremultipliedAlpha = false;
    _filePath.clear();
    // The pixels are kept so that getName can rebuild the texture after a context loss; without a
    // context the upload waits for getName.
    if (data)
        _pixels.assign(static_cast<const unsigned char*>(data), static_cast<const unsigned char*>(data) + needed);
    else
        _pixels.assign(needed, 0);
    _uploadFailed = false;
    if (GL::isContextAvailable())
        upload();
    return true;
}

bool Texture2D::initWithImage(Image* image) {
    return initWithImage(image, PixelFormat::RGBA8888);
}

bool Texture2D::initWithImage(Image* image, PixelFormat format) {
    CC_UNUSED_PARAM(format);
    if (image == nullptr || image->getWidth() <= 0 || image->getHeight() <= 0 || image->getData() == nullptr) {
        CCLOG("Texture2D: the image is empty");
        return false;
    }
    releaseGLTexture();
    // Always stored as RGBA8888, and the image data is uploaded as is.
    _pixelFormat = PixelFormat::RGBA8888;
    _pixelsWide = image->getWidth();
    _pixelsHigh = image->getHeight();
    _contentSize = Size(static_cast<float>(_pixelsWide), static_cast<float>(_pixelsHigh));
    _maxS = _maxT = 1.0f;
    _hasAlpha = image->hasAlpha();
    _hasPremultipliedAlpha = image->hasPremultipliedAlpha();
    _filePath = image->getFilePath();
    _uploadFailed = false;
    _pixels.clear();
    if (_filePath.empty()) {
        // No file to read again: keep the pixels for later uploads.
        _pixels.assign(image->getData(), image->getData() + image->getDataLen());
    }
    // Uploads straight from the image, since _pixels is left empty when a file path exists.
    if (GL::isContextAvailable())
        uploadPixels(image->getData(), PixelFormat::RGBA8888, _pixelsWide, _pixelsHigh);
    return true;
}

// Records only the size and path; the file is read when getName first uploads under a context.
bool Texture2D::initWithFileDeferred(const std::string& fullPath, int pixelsWide, int pixelsHigh, bool hasAlpha) {
    if (pixelsWide <= 0 || pixelsHigh <= 0)
        return false;
    releaseGLTexture();
    _pixelFormat = PixelFormat::RGBA8888;
    _pixelsWide = pixelsWide;
    _pixelsHigh = pixelsHigh;
    _contentSize = Size(static_cast<float>(pixelsWide), static_cast<float>(pixelsHigh));
    _maxS = _maxT = 1.0f;
    _hasAlpha = hasAlpha;
    _hasPremultipliedAlpha = true; // as the decoder will make it
    _filePath = fullPath;
    _pixels.clear();
    _uploadFailed = false;
    return true;
}

// Any rectangle not fully inside the texture is rejected.
bool Texture2D::updateWithData(const void* data, int offsetX, int offsetY, int width, int height) {
    if (data == nullptr || offsetX < 0 || offsetY < 0 || width <= 0 || height <= 0 || offsetX + width > _pixelsWide ||
        offsetY + height > _pixelsHigh)
        return false;
    int bpp = bytesPerPixel(_pixelFormat);
    // Only the CPU copy, when there is one, and the GL texture get the change. Offset (2, 1) and
    // width 3 on a 10-wide RGBA texture start the first row at byte (1 * 10 + 2) * 4 = 48 and copy
    // 12 bytes.
    if (!_pixels.empty()) {
        const auto* src = static_cast<const unsigned char*>(data);
        for (int row = 0; row < height; ++row)
            std::memcpy(&_pixels[(static_cast<size_t>(offsetY + row) * _pixelsWide + offsetX) * bpp],
                        src + static_cast<size_t>(row) * width * bpp, static_cast<size_t>(width) * bpp);
    }
    // getName may upload right here from a CPU copy that already holds the change; with no GL
    // name, only the CPU copy has it.
    GLuint name = getName();
    if (name == 0)
        return true;
    GL::bindTexture2D(name);
    // Rows are tightly packed: a 3-wide RGB888 row is 9 bytes, not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum glFormat = _pixelFormat == PixelFormat::RGB888 ? GL_RGB
                      : _pixelFormat == PixelFormat::A8   ? GL_ALPHA
                      : _pixelFormat == PixelFormat::I8   ? GL_LUMINANCE
                      : _pixelFormat == PixelFormat::AI88 ? GL_LUMINANCE_ALPHA
                                                          : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, offsetX, offsetY, width, height, glFormat, GL_UNSIGNED_BYTE, data);
    return true;
}

// In order: render targets are never uploaded, a live name is returned as is, a failure in this
// generation is not retried, and otherwise upload runs.
GLuint Texture2D::getName() const {
    if (!GL::isContextAvailable())
        return 0;
    if (_isRenderTarget)
        return _generation == GL::contextGeneration() ? _name : 0;
    if (_name != 0 && _generation == GL::contextGeneration())
        return _name;
    if (_uploadFailed && _generation == GL::contextGeneration())
        return 0;
    upload();
    return _name;
}

bool Texture2D::upload() const {
    // The CPU copy is preferred over the file.
    if (!_pixels.empty())
        return uploadPixels(_pixels.data(), _pixelFormat, _pixelsWide, _pixelsHigh);
    if (!_filePath.empty()) {
        Image image;
        if (image.initWithImageFile(_filePath))
            return uploadPixels(image.getData(), PixelFormat::RGBA8888, image.getWidth(), image.getHeight());
    }
    // The failure is stored with the generation, so a new context tries again.
    _generation = GL::contextGeneration();
    _uploadFailed = true;
    return false;
}

bool Texture2D::uploadPixels(const unsigned char* pixels, PixelFormat format, int width, int height) const {
    if (!GL::isContextAvailable())
        return false;
    // The old name is deleted only if it belongs to the current context.
    if (_name != 0 && _generation == GL::contextGeneration())
        GL::deleteTexture(_name);
    _name = 0;
    _generation = GL::contextGeneration();
    glGenTextures(1, &_name);
    GL::bindTexture2D(_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLenum glFormat = format == PixelFormat::RGB888 ? GL_RGB
                      : format == PixelFormat::A8   ? GL_ALPHA
                      : format == PixelFormat::I8   ? GL_LUMINANCE
                      : format == PixelFormat::AI88 ? GL_LUMINANCE_ALPHA
                                                    : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(glFormat), width, height, 0, glFormat, GL_UNSIGNED_BYTE, pixels);
    // The new texture is still bound, so the parameters apply to it.
    applyTexParameters();
    _uploadFailed = false;
    return true;
}

void Texture2D::applyTexParameters() const {
    // Without mipmaps a mipmap minification filter would leave the texture incomplete.
    GLuint minFilter = _texParams.minFilter;
    // GL_LINEAR_MIPMAP_NEAREST without mipmaps becomes GL_LINEAR, and GL_NEAREST_MIPMAP_LINEAR
    // becomes GL_NEAREST.
    if (!_hasMipmaps && minFilter != GL_NEAREST && minFilter != GL_LINEAR)
        minFilter =
            (minFilter == GL_NEAREST_MIPMAP_NEAREST || minFilter == GL_NEAREST_MIPMAP_LINEAR) ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(_texParams.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(_texParams.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(_texParams.wrapT));
}

void Texture2D::setTexParameters(const TexParams& texParams) {
    _texParams = texParams;
    // Applied now only to a live texture; otherwise _texParams waits for applyTexParameters at the
    // next upload.
    if (_name != 0 && _generation == GL::contextGeneration() && GL::isContextAvailable()) {
        GL::bindTexture2D(_name);
        applyTexParameters();
    }
}

void Texture2D::setAntiAliasTexParameters() {
    TexParams params = _texParams;
    params.minFilter = _hasMipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
    params.magFilter = GL_LINEAR;
    setTexParameters(params);
}

void Texture2D::setAliasTexParameters() {
    TexParams params = _texParams;
    params.minFilter = _hasMipmaps ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
    params.magFilter = GL_NEAREST;
    setTexParameters(params);
}

// Needs an uploaded name; once _hasMipmaps is set, mipmap filters are no longer rewritten.
void Texture2D::generateMipmap() {
    GLuint name = getName();
    if (name == 0)
        return;
    GL::bindTexture2D(name);
    glGenerateMipmap(GL_TEXTURE_2D);
    _hasMipmaps = true;
}

const char* Texture2D::getStringForFormat() const {
    switch (_pixelFormat) {
    case PixelFormat::RGBA8888:
        return "RGBA8888";
    case PixelFormat::RGB888:
        return "RGB888";
    case PixelFormat::A8:
        return "A8";
    case PixelFormat::I8:
        return "I8";
    case PixelFormat::AI88:
        return "AI88";
    default:
        return "unknown";
    }
}

std::string Texture2D::getDescription() const {
    // Reads _name directly, so describing never triggers an upload and may show 0.
    return "<Texture2D | Name = " + std::to_string(_name) + " | Dimensions = " + std::to_string(_pixelsWide) + " x " +
           std::to_string(_pixelsHigh) + ">";
}

// The pixels and path are kept so getName can rebuild; clearing the render-target flag lets
// getName upload from data again.
void Texture2D::releaseGLTexture() {
    if (_name != 0 && _generation == GL::contextGeneration() && GL::isContextAvailable())
        GL::deleteTexture(_name);
    _name = 0;
    _isRenderTarget = false;
}

// The name and generation are taken as given; getName returns this name only while that generation
// is current.
void Texture2D::setRenderTarget(GLuint name, unsigned int generation) {
    _isRenderTarget = true;
    _name = name;
    _generation = generation;
}

} // namespace cocos2d
