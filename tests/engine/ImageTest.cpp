/*
 * Tests Image in four areas: reading sizes from headers alone with Image::readImageSize, full
 * decoding with initWithImageData, PNG re-encoding with encodePNG, and refusing truncated,
 * corrupt, unknown or oversized input. PNG input is the sheet.png fixture read by readFixture.
 * JPEG input is built on the fly by makeJpeg, so its size and colour are known exactly. Decoded
 * pixels are read four bytes at a time through pixelAt. One test turns the global PNG
 * premultiplication switch off for a single decode and back on right after it, so every other test
 * sees premultiplied PNG data.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

#include "DrawTestSupport.h"
#include "cocos2d.h"

USING_NS_CC;
using namespace drawtest;

namespace {

// A baseline JPEG of w x h pixels in one colour, made with the JPEG library itself.
std::vector<unsigned char> makeJpeg(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
    // jpeg_mem_dest allocates the output buffer and grows it as needed, and out and size hold the
    // final result only after jpeg_finish_compress. That is why the bytes are copied afterwards,
    // and the buffer is freed only after the compressor is destroyed.
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard error manager's default error exit ends the process, so a libjpeg failure here
    // stops the whole run instead of failing one test.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so the width, height, component count and colour
    // space must all be set before this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    // One packed RGB row at three bytes per pixel serves every scanline because the image is one
    // colour; w = 37 gives a 111-byte row.
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    // next_scanline rises by one for each written row, so the loop writes exactly image_height
    // rows.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<unsigned char> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

// Assumes four bytes per pixel and rows without padding. For example, (5, 5) in the 128-wide
// fixture is at byte (5 * 128 + 5) * 4 = 2580.
const unsigned char* pixelAt(Image& image, int x, int y) {
    return image.getData() + (y * image.getWidth() + x) * 4;
}

} // namespace

TEST(ImageTest, HeaderSizesOfPngAndJpegWithoutDecoding) {
    std::string png = readFixture("sheet.png");
    std::vector<unsigned char> jpeg = makeJpeg(37, 23, 10, 200, 30);
    int w = 0, h = 0;
    bool alpha = false;
    ASSERT_TRUE(Image::readImageSize(reinterpret_cast<const unsigned char*>(png.data()),
                                     static_cast<ssize_t>(png.size()), &w, &h, &alpha));
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    EXPECT_TRUE(alpha);
    ASSERT_TRUE(Image::readImageSize(jpeg.data(), static_cast<ssize_t>(jpeg.size()), &w, &h, &alpha));
    EXPECT_EQ(w, 37);
    EXPECT_EQ(h, 23);
    EXPECT_FALSE(alpha);
}

TEST(ImageTest, HeadersThatAreNotImagesOrAreCutShortAreRefused) {
    std::string png = readFixture("sheet.png");
    std::vector<unsigned char> jpeg = makeJpeg(8, 8, 0, 0, 0);
    const std::string garbage = "GIF89a not supported";
    int w = -1, h = -1;
    EXPECT_FALSE(Image::readImageSize(reinterpret_cast<const unsigned char*>(garbage.data()),
                                      static_cast<ssize_t>(garbage.size()), &w, &h));
    // Twenty bytes hold the IHDR width (bytes 16-19) but not the height (20-23), so no size can be
    // reported.
    EXPECT_FALSE(Image::readImageSize(reinterpret_cast<const unsigned char*>(png.data()), 20, &w, &h));
    EXPECT_FALSE(Image::readImageSize(jpeg.data(), 40, &w, &h)); // before the frame header
    // A null buffer with zero length must give false rather than be read.
    EXPECT_FALSE(Image::readImageSize(nullptr, 0, &w, &h));
}

TEST(ImageTest, PngDecodesToPremultipliedRgba) {
    std::string png = readFixture("sheet.png");
    Image image;
    ASSERT_TRUE(
        image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), static_cast<ssize_t>(png.size())));
    EXPECT_EQ(image.getFileType(), Image::Format::PNG);
    EXPECT_TRUE(image.hasAlpha());
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    const unsigned char* red = pixelAt(image, 5, 5);
    EXPECT_EQ(std::vector<int>(red, red + 4), (std::vector<int>{255, 0, 0, 255}));
    const unsigned char* semi = pixelAt(image, 3, 40); // white at alpha 128
    // Premultiplied white at alpha 128 gives 255 * 128 / 255 = 128 in each colour channel, so the
    // colour equals the alpha.
    EXPECT_EQ(std::vector<int>(semi, semi + 4), (std::vector<int>{128, 128, 128, 128}));
    const unsigned char* empty = pixelAt(image, 120, 60);
    EXPECT_EQ(std::vector<int>(empty, empty + 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST(ImageTest, JpegDecodesOpaque) {
    std::vector<unsigned char> jpeg = makeJpeg(16, 9, 200, 40, 20);
    Image image;
    ASSERT_TRUE(image.initWithImageData(jpeg.data(), static_cast<ssize_t>(jpeg.size())));
    EXPECT_EQ(image.getFileType(), Image::Format::JPG);
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 9);
    const unsigned char* p = pixelAt(image, 8, 4);
    // JPEG is lossy, so each colour channel may be off by up to 4. Alpha is exactly 255 because
    // JPEG carries no alpha channel.
    EXPECT_NEAR(p[0], 200, 4);
    EXPECT_NEAR(p[1], 40, 4);
    EXPECT_NEAR(p[2], 20, 4);
    EXPECT_EQ(p[3], 255);
}

TEST(ImageTest, CorruptDataIsRefusedWithoutCrashing) {
    std::string png = readFixture("sheet.png");
    std::vector<unsigned char> jpeg = makeJpeg(16, 16, 1, 2, 3);
    Image cutPng;
    EXPECT_FALSE(cutPng.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), 60));
    std::string flipped = png;
    // Bytes from 40 to 20 before the end are scrambled. The signature and IHDR (bytes 0-32) still
    // parse and the final 20 bytes stay intact, so the failure must come from the corrupted data
    // in between.
    for (size_t i = 40; i < flipped.size() - 20; ++i)
        flipped[i] = static_cast<char>(flipped[i] ^ 0x5A);
    Image badPng;
    EXPECT_FALSE(badPng.initWithImageData(reinterpret_cast<const unsigned char*>(flipped.data()),
                                          static_cast<ssize_t>(flipped.size())));
    Image cutJpeg;
    EXPECT_FALSE(cutJpeg.initWithImageData(jpeg.data(), 30));
    Image unknown;
    const unsigned char text[] = "plain text";
    EXPECT_FALSE(unknown.initWithImageData(text, sizeof(text)));
}

TEST(ImageTest, PngRoundTripKeepsStraightAlphaInTheFile) {
    std::string png = readFixture("sheet.png");
    Image image;
    ASSERT_TRUE(
        image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), static_cast<ssize_t>(png.size())));
    // With false, encodePNG keeps the alpha channel, and the file stores straight alpha. Decoding
    // it with premultiplication off returns the half-transparent white as 255, 255, 255, 128.
    std::vector<unsigned char> encoded = image.encodePNG(false);
    ASSERT_FALSE(encoded.empty());
    Image::setPNGPremultipliedAlphaEnabled(false);
    Image straight;
    bool decoded = straight.initWithImageData(encoded.data(), static_cast<ssize_t>(encoded.size()));
    // The switch goes back on before the ASSERT, so a failed decode cannot leave premultiplication
    // off for later tests.
    Image::setPNGPremultipliedAlphaEnabled(true);
    ASSERT_TRUE(decoded);
    const unsigned char* semi = pixelAt(straight, 3, 40);
    EXPECT_EQ(std::vector<int>(semi, semi + 4), (std::vector<int>{255, 255, 255, 128}));

    // With true, encodePNG writes RGB without alpha, so the decoded image reports no alpha and an
    // opaque 255.
    std::vector<unsigned char> rgb = image.encodePNG(true);
    Image opaque;
    ASSERT_TRUE(opaque.initWithImageData(rgb.data(), static_cast<ssize_t>(rgb.size())));
    EXPECT_FALSE(opaque.hasAlpha());
    EXPECT_EQ(pixelAt(opaque, 3, 40)[3], 255);
}

TEST(ImageTest, HugeSizesInAHeaderAreRefusedBeforeDecoding) {
    std::string png = readFixture("sheet.png");
    // IHDR: width and height at bytes 16-23, its CRC over type and data at 29-32.
    auto put32 = [&png](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            png[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
    };
    put32(16, 60000);
    put32(20, 60000);
    // The CRC covers the 4 type bytes and the 13 data bytes starting at byte 12, 17 bytes in all.
    // Recomputing it means only the size rule can refuse the 60000 x 60000 header.
    put32(29, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    Image image;
    EXPECT_FALSE(
        image.initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), static_cast<ssize_t>(png.size())));
    // The size is refused before any pixel buffer is allocated, so getData stays null.
    EXPECT_EQ(image.getData(), nullptr);
    // The header alone (headless loading) is refused by the same rule.
    int w = 0, h = 0;
    EXPECT_FALSE(Image::readImageSize(reinterpret_cast<const unsigned char*>(png.data()),
                                      static_cast<ssize_t>(png.size()), &w, &h));
    std::vector<unsigned char> jpeg = makeJpeg(8, 8, 0, 0, 0);
    // Baseline frame header: FF C0, length, precision, then height and width.
    bool widened = false;
    // In SOF0 the length sits at i+2..i+3, the precision at i+4, the height at i+5..i+6 and the
    // width at i+7..i+8. The i + 8 bound keeps the width bytes inside the buffer, and the 8
    // written by makeJpeg stays as the low byte.
    for (size_t i = 2; i + 8 < jpeg.size() && !widened; ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 7] = 0xFF; // width 0xFF08 = 65288
            widened = true;
        }
    }
    ASSERT_TRUE(widened);
    EXPECT_FALSE(Image::readImageSize(jpeg.data(), static_cast<ssize_t>(jpeg.size()), &w, &h));
}
