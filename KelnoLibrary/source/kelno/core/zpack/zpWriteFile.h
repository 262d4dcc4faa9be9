// Writer of the stored bytes of a member whose range was reserved in the package.
#pragma once

#include "kelno/core/zpack/zpack.h"

namespace zp {

class Package;

class WriteFile : public IWriteFile {
public:
    WriteFile(Package* package, u64 offset, u32 size, u32 flags, u64 nameHash);
    ~WriteFile() override;
    WriteFile(const WriteFile&) = delete;
    WriteFile& operator=(const WriteFile&) = delete;

    u32 size() const override;
    u32 flags() const override;
    void seek(u32 pos) override;
    u32 tell() const override;
    u32 write(const u8* buffer, u32 count) override;

private:
    Package* m_package;
    u64 m_offset;
    u32 m_flags;
    u32 m_size;
    u64 m_nameHash;
    u32 m_writePos = 0;
};

} // namespace zp
