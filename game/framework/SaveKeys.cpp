#include "SaveKeys.h"

#include <cstdio>

namespace savekey {

std::string format(const char* pattern, int id) {
    char key[64];
    std::snprintf(key, sizeof key, pattern, id);
    return key;
}

} // namespace savekey
