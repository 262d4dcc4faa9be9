// Reader of a member stored as zlib chunks: a chunk table, then chunks that inflate on their own,
// so any part of the content can be read without inflating the rest.
#pragma once

#include "kelno/core/zpack/zpack.h"

#include <vector>

namespace zp {

class Package;

class CompressedFile : public IReadFile {
public:
    // Checks the chunk table; an unusable reader reports FILE_DELETE in its flags.
    CompressedFile(Package* package, u64 offset, u32 compressedSize, u32 originSize, u32 chunkSize, u32 flags,
                   u64 nameHash, u32 availableSize);
    ~CompressedFile() override;
    CompressedFile(const CompressedFile&) = delete;
    CompressedFile& operator=(const CompressedFile&) = delete;

    u32 size() const override;
    u32 availableSize() const override;
    u32 flags() const override;
    void seek(u32 pos) override;
    u32 tell() const override;
    u32 read(u8* buffer, u32 count) override;

private:
    bool checkChunkPos() const;
    bool oneChunkRead(u8* buffer, u32 count);
    bool readChunk(u32 chunkIndex, u32 offset, u32 count, u8* buffer);
    bool readStored(u64 pos, u32 length, u8* target);
    bool decode(const u8* stored, u32 storedLength, u8* target, u32 targetLength) const;

    u64 m_offset;
    u64 m_nameHash;
    Package* m_package;
    u32 m_chunkSize;
    u32 m_flags;
    u32 m_compressedSize;
    u32 m_originSize;
    u32 m_readPos = 0;
    u32 m_chunkCount = 0;
    std::vector<u32> m_chunkPos;
    std::vector<u8> m_fileData;
    std::vector<std::vector<u8>> m_chunkData;
    // Stored bytes of the chunk being inflated, kept to save an allocation per read.
    std::vector<u8> m_storedData;
};

} // namespace zp
