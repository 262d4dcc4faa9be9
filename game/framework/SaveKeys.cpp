#include "SaveKeys.h"

#include <cstdio>

namespace savekey {

std::string format(const char* pattern, int id) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, id);
    return key;
}

std::vector<std::string> everyLevel(const char* pattern) {
    std::vector<std::string> keys;
    for (int chapter = FIRST_CHAPTER; chapter <= LAST_CHAPTER; ++chapter) {
        for (int n = 1; n <= LEVELS_PER_CHAPTER; ++n) {
            keys.push_back(format(pattern, chapter * 100 + n));
        }
    }
    return keys;
}

} // namespace savekey
