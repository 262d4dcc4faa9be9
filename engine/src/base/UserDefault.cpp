#include "base/UserDefault.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/ccMacros.h"
#include "platform/FileUtils.h"

namespace cocos2d {

UserDefault* UserDefault::_userDefault = nullptr;
std::string UserDefault::_filePath;

namespace {

const char* kFileName = "UserDefault.xml";
const char* kRootName = "userDefaultRoot";

// Bytes outside printable ASCII and the XML-special or blank ones are written as %XX, so that the
// file keeps every byte of a value exactly and needs no XML escaping.
std::string escape(const std::string& raw) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size());
    for (unsigned char c : raw) {
        bool plain = c > 0x20 && c < 0x7F && c != '%' && c != '<' && c != '>' && c != '&' && c != '"' && c != '\'';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool unescape(const char* text, std::string& out) {
    out.clear();
    if (text == nullptr)
        return true;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        int high = hexValue(p[1]);
        int low = high < 0 ? -1 : hexValue(p[2]);
        if (low < 0)
            return false;
        out += static_cast<char>((high << 4) | low);
        p += 2;
    }
    return true;
}

bool syncFolder(const std::string& filePath) {
    std::string folder = filePath.substr(0, filePath.rfind('/') + 1);
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

/** Reads every well-formed entry; one that does not decode is logged and skipped. Answers how many were. */
int readEntries(const tinyxml2::XMLElement* root, std::map<std::string, std::string>& values) {
    int skipped = 0;
    for (auto* entry = root->FirstChildElement("entry"); entry; entry = entry->NextSiblingElement("entry")) {
        std::string key, value;
        if (!entry->Attribute("key") || !unescape(entry->Attribute("key"), key) || !unescape(entry->GetText(), value)) {
            cocos2d::log("UserDefault: entry on line %d does not decode; skipped", entry->GetLineNum());
            ++skipped;
            continue;
        }
        values[key] = value;
    }
    return skipped;
}

void writeCopy(const std::string& path, const std::string& content) {
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp)
        return;
    std::fwrite(content.data(), 1, content.size(), fp);
    std::fclose(fp);
}

} // namespace

UserDefault::UserDefault() : _dirty(false) {}

UserDefault::~UserDefault() {}

UserDefault* UserDefault::getInstance() {
    if (!_userDefault) {
        _filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
        _userDefault = new (std::nothrow) UserDefault();
        _userDefault->load();
    }
    return _userDefault;
}

void UserDefault::destroyInstance() {
    if (_userDefault && _userDefault->_dirty)
        _userDefault->flush();
    delete _userDefault;
    _userDefault = nullptr;
}

void UserDefault::setDelegate(UserDefault* delegate) {
    if (_userDefault == delegate)
        return;
    delete _userDefault;
    _userDefault = delegate;
}

bool UserDefault::isXMLFileExist() {
    return FileUtils::getInstance()->isFileExist(getXMLFilePath());
}

const std::string& UserDefault::getXMLFilePath() {
    if (_filePath.empty())
        _filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
    return _filePath;
}

void UserDefault::load() {
    _values.clear();
    FILE* fp = std::fopen(_filePath.c_str(), "rb");
    if (!fp)
        return; // no store yet
    std::string content;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof(buffer), fp)) > 0)
        content.append(buffer, n);
    std::fclose(fp);

    std::string problem;
    std::map<std::string, std::string> values;
    int skipped = 0;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) {
        problem = doc.ErrorStr() ? doc.ErrorStr() : "not XML";
    } else if (!doc.RootElement() || std::strcmp(doc.RootElement()->Name(), kRootName) != 0) {
        problem = "unexpected root element";
    } else {
        skipped = readEntries(doc.RootElement(), values);
    }
    if (!problem.empty()) {
        std::string kept = _filePath + ".bad";
        std::rename(_filePath.c_str(), kept.c_str());
        cocos2d::log("UserDefault: %s is damaged (%s); starting empty, the damaged file is kept as %s",
                     _filePath.c_str(), problem.c_str(), kept.c_str());
        return;
    }
    if (skipped > 0) {
        // The next save rewrites the store without the skipped entries: the file as read stays beside it.
        std::string kept = _filePath + ".bad";
        writeCopy(kept, content);
        cocos2d::log("UserDefault: %d damaged entries of %s skipped, the rest kept; the file as read is kept as %s",
                     skipped, _filePath.c_str(), kept.c_str());
    }
    _values.swap(values);
}

// A temporary file is written and synced, then renamed over the store: a crash leaves either the
// old or the new store, never a half-written one.
bool UserDefault::writeFile() {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    text += kRootName;
    text += ">\n";
    for (const auto& item : _values) {
        text += "<entry key=\"" + escape(item.first) + "\">" + escape(item.second) + "</entry>\n";
    }
    text += "</";
    text += kRootName;
    text += ">\n";

    std::string tmp = _filePath + ".tmp";
    FILE* fp = std::fopen(tmp.c_str(), "wb");
    if (!fp) {
        cocos2d::log("UserDefault: cannot write %s", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), fp) == text.size();
    ok = std::fflush(fp) == 0 && ok;
    ok = ::fsync(fileno(fp)) == 0 && ok;
    ok = std::fclose(fp) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), _filePath.c_str()) != 0) {
        std::remove(tmp.c_str());
        cocos2d::log("UserDefault: cannot save %s", _filePath.c_str());
        return false;
    }
    syncFolder(_filePath);
    return true;
}

bool UserDefault::flush() {
    if (!_dirty)
        return true;
    _dirty = !writeFile();
    return !_dirty;
}

const std::string* UserDefault::find(const char* key) const {
    if (key == nullptr)
        return nullptr;
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::put(const char* key, const std::string& value) {
    if (key == nullptr || *key == '\0') {
        cocos2d::log("UserDefault: a key must not be empty");
        return;
    }
    _values[key] = value;
    _dirty = true;
    flush();
}

bool UserDefault::getBoolForKey(const char* key) {
    return getBoolForKey(key, false);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* value = find(key);
    return value ? *value == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) {
    return getIntegerForKey(key, 0);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* value = find(key);
    return value ? atoi(value->c_str()) : defaultValue;
}

float UserDefault::getFloatForKey(const char* key) {
    return getFloatForKey(key, 0.0f);
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    const std::string* value = find(key);
    return value ? static_cast<float>(atof(value->c_str())) : defaultValue;
}

double UserDefault::getDoubleForKey(const char* key) {
    return getDoubleForKey(key, 0.0);
}

double UserDefault::getDoubleForKey(const char* key, double defaultValue) {
    const std::string* value = find(key);
    return value ? atof(value->c_str()) : defaultValue;
}

std::string UserDefault::getStringForKey(const char* key) {
    return getStringForKey(key, "");
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    const std::string* value = find(key);
    return value ? *value : defaultValue;
}

Data UserDefault::getDataForKey(const char* key) {
    return getDataForKey(key, Data::Null);
}

Data UserDefault::getDataForKey(const char* key, const Data& defaultValue) {
    const std::string* value = find(key);
    if (!value)
        return defaultValue;
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(value->data()), static_cast<ssize_t>(value->size()));
    return data;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    put(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    put(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    put(key, text);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char text[64];
    std::snprintf(text, sizeof(text), "%.17g", value);
    put(key, text);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    put(key, value);
}

void UserDefault::setDataForKey(const char* key, const Data& value) {
    put(key, std::string(reinterpret_cast<const char*>(value.getBytes()), static_cast<size_t>(value.getSize())));
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key == nullptr)
        return;
    if (_values.erase(key) > 0) {
        _dirty = true;
        flush();
    }
}

} // namespace cocos2d
