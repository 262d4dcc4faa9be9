#include "kelno/core/zpack/zpWriteFile.h"

#include "kelno/core/zpack/zpPackage.h"

#include <algorithm>

namespace zp {

WriteFile::WriteFile(Package* package, u64 offset, u32 size, u32 flags, u64 nameHash)
    : m_package(package), m_offset(offset), m_flags(flags), m_size(size), m_nameHash(nameHash) {}

// Runs under the package lock (closeFileForWrite holds it).
WriteFile::~WriteFile() {
    m_package->forget(this);
}

u32 WriteFile::size() const {
    return m_size;
}

u32 WriteFile::flags() const {
    return m_flags;
}

void WriteFile::seek(u32 pos) {
    m_writePos = std::min(pos, m_size);
}

u32 WriteFile::tell() const {
    return m_writePos;
}

u32 WriteFile::write(const u8* buffer, u32 count) {
    std::lock_guard<std::mutex> lock(m_package->m_mutex);
    // After its member was removed the writer's size is 0 while its position may lie beyond it.
    count = m_writePos < m_size ? std::min(count, m_size - m_writePos) : 0;
    if (count == 0 || !m_package->positionFor(this, m_offset + m_writePos, false)) {
        return 0;
    }
    const u32 written = m_package->writeStream(buffer, count);
    m_writePos += written;
    const int index = m_package->getFileIndex(m_nameHash);
    if (index < 0) {
        // The member was removed meanwhile: its bytes are in the file but belong to no entry.
        m_size = 0;
        return 0;
    }
    FileEntry entry = m_package->getEntry(static_cast<u32>(index));
    entry.availableSize = m_writePos;
    m_package->putEntry(static_cast<u32>(index), entry);
    m_package->m_dirty = true;
    return written;
}

} // namespace zp
