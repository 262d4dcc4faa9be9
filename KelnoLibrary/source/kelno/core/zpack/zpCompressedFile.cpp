/*
 * Serves the original bytes of a packaged entry stored in chunks of chunkSize bytes, each kept raw
 * or zlib-compressed, from any read position. An entry of more than one chunk begins with a table
 * of 4-byte chunk offsets, relative to the entry, which the constructor reads and checks. A table
 * that is unwritten or bad marks the file FILE_DELETE instead. read and availableSize hold the
 * package's mutex, and every stored read goes through the package's stream, positioned for this
 * file. A chunk read only in part is decoded once and kept, so later reads of it copy from memory.
 */
#include "kelno/core/zpack/zpCompressedFile.h"

#include "kelno/core/zpack/zpPackage.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zp {

CompressedFile::CompressedFile(Package* package, u64 offset, u32 compressedSize, u32 originSize, u32 chunkSize,
                               u32 flags, u64 nameHash, u32 availableSize)
    : m_offset(offset), m_nameHash(nameHash), m_package(package), m_chunkSize(chunkSize), m_flags(flags),
      m_compressedSize(compressedSize), m_originSize(compressedSize == 0 ? 0 : originSize) {
    // Rounds up: an origin size of 10000 with 4096-byte chunks gives 3 chunks, and an empty entry
    // gives 0.
    m_chunkCount = static_cast<u32>((static_cast<u64>(m_originSize) + m_chunkSize - 1) / m_chunkSize);
    // One chunk or none has no offset table; oneChunkRead decodes the whole entry instead.
    if (m_chunkCount < 2) {
        return;
    }
    const u64 tableSize = static_cast<u64>(m_chunkCount) * 4;
    // The table must be written, and there must be room for at least one byte of chunk after it.
    if (availableSize < tableSize || tableSize >= m_compressedSize) {
        m_flags |= FILE_DELETE;
        return;
    }
    m_chunkPos.resize(m_chunkCount);
    if (!m_package->readAt(m_offset, m_chunkPos.data(), tableSize) || !checkChunkPos()) {
        m_flags |= FILE_DELETE;
        m_chunkPos.clear();
        return;
    }
    m_chunkData.resize(m_chunkCount);
}

// Runs under the package lock (closeFile holds it).
CompressedFile::~CompressedFile() {
    m_package->forget(this);
}

bool CompressedFile::checkChunkPos() const {
    // The first chunk must start right after the table, and each later one strictly after the one
    // before and inside the stored bytes, so every chunk holds at least one stored byte.
    if (m_chunkPos[0] != m_chunkCount * 4) {
        return false;
    }
    for (u32 i = 1; i < m_chunkCount; ++i) {
        if (m_chunkPos[i] <= m_chunkPos[i - 1] || m_chunkPos[i] >= m_compressedSize) {
            return false;
        }
    }
    return true;
}

u32 CompressedFile::size() const {
    return m_originSize;
}

u32 CompressedFile::availableSize() const {
    std::lock_guard<std::mutex> lock(m_package->m_mutex);
    const u32 available = m_package->availableSizeOf(m_nameHash);
    if (available == m_compressedSize) {
        return m_originSize;
    }
    // Without the whole table the chunk starts are unknown, so nothing counts as readable; the
    // last chunk counts only once the entry is complete.
    if (m_chunkCount < 2 || available < static_cast<u64>(m_chunkCount) * 4) {
        return 0;
    }
    // A chunk that has begun proves the one before it complete.
    u32 complete = 0;
    // Example: with chunk starts 20, 300, 700 and 1100 and 800 bytes available, the chunks at 300
    // and 700 have begun, so two chunks (2 * chunkSize bytes) are complete.
    for (u32 i = 1; i < m_chunkCount; ++i) {
        if (m_chunkPos[i] < available) {
            ++complete;
        }
    }
    return complete * m_chunkSize;
}

u32 CompressedFile::flags() const {
    return m_flags;
}

void CompressedFile::seek(u32 pos) {
    m_readPos = std::min(pos, m_originSize);
}

u32 CompressedFile::tell() const {
    return m_readPos;
}

u32 CompressedFile::read(u8* buffer, u32 count) {
    std::lock_guard<std::mutex> lock(m_package->m_mutex);
    // On a failed chunk m_readPos does not advance, though bytes of earlier chunks may already be
    // in buffer.
    count = std::min(count, m_originSize - m_readPos);
    if (count == 0) {
        return 0;
    }
    if (m_chunkCount == 1) {
        if (!oneChunkRead(buffer, count)) {
            return 0;
        }
    } else {
        const u32 first = m_readPos / m_chunkSize;
        // Example: chunkSize 4096, m_readPos 4000 and count 200 span chunks 0 and 1: 96 bytes from
        // offset 4000 of chunk 0, then 104 from offset 0 of chunk 1.
        const u32 last = static_cast<u32>((static_cast<u64>(m_readPos) + count - 1) / m_chunkSize);
        u8* target = buffer;
        for (u32 chunk = first; chunk <= last; ++chunk) {
            const u64 chunkStart = static_cast<u64>(chunk) * m_chunkSize;
            const u64 from = std::max<u64>(m_readPos, chunkStart);
            const u64 to = std::min<u64>(static_cast<u64>(m_readPos) + count, chunkStart + m_chunkSize);
            const u32 length = static_cast<u32>(to - from);
            if (!readChunk(chunk, static_cast<u32>(from - chunkStart), length, target)) {
                return 0;
            }
            target += length;
        }
    }
    m_readPos += count;
    return count;
}

bool CompressedFile::readStored(u64 pos, u32 length, u8* target) {
    return m_package->positionFor(this, pos, true) && m_package->readStream(target, length) == length;
}

// A stored length equal to the content's length means the bytes were kept raw.
bool CompressedFile::decode(const u8* stored, u32 storedLength, u8* target, u32 targetLength) const {
    if (storedLength == targetLength) {
        std::memcpy(target, stored, targetLength);
        return true;
    }
    uLongf produced = targetLength;
    return uncompress(target, &produced, stored, storedLength) == Z_OK && produced == targetLength;
}

bool CompressedFile::oneChunkRead(u8* buffer, u32 count) {
    if (m_fileData.empty()) {
        // A whole read decodes straight into the caller's buffer and keeps nothing; a raw whole
        // entry skips the staging buffer as well.
        const bool whole = m_readPos == 0 && count == m_originSize;
        if (whole && m_compressedSize == m_originSize) {
            return readStored(m_offset, m_compressedSize, buffer);
        }
        m_storedData.resize(m_compressedSize);
        if (!readStored(m_offset, m_compressedSize, m_storedData.data())) {
            return false;
        }
        if (whole) {
            return decode(m_storedData.data(), m_compressedSize, buffer, m_originSize);
        }
        m_fileData.resize(m_originSize);
        if (!decode(m_storedData.data(), m_compressedSize, m_fileData.data(), m_originSize)) {
            // Cleared so that a later read tries the decode again instead of copying bad bytes.
            m_fileData.clear();
            return false;
        }
    }
    std::memcpy(buffer, m_fileData.data() + m_readPos, count);
    return true;
}

bool CompressedFile::readChunk(u32 chunkIndex, u32 offset, u32 count, u8* buffer) {
    std::vector<u8>& kept = m_chunkData[chunkIndex];
    if (!kept.empty()) {
        std::memcpy(buffer, kept.data() + offset, count);
        return true;
    }
    const bool lastChunk = chunkIndex + 1 == m_chunkCount;
    const u32 storedLength = (lastChunk ? m_compressedSize : m_chunkPos[chunkIndex + 1]) - m_chunkPos[chunkIndex];
    // The last chunk holds the remainder: 10000 bytes in 4096-byte chunks leaves 10000 - 8192 =
    // 1808.
    const u32 chunkLength = lastChunk ? m_originSize - m_chunkSize * (m_chunkCount - 1) : m_chunkSize;
    // Refuses a chunk whose content would be more than MAX_INFLATE_RATIO times its stored length,
    // before anything is read or allocated for it.
    if (chunkLength > static_cast<u64>(storedLength) * MAX_INFLATE_RATIO) {
        return false;
    }
    const u64 storedPos = m_offset + m_chunkPos[chunkIndex];
    const bool whole = offset == 0 && count == chunkLength;
    if (whole && storedLength == chunkLength) {
        return readStored(storedPos, storedLength, buffer);
    }
    m_storedData.resize(storedLength);
    if (!readStored(storedPos, storedLength, m_storedData.data())) {
        return false;
    }
    if (whole) {
        return decode(m_storedData.data(), storedLength, buffer, chunkLength);
    }
    kept.resize(chunkLength);
    if (!decode(m_storedData.data(), storedLength, kept.data(), chunkLength)) {
        kept.clear();
        return false;
    }
    std::memcpy(buffer, kept.data() + offset, count);
    return true;
}

} // namespace zp
