/*
 * Builds the header of a package that holds nothing yet and computes the name hash by which
 * members are found, folding case and backslashes so that spellings of one path hash alike.
 */
#include "kelno/core/zpack/zpFormat.h"

#include <cstring>

namespace zp {

PackageHeader makeEmptyHeader(u32 chunkSize, u32 fileEntrySize) {
    PackageHeader header;
    std::memset(&header, 0, sizeof(header));
    header.signature = PACKAGE_SIGNATURE;
    header.version = CURRENT_VERSION;
    header.headerSize = HEADER_SIZE;
    header.chunkSize = chunkSize;
    header.fileEntrySize = fileEntrySize;
    header.entryTableOffset = HEADER_SIZE;
    header.nameTableOffset = HEADER_SIZE;
    return header;
}

u64 stringHash(const char* name) {
    u64 hash = 0;
    for (const char* p = name; *p != 0; ++p) {
        signed char c = static_cast<signed char>(*p);
        if (c == '\\') {
            c = '/';
        } else if (c >= 'A' && c <= 'Z') {
            c = static_cast<signed char>(c - 'A' + 'a');
        }
        // Each byte is added as a signed value, so bytes from 0x80 lower the sum. Example: "Ab"
        // folds to "ab" and gives 97 * 131 + 98 = 12805.
        hash = hash * 131 + static_cast<u64>(static_cast<s64>(c));
    }
    return hash;
}

} // namespace zp
