#include "SaveData.h"

#include "XorCodec.h"

#include "base/UserDefault.h"
#include "kelno/core/Log.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

const int SaveData::KEY_TABLE[8] = {9, 3, 27, 14, 5, 31, 17, 2};

namespace {

// Reads a decimal integer the way "%d" does (blanks skipped, optional sign, digits up to the first
// other character). False when no digit follows or the number does not fit an int: such a value was
// never written by the game, and clamping it would turn a damaged balance into a huge one.
bool parseDecimal(const std::string& text, int& value) {
    const char* start = text.c_str();
    while (*start != '\0' && std::isspace(static_cast<unsigned char>(*start))) {
        ++start;
    }
    const char* digits = start;
    if (*digits == '+' || *digits == '-') {
        ++digits;
    }
    if (!std::isdigit(static_cast<unsigned char>(*digits))) {
        return false;
    }
    errno = 0;
    const long long parsed = std::strtoll(start, nullptr, 10);
    if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

} // namespace

SaveData* SaveData::getInstance() {
    static SaveData instance;
    return &instance;
}

void SaveData::setIntegerForKey(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    setStringForKey(key, text);
}

void SaveData::setStringForKey(const char* key, const std::string& text) {
    // The value ends at its first zero byte. All of its bytes are kept after scrambling, also a
    // byte that scrambles to zero, so that every text reads back whole.
    noteBeforeBatch(key);
    std::string scrambled(text.c_str());
    XorCodec::getInstance()->scramble(scrambled.data(), scrambled.size(), KEY_TABLE, KEY_COUNT);
    cocos2d::UserDefault::getInstance()->setStringForKey(key, scrambled);
}

bool SaveData::flush() {
    if (m_batchDepth > 0) {
        return true;
    }
    return cocos2d::UserDefault::getInstance()->flush();
}

void SaveData::beginBatch() {
    if (m_batchDepth++ == 0) {
        m_beforeBatch.clear();
    }
}

bool SaveData::endBatch() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) {
        return true;
    }
    m_beforeBatch.clear();
    return cocos2d::UserDefault::getInstance()->flush();
}

void SaveData::noteBeforeBatch(const char* key) {
    if (m_batchDepth > 0 && m_beforeBatch.count(key) == 0) {
        m_beforeBatch[key] = cocos2d::UserDefault::getInstance()->getStringForKey(key, std::string());
    }
}

bool SaveData::endBatchOrUndo() {
    if (m_batchDepth == 0 || --m_batchDepth > 0) {
        return true;
    }
    std::map<std::string, std::string> before;
    before.swap(m_beforeBatch);
    cocos2d::UserDefault* store = cocos2d::UserDefault::getInstance();
    if (store->flush()) {
        return true;
    }
    // An absent and an empty value read alike.
    for (const auto& entry : before) {
        if (entry.second.empty()) {
            store->deleteValueForKey(entry.first.c_str());
        } else {
            store->setStringForKey(entry.first.c_str(), entry.second);
        }
    }
    kelno::logTag("SaveData",
                  "the durable write of a batch failed; the %zu values it changed are set back to what they were "
                  "before it, and are not written",
                  before.size());
    return false;
}

std::string SaveData::readDecoded(const char* key) {
    std::string text = cocos2d::UserDefault::getInstance()->getStringForKey(key, std::string());
    XorCodec::getInstance()->scramble(text.data(), text.size(), KEY_TABLE, KEY_COUNT);
    return text;
}

int SaveData::getIntegerForKey(const char* key, int defaultValue) {
    const std::string text = readDecoded(key);
    if (text.empty()) {
        return defaultValue;
    }
    int value = 0;
    if (!parseDecimal(text, value)) {
        kelno::logTag("SaveData", "the value of \"%s\" is not an int; it reads as %d", key, defaultValue);
        return defaultValue;
    }
    return value;
}

bool SaveData::readStoredInteger(const char* key, int& value) {
    const std::string text = readDecoded(key);
    return !text.empty() && parseDecimal(text, value);
}

std::string SaveData::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string text = readDecoded(key);
    return text.empty() ? defaultValue : text;
}
