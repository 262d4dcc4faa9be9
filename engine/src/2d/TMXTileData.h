#pragma once
// Decoding of TMX layer data: base64, zlib/gzip inflation and CSV. Internal to the TMX reader.

#include <cstdint>
#include <string>
#include <vector>

namespace cocos2d {
namespace tmx {

/** Decodes base64 text (white space ignored); false on a character outside the alphabet. */
bool decodeBase64(const std::string& text, std::vector<unsigned char>* out);

/** Inflates zlib or gzip data (detected from the header); false when the stream is corrupt. */
bool inflateBytes(const std::vector<unsigned char>& in, size_t expectedSize, std::vector<unsigned char>* out);

/** Little-endian 32-bit GIDs from bytes; a short tail is dropped. */
std::vector<uint32_t> gidsFromBytes(const std::vector<unsigned char>& bytes);

/** Comma-separated GIDs (white space allowed); false on anything that is not a number. */
bool gidsFromCSV(const std::string& text, std::vector<uint32_t>* out);

} // namespace tmx
} // namespace cocos2d
