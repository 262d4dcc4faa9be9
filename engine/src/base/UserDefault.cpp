/*
 * Keeps the game's key-value settings in memory as strings and saves them to one XML file in the
 * writable path. getInstance creates the single store and loads the file once. Every setter goes
 * through put, which enforces the size and count limits and marks the store dirty only when a
 * value actually changes. flush, flushPending and destroyInstance save the whole store through
 * writeFile, which replaces the file durably. load decides from the state of the file on disk
 * whether later saves may write over it.
 */
#include "base/UserDefault.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/UserDefaultFile.h"
#include "base/ccMacros.h"
#include "platform/DurableFile.h"
#include "platform/FileUtils.h"

namespace cocos2d {

UserDefault* UserDefault::_userDefault = nullptr;
std::string UserDefault::_filePath;

namespace {

const char* kFileName = "UserDefault.xml";
// Damaged lines are named one by one up to this many; the rest are counted.
const size_t kSkippedLinesLogged = 20;

// Logs at most kSkippedLinesLogged lines one by one, then a single count: with 25 lines, 20 are
// named and the last log reads "and 5 more".
void logEach(const std::vector<std::string>& lines, const char* what) {
    for (size_t i = 0; i < lines.size() && i < kSkippedLinesLogged; ++i)
        log("UserDefault: %s %s", what, lines[i].c_str());
    if (lines.size() > kSkippedLinesLogged)
        log("UserDefault: and %zu more %s", lines.size() - kSkippedLinesLogged, what);
}

} // namespace

// _dirty marks changes not yet on disk. _unreadable forbids writing over a file that could not be
// read or set aside. _failureLogged keeps a repeated save failure to one log line.
UserDefault::UserDefault() : _dirty(false), _unreadable(false), _failureLogged(false) {}

UserDefault::~UserDefault() {}

// _filePath is set before the instance is constructed because load reads from it.
UserDefault* UserDefault::getInstance() {
    if (!_userDefault) {
        _filePath = FileUtils::getInstance()->getWritablePath() + kFileName;
        _userDefault = new (std::nothrow) UserDefault();
        _userDefault->load();
    }
    return _userDefault;
}

// Saves pending changes before deleting so nothing set in this run is lost; flush itself still
// refuses when the file was unreadable.
void UserDefault::destroyInstance() {
    if (_userDefault && _userDefault->_dirty)
        _userDefault->flush();
    delete _userDefault;
    _userDefault = nullptr;
}

// Replaces the instance with the given one, deleting the current one without flushing it. Passing
// the current instance does nothing, which keeps it from being deleted under the caller.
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

// Writes only when there are changes and the start-up read did not forbid writing. Unlike flush,
// it stays silent in the unreadable case.
void UserDefault::flushPending() {
    if (_userDefault && _userDefault->_dirty && !_userDefault->_unreadable)
        _userDefault->flush();
}

void UserDefault::load() {
    // Starts from an empty map so that a failed or partial read never mixes with earlier values.
    _values.clear();
    std::string content, problem;
    switch (readWholeFile(_filePath, content, problem, UserDefaultFile::kMaxFileBytes)) {
    // An absent file is not an error: the store starts empty and not dirty, and the first save
    // creates the file.
    case StoredFile::Absent:
        return; // no store yet
    case StoredFile::Unreadable:
        _unreadable = true;
        log("UserDefault: %s exists but cannot be read (%s); running on defaults, the file is left untouched "
            "and nothing is written over it in this run",
            _filePath.c_str(), problem.c_str());
        return;
    case StoredFile::TooLarge: {
        // No store the game writes comes near the bound: reading it would cost every start, and
        // writing it again every save.
        const std::string kept = moveAside(_filePath);
        if (kept.empty()) {
            _unreadable = true;
            log("UserDefault: %s is %s, more than a store holds (%zu bytes), and could not be moved aside; "
                "running on defaults and nothing is written over it in this run",
                _filePath.c_str(), problem.c_str(), UserDefaultFile::kMaxFileBytes);
        } else {
            log("UserDefault: %s is %s, more than a store holds (%zu bytes); it is not read and is kept as %s; "
                "running on defaults",
                _filePath.c_str(), problem.c_str(), UserDefaultFile::kMaxFileBytes, kept.c_str());
        }
        return;
    }
    case StoredFile::Read:
        break;
    }

    UserDefaultFile::Reading reading = UserDefaultFile::read(content);
    // More entries than kMaxEntries rejects the whole file rather than keeping an arbitrary part
    // of it; read has already emptied the values.
    if (reading.tooManyEntries) {
        const std::string kept = keepCopyAside(_filePath, content);
        // Without a copy the file is the only one: it is not written over. With one, the empty store
        // takes its place at the end of the first frame, as a damaged one does, so that the next
        // start neither reads it again nor keeps another copy.
        _unreadable = kept.empty();
        _dirty = !kept.empty();
        log("UserDefault: %s holds %zu entries, more than a store holds (%zu); none is taken and the file is kept "
            "as %s; running on defaults",
            _filePath.c_str(), reading.entriesFound, UserDefaultFile::kMaxEntries,
            kept.empty() ? "it is (no copy could be made)" : kept.c_str());
        return;
    }
    _values = std::move(reading.values);
    // A clean read leaves the store not dirty, so no save happens until something changes.
    if (reading.skipped.empty() && reading.dropped.empty() && reading.problem.empty())
        return;
    // Any loss, whether damaged lines, over-long entries or a file that was not a whole document,
    // first tries to keep a copy of the raw content before the store is rewritten without that
    // content.
    const std::string kept = keepCopyAside(_filePath, content);
    const char* keptName = kept.empty() ? "(no copy could be made)" : kept.c_str();
    // An empty problem means the document parsed and only single entries were lost. Otherwise the
    // entries came from the line-by-line salvage.
    if (reading.problem.empty()) {
        log("UserDefault: %zu damaged and %zu over-long entries of %s skipped, the other %zu kept; the file as read "
            "is kept as %s",
            reading.skipped.size(), reading.dropped.size(), _filePath.c_str(), _values.size(), keptName);
    } else {
        log("UserDefault: %s is damaged (%s); %zu intact entries recovered, %zu damaged lines and %zu over-long "
            "entries skipped; the file as read is kept as %s",
            _filePath.c_str(), reading.problem.c_str(), _values.size(), reading.skipped.size(), reading.dropped.size(),
            keptName);
    }
    logEach(reading.skipped, "skipped");
    logEach(reading.dropped, "dropped the over-long");
    // The store is written again without the damage at the end of the first frame.
    _dirty = true;
}

// The whole store replaces the file durably: a crash leaves either the old or the new store, never a
// half-written one.
bool UserDefault::writeFile() {
    // Every save serialises every entry; the file is never updated in part.
    const std::string text = UserDefaultFile::write(_values);
    if (!replaceFileDurably(_filePath, text)) {
        // Only the first of consecutive failures is logged. A success clears the flag so the next
        // failure is logged again.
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
    // Refuses to write over a file that existed but could not be read; the changes stay in memory
    // only.
    if (_unreadable) {
        if (!_failureLogged)
            log("UserDefault: %s could not be read at start; the changes of this run are not written over it",
                _filePath.c_str());
        _failureLogged = true;
        return false;
    }
    // _dirty stays set when the write fails, so a later flush tries again.
    _dirty = !writeFile();
    return !_dirty;
}

// Returns a pointer into _values, or null for a null or absent key. The getters copy from it at
// once.
const std::string* UserDefault::find(const char* key) const {
    if (key == nullptr)
        return nullptr;
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void UserDefault::put(const char* key, const std::string& value) {
    // The empty key is refused, so the store never holds an entry without a key.
    if (key == nullptr || *key == '\0') {
        log("UserDefault: a key must not be empty");
        return;
    }
    if (!UserDefaultFile::fits(key, value)) {
        log("UserDefault: the value of \"%s\" (%zu bytes) is longer than a store holds (%zu); it is not kept",
            UserDefaultFile::excerpt(key).c_str(), value.size(), UserDefaultFile::kMaxValueBytes);
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end() && it->second == value)
        return; // nothing changes, nothing to write
    // The count limit stops only new keys; replacing the value of an existing key is still allowed
    // at kMaxEntries.
    if (it == _values.end() && _values.size() >= UserDefaultFile::kMaxEntries) {
        log("UserDefault: the store holds %zu entries already; \"%s\" is not kept", _values.size(),
            UserDefaultFile::excerpt(key).c_str());
        return;
    }
    _values[key] = value;
    _dirty = true;
}

bool UserDefault::getBoolForKey(const char* key) {
    return getBoolForKey(key, false);
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    const std::string* value = find(key);
    // Only the exact text "true" reads as true; any other stored value, such as "1", reads as
    // false rather than as the default.
    return value ? *value == "true" : defaultValue;
}

int UserDefault::getIntegerForKey(const char* key) {
    return getIntegerForKey(key, 0);
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    const std::string* value = find(key);
    // atoi gives 0 for text that is not a number, so a stored "abc" reads as 0 rather than as the
    // default.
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
    // %.9g keeps enough digits to read the same float back; for example, 0.1f is stored as
    // 0.100000001.
    std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
    put(key, text);
}

void UserDefault::setDoubleForKey(const char* key, double value) {
    char text[64];
    // %.17g does the same for a double, so 0.1 is stored as 0.10000000000000001.
    std::snprintf(text, sizeof(text), "%.17g", value);
    put(key, text);
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    put(key, value);
}

void UserDefault::setDataForKey(const char* key, const Data& value) {
    // The bytes are stored as they are, zero bytes included; UserDefaultFile::write
    // percent-escapes them when the file is written.
    put(key, std::string(reinterpret_cast<const char*>(value.getBytes()), static_cast<size_t>(value.getSize())));
}

void UserDefault::deleteValueForKey(const char* key) {
    if (key == nullptr)
        return;
    // Marks the store dirty only when a key was actually removed.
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
