#include "base/UserDefault.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/DocumentDepth.h"
#include "base/ccMacros.h"
#include "platform/DurableFile.h"
#include "platform/FileUtils.h"

namespace cocos2d {

UserDefault* UserDefault::_userDefault = nullptr;
std::string UserDefault::_filePath;

namespace {

const char* kFileName = "UserDefault.xml";
const char* kRootName = "userDefaultRoot";
const char* kEntryStart = "<entry key=\"";
const char* kEntryEnd = "</entry>";
// Damaged lines are named one by one up to this many; the rest are counted.
const size_t kSkippedLinesLogged = 20;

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

bool unescape(const char* text, size_t length, std::string& out) {
    out.clear();
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        int high = i + 1 < length ? hexValue(text[i + 1]) : -1;
        int low = high >= 0 && i + 2 < length ? hexValue(text[i + 2]) : -1;
        if (low < 0)
            return false;
        out += static_cast<char>((high << 4) | low);
        i += 2;
    }
    return true;
}

bool unescape(const char* text, std::string& out) {
    return unescape(text ? text : "", text ? std::strlen(text) : 0, out);
}

// A damaged line as a short printable excerpt for the log.
std::string excerpt(const std::string& line) {
    std::string out;
    for (unsigned char c : line) {
        if (out.size() >= 60) {
            out += "...";
            break;
        }
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof(hex), "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

/** Reads the file as one XML document; false when it is not one. Entries that do not decode are
 *  skipped and named in skipped. */
bool readDocument(const std::string& content, std::map<std::string, std::string>& values,
                  std::vector<std::string>& skipped, std::string& problem) {
    if (!isXmlDepthWithin(content.data(), content.size())) {
        problem = "nested too deep";
        return false;
    }
    tinyxml2::XMLDocument doc;
    if (doc.Parse(content.data(), content.size()) != tinyxml2::XML_SUCCESS) {
        problem = doc.ErrorStr() ? doc.ErrorStr() : "not XML";
        return false;
    }
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root || std::strcmp(root->Name(), kRootName) != 0) {
        problem = "unexpected root element";
        return false;
    }
    for (auto* entry = root->FirstChildElement("entry"); entry; entry = entry->NextSiblingElement("entry")) {
        std::string key, value;
        if (!entry->Attribute("key") || !unescape(entry->Attribute("key"), key) || !unescape(entry->GetText(), value)) {
            const char* rawKey = entry->Attribute("key");
            skipped.push_back("entry on line " + std::to_string(entry->GetLineNum()) +
                              (rawKey ? " (key \"" + excerpt(rawKey) + "\")" : std::string(" (no key)")));
            continue;
        }
        values[key] = value;
    }
    return true;
}

/** One entry line as the store writes it: <entry key="KEY">VALUE</entry>, both escaped. */
bool readEntryLine(const std::string& line, std::string& key, std::string& value) {
    const size_t startLength = std::strlen(kEntryStart);
    const size_t endLength = std::strlen(kEntryEnd);
    if (line.compare(0, startLength, kEntryStart) != 0 || line.size() < startLength + 2 + endLength ||
        line.compare(line.size() - endLength, endLength, kEntryEnd) != 0)
        return false;
    const size_t keyEnd = line.find("\">", startLength);
    if (keyEnd == std::string::npos || keyEnd + 2 > line.size() - endLength)
        return false;
    const std::string rawKey = line.substr(startLength, keyEnd - startLength);
    const std::string rawValue = line.substr(keyEnd + 2, line.size() - endLength - keyEnd - 2);
    // The writer escapes these bytes: met raw inside an entry, they mark a damaged line.
    const char* neverRaw = "<>\"";
    if (rawKey.find_first_of(neverRaw) != std::string::npos || rawValue.find_first_of(neverRaw) != std::string::npos)
        return false;
    return unescape(rawKey.data(), rawKey.size(), key) && unescape(rawValue.data(), rawValue.size(), value);
}

bool isFrameLine(const std::string& line) {
    const std::string open = std::string("<") + kRootName + ">";
    const std::string close = std::string("</") + kRootName + ">";
    return line.empty() || line == open || line == close || (line.compare(0, 5, "<?xml") == 0 && line.back() == '>');
}

/** Line by line, for a file that is not a whole document (cut short, a damaged byte): every
 *  intact entry line is kept, every other line that is not part of the frame is skipped. */
void salvageLines(const std::string& content, std::map<std::string, std::string>& values,
                  std::vector<std::string>& skipped) {
    size_t start = 0;
    int lineNumber = 0;
    while (start < content.size()) {
        size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        ++lineNumber;
        std::string line = content.substr(start, end - start);
        const size_t first = line.find_first_not_of(" \t\r");
        const size_t last = line.find_last_not_of(" \t\r");
        line = first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
        std::string key, value;
        if (readEntryLine(line, key, value))
            values[key] = value;
        else if (!isFrameLine(line))
            skipped.push_back("line " + std::to_string(lineNumber) + ": " + excerpt(line));
        start = end + 1;
    }
}

/** Copies the bytes to the first free name of path.bad, path.bad.2, ...; an existing copy is never
 *  replaced. Answers the name, or the empty text when no copy could be made. */
std::string keepDamagedCopy(const std::string& path, const std::string& content) {
    for (int number = 1; number <= 1000; ++number) {
        std::string name = path + ".bad" + (number == 1 ? std::string() : "." + std::to_string(number));
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return std::string();
        }
        bool ok = writeAllAndSync(fd, content);
        ok = ::close(fd) == 0 && ok;
        return ok ? name : std::string();
    }
    return std::string();
}

void logSkipped(const std::vector<std::string>& skipped) {
    for (size_t i = 0; i < skipped.size() && i < kSkippedLinesLogged; ++i)
        log("UserDefault: skipped %s", skipped[i].c_str());
    if (skipped.size() > kSkippedLinesLogged)
        log("UserDefault: and %zu more damaged lines", skipped.size() - kSkippedLinesLogged);
}

} // namespace

UserDefault::UserDefault() : _dirty(false), _unreadable(false), _failureLogged(false) {}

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

void UserDefault::flushPending() {
    if (_userDefault && _userDefault->_dirty && !_userDefault->_unreadable)
        _userDefault->flush();
}

void UserDefault::load() {
    _values.clear();
    std::string content, problem;
    switch (readWholeFile(_filePath, content, problem)) {
    case StoredFile::Absent:
        return; // no store yet
    case StoredFile::Unreadable:
        _unreadable = true;
        log("UserDefault: %s exists but cannot be read (%s); running on defaults, the file is left untouched "
            "and nothing is written over it in this run",
            _filePath.c_str(), problem.c_str());
        return;
    case StoredFile::Read:
        break;
    }

    std::vector<std::string> skipped;
    if (readDocument(content, _values, skipped, problem)) {
        if (skipped.empty())
            return;
        std::string kept = keepDamagedCopy(_filePath, content);
        log("UserDefault: %zu damaged entries of %s skipped, the other %zu kept; the file as read is kept as %s",
            skipped.size(), _filePath.c_str(), _values.size(), kept.empty() ? "(no copy could be made)" : kept.c_str());
    } else {
        _values.clear();
        salvageLines(content, _values, skipped);
        std::string kept = keepDamagedCopy(_filePath, content);
        log("UserDefault: %s is damaged (%s); %zu intact entries recovered, %zu damaged lines skipped; the file as "
            "read is kept as %s",
            _filePath.c_str(), problem.c_str(), _values.size(), skipped.size(),
            kept.empty() ? "(no copy could be made)" : kept.c_str());
    }
    logSkipped(skipped);
    // The store is written again without the damage at the end of the first frame.
    _dirty = true;
}

// The whole store replaces the file durably: a crash leaves either the old or the new store, never a
// half-written one.
bool UserDefault::writeFile() {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<";
    text += kRootName;
    text += ">\n";
    for (const auto& item : _values) {
        text += kEntryStart + escape(item.first) + "\">" + escape(item.second) + kEntryEnd + "\n";
    }
    text += "</";
    text += kRootName;
    text += ">\n";

    if (!replaceFileDurably(_filePath, text)) {
        if (!_failureLogged)
            log("UserDefault: cannot save %s (%s); the changes are kept and written again", _filePath.c_str(),
                std::strerror(errno));
        _failureLogged = true;
        return false;
    }
    _failureLogged = false;
    return true;
}

bool UserDefault::flush() {
    if (!_dirty)
        return true;
    if (_unreadable) {
        if (!_failureLogged)
            log("UserDefault: %s could not be read at start; the changes of this run are not written over it",
                _filePath.c_str());
        _failureLogged = true;
        return false;
    }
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
        log("UserDefault: a key must not be empty");
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value)
        return; // nothing changes, nothing to write
    _values[key] = value;
    _dirty = true;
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
    if (_values.erase(key) > 0)
        _dirty = true;
}

std::vector<std::string> UserDefault::getKeys() const {
    std::vector<std::string> keys;
    keys.reserve(_values.size());
    for (const auto& entry : _values)
        keys.push_back(entry.first);
    return keys;
}

} // namespace cocos2d
