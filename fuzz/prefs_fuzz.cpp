// libFuzzer harness: arbitrary bytes read as the services' preferences file "KelnoPrefs.xml". The
// reader must neither crash nor take more than its bounds; the typed reads of the services' keys
// answer a value or the default; and what it takes, written again, must read again.
#include "kelno/core/PrefsFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using kelno::PrefsFile;

namespace {

// The keys the services keep, as the store addresses them.
const char* const KEYS[] = {"root.MMChnl", "root.ConfigAD", "root.VideoDay", "root.VideoDayOpenNum",
                            "root.GiftCtrlStartTimeMills"};

void readEveryKey(const boost::property_tree::ptree& tree) {
    for (const char* key : KEYS) {
        try {
            (void)tree.get<int>(key);
        } catch (const std::exception&) {
        }
        try {
            (void)tree.get<std::int64_t>(key);
        } catch (const std::exception&) {
        }
        try {
            (void)tree.get<std::string>(key);
        } catch (const std::exception&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > PrefsFile::MAX_FILE_BYTES) {
        return 0; // the store never reads such a file
    }
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PrefsFile::Reading reading = PrefsFile::read(text);
    if (!reading.problem.empty() || reading.tooManyElements) {
        if (!reading.tree.empty()) {
            std::abort();
        }
        return 0;
    }
    readEveryKey(reading.tree);
    const PrefsFile::Reading again = PrefsFile::read(PrefsFile::write(reading.tree));
    if (!again.problem.empty() || again.tooManyElements || !again.dropped.empty()) {
        std::abort();
    }
    readEveryKey(again.tree);
    return 0;
}
