#include "kelno/core/zpack/zpFile.h"

#include "kelno/core/zpack/zpPackage.h"

#include <algorithm>

namespace zp {

File::File(Package* package, u64 offset, u32 size, u32 flags, u64 nameHash)
    : m_offset(offset), m_nameHash(nameHash), m_package(package), m_flags(flags), m_size(size) {}

// Runs under the package lock (closeFile holds it).
File::~File() {
    m_package->forget(this);
}

u32 File::size() const {
    return m_size;
}

u32 File::availableSize() const {
    std::lock_guard<std::mutex> lock(m_package->m_mutex);
    return m_package->availableSizeOf(m_nameHash);
}

u32 File::flags() const {
    return m_flags;
}

void File::seek(u32 pos) {
    m_readPos = std::min(pos, m_size);
}

u32 File::tell() const {
    return m_readPos;
}

u32 File::read(u8* buffer, u32 count) {
    std::lock_guard<std::mutex> lock(m_package->m_mutex);
    count = std::min(count, m_size - m_readPos);
    if (count == 0 || !m_package->positionFor(this, m_offset + m_readPos, false)) {
        return 0;
    }
    // A member cut short by the end of the file delivers only what is there.
    const u32 got = m_package->readStream(buffer, count);
    m_readPos += got;
    return got;
}

} // namespace zp
