/*
 * Decodes PNG and JPEG bytes into a tightly packed RGBA buffer, reads image sizes from headers
 * without decoding, and writes the buffer back out as PNG. initWithImageFile loads bytes through
 * FileUtils and passes them to initWithImageData, which picks a decoder from the leading bytes.
 * The decoders and the header readers all refuse sides outside 1 to kMaxImageSide before
 * allocating pixels. PNG alpha is premultiplied on load when s_premultiplyPNG is set, and
 * encodePNG undoes that so files keep straight alpha. libjpeg errors come back through
 * setjmp/longjmp instead of the library's default exit handler.
 */
#include "renderer/Image.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace cocos2d {

// Read by decodePNG at decode time, so changing it affects only images decoded afterwards.
bool Image::s_premultiplyPNG = true;

namespace {

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Larger images are refused before any memory is taken for them (a damaged or hostile header could
// otherwise ask for gigabytes); GL ES 2 devices draw at most this size anyway.
const int kMaxImageSide = 16384;

// Both sides must lie in 1..kMaxImageSide inclusive. For example, 16384 x 1 passes, while 16385 x
// 1 or 0 x 10 fails and is logged.
bool acceptableSize(int width, int height) {
    if (width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide)
        return true;
    cocos2d::log("Image: %d x %d pixels is not a size the engine loads", width, height);
    return false;
}

uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

bool readPngSize(const unsigned char* data, ssize_t len, int* width, int* height, bool* hasAlpha) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height, depth, colour type.
    if (len < 33 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    // Width and height sit at offsets 16 and 20, right after the 8-byte signature and the chunk's
    // length and type. The 33-byte minimum covers the whole IHDR chunk including its CRC.
    uint32_t w = readBigEndian32(data + 16);
    uint32_t h = readBigEndian32(data + 20);
    // Values above the int maximum are refused, so the casts below can't turn negative.
    if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF)
        return false;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    if (hasAlpha) {
        // Colour-type bit 4 is set for the grey-with-alpha and RGBA colour types.
        unsigned char colourType = data[25];
        *hasAlpha = (colourType & 4) != 0;
        // A transparency chunk before the image data also gives alpha.
        ssize_t pos = 8;
        // Walks the chunks from just after the signature; each chunk takes 12 bytes plus its data
        // (length, type and CRC). The scan stops at IDAT, since tRNS must precede it, or on a
        // length larger than the whole buffer.
        while (!*hasAlpha && pos + 8 <= len) {
            uint32_t chunkLength = readBigEndian32(data + pos);
            if (std::memcmp(data + pos + 4, "tRNS", 4) == 0)
                *hasAlpha = true;
            if (std::memcmp(data + pos + 4, "IDAT", 4) == 0 || chunkLength > static_cast<uint32_t>(len))
                break;
            pos += 12 + static_cast<ssize_t>(chunkLength);
        }
    }
    return true;
}

bool readJpegSize(const unsigned char* data, ssize_t len, int* width, int* height) {
    // Starts after the two-byte start-of-image marker and steps marker by marker until a frame
    // header gives the size.
    ssize_t pos = 2;
    while (pos + 4 <= len) {
        if (data[pos] != 0xFF) {
            ++pos;
            continue;
        }
        unsigned char marker = data[pos + 1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            pos += 2; // markers without a length
            continue;
        }
        // The big-endian segment length counts its own two bytes but not the marker, hence the
        // jump of 2 + length below.
        ssize_t segmentLength = (data[pos + 2] << 8) | data[pos + 3];
        // Within C0..CF, the codes C4, C8 and CC are not frame headers and are stepped over like
        // other segments.
        bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            // A frame header holds the length (2 bytes) and precision (1 byte), then height and
            // width as big-endian 16-bit values at pos+5..pos+8.
            if (pos + 9 > len)
                return false;
            *height = (data[pos + 5] << 8) | data[pos + 6];
            *width = (data[pos + 7] << 8) | data[pos + 8];
            return *width > 0 && *height > 0;
        }
        // A length under 2 would move pos backwards or not at all, so the scan gives up instead of
        // looping.
        if (segmentLength < 2)
            return false;
        pos += 2 + segmentLength;
    }
    return false;
}

// base must stay the first member: libjpeg hands back only the jpeg_error_mgr pointer, and
// jpegErrorExit casts it to this struct.
struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default fatal handler. The message is saved and control jumps back into the
// setjmp branch of decodeJpegInto.
void jpegErrorExit(j_common_ptr info) {
    auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
    (*info->err->format_message)(info, manager->message);
    longjmp(manager->jump, 1);
}

// Warnings are discarded.
void jpegOutputMessage(j_common_ptr) {}

// Decodes into out (RGBA); plain C locals only, because of the longjmp on errors.
bool decodeJpegInto(const unsigned char* data, unsigned long len, std::vector<unsigned char>* out, int* width,
                    int* height) {
    jpeg_decompress_struct info;
    JpegErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegErrorExit;
    errors.base.output_message = jpegOutputMessage;
    errors.message[0] = '\0';
    // Set before setjmp so the error branch can free it whether the failure came before or after
    // the malloc below.
    JSAMPLE* row = nullptr;
    if (setjmp(errors.jump)) {
        cocos2d::log("Image: JPEG decoding failed: %s", errors.message);
        jpeg_destroy_decompress(&info);
        std::free(row);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, len);
    jpeg_read_header(&info, TRUE);
    // Checked after reading the header and before start_decompress or any allocation, so an
    // oversized header costs no pixel memory.
    if (!acceptableSize(static_cast<int>(info.image_width), static_cast<int>(info.image_height))) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    // Forcing RGB makes every scanline 3 bytes per pixel, greyscale files included, which matches
    // the w × 3 row buffer.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    *width = static_cast<int>(info.output_width);
    *height = static_cast<int>(info.output_height);
    size_t w = info.output_width;
    // Prefilled with 255 so each pixel's alpha byte is opaque, because the loop copies only RGB.
    // For example, a 2 × 1 image gives 8 output bytes and a 6-byte row.
    out->assign(w * info.output_height * 4, 255);
    row = static_cast<JSAMPLE*>(std::malloc(w * 3));
    while (info.output_scanline < info.output_height) {
        // Read before jpeg_read_scanlines, which advances output_scanline.
        unsigned int y = info.output_scanline;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        unsigned char* dst = out->data() + static_cast<size_t>(y) * w * 4;
        for (size_t x = 0; x < w; ++x) {
            dst[x * 4 + 0] = row[x * 3 + 0];
            dst[x * 4 + 1] = row[x * 3 + 1];
            dst[x * 4 + 2] = row[x * 3 + 2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::free(row);
    return true;
}

} // namespace

Image::Image() : _width(0), _height(0), _fileType(Format::UNKNOWN), _hasPremultipliedAlpha(false), _hasAlpha(false) {}

Image::~Image() {}

Image::Format Image::detectFormat(const unsigned char* data, ssize_t dataLen) {
    if (data == nullptr)
        return Format::UNKNOWN;
    // Matched on leading signature bytes only; null or too-short data is UNKNOWN, and nothing past
    // dataLen is read.
    if (dataLen >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
        return Format::PNG;
    if (dataLen >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return Format::JPG;
    return Format::UNKNOWN;
}

// The size rule of decoding holds here too: an image that a window would refuse is refused headless,
// so that what loads (and its size) is the same with and without a window.
bool Image::readImageSize(const unsigned char* data, ssize_t dataLen, int* width, int* height, bool* hasAlpha) {
    bool read = false;
    switch (detectFormat(data, dataLen)) {
    case Format::PNG:
        read = readPngSize(data, dataLen, width, height, hasAlpha);
        break;
    case Format::JPG:
        // JPEG decodes as opaque here, so hasAlpha is false whenever its size is read.
        if (hasAlpha)
            *hasAlpha = false;
        read = readJpegSize(data, dataLen, width, height);
        break;
    default:
        return false;
    }
    return read && acceptableSize(*width, *height);
}

bool Image::initWithImageFile(const std::string& path) {
    FileUtils* fileUtils = FileUtils::getInstance();
    // _filePath keeps the resolved full path, and it is set even if reading or decoding then
    // fails.
    _filePath = fileUtils->fullPathForFilename(path);
    Data data = fileUtils->getDataFromFile(_filePath);
    if (data.isNull()) {
        cocos2d::log("Image: cannot read %s", path.c_str());
        return false;
    }
    if (!initWithImageData(data.getBytes(), data.getSize())) {
        cocos2d::log("Image: cannot decode %s", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithImageData(const unsigned char* data, ssize_t dataLen) {
    // _fileType is set before decoding, so it holds the detected format even when decoding fails.
    _fileType = detectFormat(data, dataLen);
    switch (_fileType) {
    case Format::PNG:
        return decodePNG(data, dataLen);
    case Format::JPG:
        return decodeJPEG(data, dataLen);
    default:
        cocos2d::log("Image: unknown image format");
        return false;
    }
}

bool Image::initWithRawData(const unsigned char* data, ssize_t dataLen, int width, int height, int bitsPerComponent,
                            bool preMulti) {
    // Only 8-bit-per-component RGBA is accepted. dataLen must cover width × height × 4 bytes (16
    // for 2 × 2), and any extra bytes are ignored.
    if (data == nullptr || width <= 0 || height <= 0 || bitsPerComponent != 8 ||
        dataLen < static_cast<ssize_t>(width) * height * 4)
        return false;
    _width = width;
    _height = height;
    _data.assign(data, data + static_cast<size_t>(width) * height * 4);
    _fileType = Format::RAW_DATA;
    // Raw data is always treated as having alpha; preMulti only records how the caller stored it.
    _hasAlpha = true;
    _hasPremultipliedAlpha = preMulti;
    return true;
}

bool Image::decodePNG(const unsigned char* data, ssize_t dataLen) {
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, so the size and the stored format are known before any pixel memory
    // is taken.
    if (!png_image_begin_read_from_memory(&image, data, static_cast<size_t>(dataLen))) {
        cocos2d::log("Image: PNG header: %s", image.message);
        return false;
    }
    // Clamped to the int maximum before the cast, so a huge header value is refused rather than
    // wrapping.
    if (!acceptableSize(static_cast<int>(std::min<png_uint_32>(image.width, 0x7FFFFFFF)),
                        static_cast<int>(std::min<png_uint_32>(image.height, 0x7FFFFFFF)))) {
        png_image_free(&image);
        return false;
    }
    // Alpha presence comes from the file's own format, before that format is overwritten with RGBA
    // for output.
    _hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    // With the format set to RGBA, PNG_IMAGE_SIZE gives width × height × 4 bytes.
    _data.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, _data.data(), 0, nullptr)) {
        cocos2d::log("Image: PNG data: %s", image.message);
        png_image_free(&image);
        _data.clear();
        return false;
    }
    _hasPremultipliedAlpha = false;
    if (_hasAlpha && s_premultiplyPNG) {
        // Rounded premultiply: channel 200 with alpha 128 becomes (200 × 128 + 127) / 255 = 100.
        for (size_t i = 0; i + 3 < _data.size(); i += 4) {
            unsigned int alpha = _data[i + 3];
            for (int c = 0; c < 3; ++c)
                _data[i + c] = static_cast<unsigned char>((_data[i + c] * alpha + 127) / 255);
        }
        _hasPremultipliedAlpha = true;
    } else if (!_hasAlpha) {
        // Opaque pixels read the same premultiplied or not.
        _hasPremultipliedAlpha = s_premultiplyPNG;
    }
    return true;
}

bool Image::decodeJPEG(const unsigned char* data, ssize_t dataLen) {
    if (!decodeJpegInto(data, static_cast<unsigned long>(dataLen), &_data, &_width, &_height)) {
        _data.clear();
        return false;
    }
    _hasAlpha = false;
    _hasPremultipliedAlpha = true; // opaque
    return true;
}

std::vector<unsigned char> Image::encodePNG(bool isToRGB) const {
    std::vector<unsigned char> result;
    // An image that was never decoded yields an empty result, which saveToFile reports as an
    // encoding failure.
    if (_data.empty())
        return result;
    std::vector<unsigned char> pixels;
    size_t count = static_cast<size_t>(_width) * _height;
    int channels = isToRGB ? 3 : 4;
    pixels.resize(count * channels);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* src = &_data[i * 4];
        unsigned int alpha = src[3];
        for (int c = 0; c < 3; ++c) {
            // Premultiplied values are divided back by alpha with rounding: 100 at alpha 128 gives
            // (100 × 255 + 64) / 128 = 199. Alpha 0 and 255 pass through unchanged, and RGB output
            // skips this step.
            unsigned int value = src[c];
            // Files keep straight alpha.
            if (!isToRGB && _hasPremultipliedAlpha && alpha > 0 && alpha < 255)
                value = std::min(255u, (value * 255 + alpha / 2) / alpha);
            pixels[i * channels + c] = static_cast<unsigned char>(value);
        }
        // RGB output drops the alpha byte.
        if (!isToRGB)
            pixels[i * 4 + 3] = src[3];
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = isToRGB ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // The first call, with a null buffer, only reports the needed size. The second writes into a
    // buffer of that size, which is then trimmed to what was actually written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return result;
    result.resize(size);
    if (!png_image_write_to_memory(&image, result.data(), &size, 0, pixels.data(), 0, nullptr)) {
        result.clear();
        return result;
    }
    result.resize(size);
    return result;
}

bool Image::saveToFile(const std::string& filename, bool isToRGB) {
    std::string lower = filename;
    for (auto& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The extension check is case-insensitive, so "A.PNG" is accepted; any other extension is
    // refused before encoding.
    if (lower.size() < 4 || lower.compare(lower.size() - 4, 4, ".png") != 0) {
        cocos2d::log("Image::saveToFile: only PNG files are written (%s)", filename.c_str());
        return false;
    }
    std::vector<unsigned char> png = encodePNG(isToRGB);
    if (png.empty()) {
        cocos2d::log("Image::saveToFile: cannot encode %s", filename.c_str());
        return false;
    }
    Data data;
    data.copy(png.data(), static_cast<ssize_t>(png.size()));
    if (!FileUtils::getInstance()->writeDataToFile(data, filename)) {
        cocos2d::log("Image::saveToFile: cannot write %s", filename.c_str());
        return false;
    }
    return true;
}

} // namespace cocos2d
