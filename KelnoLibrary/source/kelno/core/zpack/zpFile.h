// Reader of a member stored uncompressed: a window of the package stream.
#pragma once

#include "kelno/core/zpack/zpack.h"

namespace zp {

class Package;

class File : public IReadFile {
public:
    File(Package* package, u64 offset, u32 size, u32 flags, u64 nameHash);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    u32 size() const override;
    u32 availableSize() const override;
    u32 flags() const override;
    void seek(u32 pos) override;
    u32 tell() const override;
    u32 read(u8* buffer, u32 count) override;

private:
    u64 m_offset;
    u64 m_nameHash;
    Package* m_package;
    u32 m_flags;
    u32 m_size;
    u32 m_readPos = 0;
};

} // namespace zp
