// libFuzzer harness: arbitrary bytes read as the save's store file "UserDefault.xml". Whatever the
// bytes, the reader must neither crash nor take more than the store's bounds, and what it takes,
// written again, must read back as exactly the same values with nothing skipped.
#include "base/UserDefaultFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using cocos2d::UserDefaultFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UserDefaultFile::kMaxFileBytes) {
        return 0; // the store never reads such a file
    }
    const std::string content(reinterpret_cast<const char*>(data), size);
    const UserDefaultFile::Reading reading = UserDefaultFile::read(content);
    if (reading.values.size() > UserDefaultFile::kMaxEntries) {
        std::abort();
    }
    for (const auto& entry : reading.values) {
        if (!UserDefaultFile::fits(entry.first, entry.second)) {
            std::abort();
        }
    }
    const UserDefaultFile::Reading again = UserDefaultFile::read(UserDefaultFile::write(reading.values));
    if (again.values != reading.values || !again.skipped.empty() || !again.dropped.empty() || !again.problem.empty() ||
        again.tooManyEntries) {
        std::abort();
    }
    return 0;
}
