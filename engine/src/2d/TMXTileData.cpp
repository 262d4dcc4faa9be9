/*
 * Decodes Tiled layer data into tile gids. decodeBase64 turns text into bytes, inflateBytes
 * expands zlib or gzip data, gidsFromBytes reads each four bytes as a little-endian gid, and
 * gidsFromCSV parses the comma-separated form. The functions that take an output pointer clear it
 * first and return false on malformed input.
 */
#include "TMXTileData.h"

#include <zlib.h>

#include <cctype>
#include <cstdlib>

namespace cocos2d {
namespace tmx {

namespace {

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

} // namespace

bool decodeBase64(const std::string& text, std::vector<unsigned char>* out) {
    out->clear();
    out->reserve(text.size() * 3 / 4);
    unsigned int accumulator = 0;
    int bits = 0;
    // Six bits per character go into the accumulator, and each time eight or more are pending the
    // top eight are emitted. "TWFu" gives 24 bits and so three bytes; fewer than eight bits left
    // at the end are dropped.
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        // Padding ends the data, and anything after the first "=" is ignored.
        if (c == '=')
            break;
        int value = base64Value(c);
        if (value < 0)
            return false;
        accumulator = (accumulator << 6) | static_cast<unsigned int>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out->push_back(static_cast<unsigned char>((accumulator >> bits) & 0xFF));
        }
    }
    return true;
}

bool inflateBytes(const std::vector<unsigned char>& in, size_t expectedSize, std::vector<unsigned char>* out) {
    out->clear();
    z_stream stream{};
    // 15 + 32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(in.data());
    stream.avail_in = static_cast<uInt>(in.size());
    // Output comes in chunks of the expected size, or 4096 bytes when it is unknown. Any size
    // works, because each chunk is appended in turn.
    std::vector<unsigned char> chunk(expectedSize > 0 ? expectedSize : 4096);
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            break;
        out->insert(out->end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0)
            break; // truncated stream: keep what came out, report failure below
    }
    inflateEnd(&stream);
    // Only a complete stream counts as success, though out keeps whatever was decompressed.
    return status == Z_STREAM_END;
}

std::vector<uint32_t> gidsFromBytes(const std::vector<unsigned char>& bytes) {
    std::vector<uint32_t> gids(bytes.size() / 4);
    for (size_t i = 0; i < gids.size(); ++i) {
        const unsigned char* p = &bytes[i * 4];
        // Bytes 01 00 00 80 give 0x80000001. A trailing group of fewer than four bytes is ignored.
        gids[i] = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                  (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    }
    return gids;
}

bool gidsFromCSV(const std::string& text, std::vector<uint32_t>* out) {
    out->clear();
    const char* p = text.c_str();
    while (true) {
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        // Empty or all-space text is valid and yields no gids, and a trailing comma, as in "1,2,",
        // also ends cleanly here.
        if (!*p)
            return true;
        // Signs and other characters are rejected; two commas in a row fail here as well.
        if (!std::isdigit(static_cast<unsigned char>(*p)))
            return false;
        char* end = nullptr;
        unsigned long value = std::strtoul(p, &end, 10);
        if (value > 0xFFFFFFFFul)
            return false;
        out->push_back(static_cast<uint32_t>(value));
        p = end;
        while (*p && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
        if (*p == ',')
            ++p;
        else if (*p)
            return false;
    }
}

} // namespace tmx
} // namespace cocos2d
