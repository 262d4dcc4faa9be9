#pragma once
// A decoded image (PNG or JPEG) as RGBA8888 pixels, rows from the top. PNG colours are
// premultiplied by alpha on load, like the textures drawn with the engine's default blending.
// Files are read through FileUtils. readImageSize gives the size from the header alone.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "renderer/Texture2D.h"

namespace cocos2d {

class Image : public Ref {
public:
    enum class Format { JPG, PNG, TIFF, WEBP, PVR, ETC, S3TC, ATITC, TGA, RAW_DATA, UNKNOWN };

    Image();
    virtual ~Image();

    /** Reads and decodes the file (resolved through FileUtils). */
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, ssize_t dataLen);
    /** RGBA8888 pixels (bitsPerComponent 8), copied. */
    bool initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                         bool preMulti = false);

    unsigned char* getData() { return _data.empty() ? nullptr : _data.data(); }
    ssize_t getDataLen() const { return static_cast<ssize_t>(_data.size()); }
    Format getFileType() const { return _fileType; }
    Texture2D::PixelFormat getRenderFormat() const { return Texture2D::PixelFormat::RGBA8888; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    int getNumberOfMipmaps() const { return 0; }
    bool hasPremultipliedAlpha() const { return _hasPremultipliedAlpha; }
    bool hasAlpha() const { return _hasAlpha; }
    bool isCompressed() const { return false; }
    int getBitPerPixel() const { return 32; }
    std::string getFilePath() const { return _filePath; }

    /** Writes a PNG (or, for ".jpg"/".jpeg", a JPEG) through FileUtils; isToRGB drops alpha. */
    bool saveToFile(const std::string& filename, bool isToRGB = true);
    /** The image encoded as PNG bytes (empty on failure). */
    std::vector<unsigned char> encodePNG(bool isToRGB) const;

    static void setPNGPremultipliedAlphaEnabled(bool enabled) { s_premultiplyPNG = enabled; }

    static Format detectFormat(const unsigned char* data, ssize_t dataLen);
    /** Width, height and whether the image has alpha, from the PNG or JPEG header only; false for sizes
     *  that decoding refuses too (over 16384 pixels a side). */
    static bool readImageSize(const unsigned char* data, ssize_t dataLen, int* width, int* height,
                              bool* hasAlpha = nullptr);

protected:
    bool decodePNG(const unsigned char* data, ssize_t dataLen);
    bool decodeJPEG(const unsigned char* data, ssize_t dataLen);

    std::vector<unsigned char> _data;
    int _width;
    int _height;
    Format _fileType;
    bool _hasPremultipliedAlpha;
    bool _hasAlpha;
    std::string _filePath;

    static bool s_premultiplyPNG;

private:
    CC_DISALLOW_COPY_AND_ASSIGN(Image);
};

} // namespace cocos2d
