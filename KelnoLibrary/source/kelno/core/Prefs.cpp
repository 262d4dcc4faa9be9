/*
 * Keeps the preferences as a boost property tree behind a lazily built singleton. getInstance
 * creates it and runs load once, under a mutex. load turns the outcome of reading and parsing the
 * file into a tree and the m_unreadable flag. The getters and setters work on "root.<key>" paths
 * in memory only. save writes the whole tree durably unless m_unreadable is set, which protects a
 * file that could not be taken.
 */
#include "kelno/core/Prefs.h"

#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"
#include "kelno/core/PrefsFile.h"

#include "platform/DurableFile.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>

namespace kelno {

namespace {

constexpr const char* PREFS_FILENAME = "KelnoPrefs.xml";

std::mutex s_instanceMutex;
std::unique_ptr<Prefs> s_instance;

} // namespace

// The pointer stays owned by s_instance, and destroyInstance invalidates it. load runs while the
// lock is held.
Prefs* Prefs::getInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    if (!s_instance) {
        s_instance.reset(new Prefs());
        s_instance->load();
    }
    return s_instance.get();
}

void Prefs::destroyInstance() {
    std::lock_guard<std::mutex> lock(s_instanceMutex);
    s_instance.reset();
}

void Prefs::load() {
    // The file name is appended as it is, with no separator added.
    m_path = FileUtils::getInstance()->getWritablePath() + PREFS_FILENAME;
    // Both are reset, so a second load keeps neither old values nor an old flag.
    m_tree.clear();
    m_unreadable = false;
    std::string text, problem;
    // Reading is bounded by MAX_FILE_BYTES, so an oversized file comes back as TooLarge instead of
    // being read.
    switch (cocos2d::readWholeFile(m_path, text, problem, PrefsFile::MAX_FILE_BYTES)) {
    case cocos2d::StoredFile::Absent:
        return; // a first run
    case cocos2d::StoredFile::Unreadable:
        // Its values may well be intact: neither removed nor written over, the next run reads it again.
        m_unreadable = true;
        logTag("KelnoPrefs",
               "KelnoPrefs: %s exists but cannot be read (%s); it is left as it is and this run's "
               "preferences are not saved",
               m_path.c_str(), problem.c_str());
        return;
    case cocos2d::StoredFile::TooLarge: {
        const std::string kept = cocos2d::moveAside(m_path);
        // Once the file is moved aside, saving may create a new one. If the move failed, the flag
        // stops save from writing over the original.
        m_unreadable = kept.empty();
        logTag("KelnoPrefs", "KelnoPrefs: %s is %s, more than the preferences hold (%zu bytes); it is not read and %s",
               m_path.c_str(), problem.c_str(), PrefsFile::MAX_FILE_BYTES,
               kept.empty() ? "could not be moved aside, so this run's preferences are not saved"
                            : ("is kept as " + kept).c_str());
        return;
    }
    case cocos2d::StoredFile::Read:
        break;
    }
    PrefsFile::Reading reading = PrefsFile::read(text);
    // In both cases read leaves the tree empty.
    if (!reading.problem.empty() || reading.tooManyElements) {
        // A file that was read but does not parse, or that the services cannot have written, cannot
        // be trusted: the store starts empty and the file as it was is kept aside.
        const std::string kept = cocos2d::keepCopyAside(m_path, text);
        const std::string why = reading.tooManyElements ? std::to_string(reading.elementsFound) +
                                                              " elements, more than the preferences hold (" +
                                                              std::to_string(PrefsFile::MAX_ELEMENTS) + ")"
                                                        : "it does not parse: " + reading.problem;
        if (kept.empty()) {
            // Without a copy the file is the only one left: it is neither removed nor written over.
            m_unreadable = true;
            logTag("KelnoPrefs", "KelnoPrefs: %s is not taken (%s); no copy could be made, so it is left as it is",
                   m_path.c_str(), why.c_str());
        } else {
            // The original is removed only after a copy exists.
            cocos2d::removeFileDurably(m_path);
            logTag("KelnoPrefs", "KelnoPrefs: %s is not taken (%s); it is kept as %s and the preferences start empty",
                   m_path.c_str(), why.c_str(), kept.c_str());
        }
        return;
    }
    // The tree already has its unfit values dropped by PrefsFile::read.
    m_tree = std::move(reading.tree);
    if (!reading.dropped.empty()) {
        const std::string kept = cocos2d::keepCopyAside(m_path, text);
        for (const std::string& dropped : reading.dropped) {
            logTag("KelnoPrefs", "KelnoPrefs: the value of %s in %s cannot be kept; it is dropped", dropped.c_str(),
                   m_path.c_str());
        }
        logTag("KelnoPrefs", "KelnoPrefs: %s as read is kept as %s", m_path.c_str(),
               kept.empty() ? "(no copy could be made)" : kept.c_str());
        if (!kept.empty()) {
            // Written again without them: every later start would drop them again and keep another
            // copy of a file that may be megabytes long.
            save();
        }
    }
}

// For example, "volume" becomes "root.volume". A dot inside a key makes a nested path, because
// ptree separates paths with '.'.
std::string Prefs::makeKey(const std::string& key) {
    return "root." + key;
}

// ptree::get throws both when the path is absent and when its text does not convert to T, and
// either case gives the default.
template <typename T>
T Prefs::getValue(const std::string& key, const T& defaultValue) const {
    try {
        return m_tree.get<T>(makeKey(key));
    } catch (const std::exception&) {
        return defaultValue;
    }
}

template <typename T>
bool Prefs::setValue(const std::string& key, const T& value) {
    try {
        const std::string path = makeKey(key);
        // Only a new key meets the cap, so an existing key can always be overwritten. get_child
        // with an empty default counts zero when there is no root yet.
        if (!m_tree.get_child_optional(path) && m_tree.get_child("root", {}).size() >= PrefsFile::MAX_ELEMENTS) {
            logTag("KelnoPrefs", "KelnoPrefs: the preferences hold %zu keys already; \"%s\" is not kept",
                   PrefsFile::MAX_ELEMENTS, key.c_str());
            return false;
        }
        m_tree.put(path, value);
        return true;
    } catch (const std::exception&) {
        // put can throw when the value does not translate to text, and that gives false.
        return false;
    }
}

int Prefs::getInt(const std::string& key, int defaultValue) const {
    return getValue<int>(key, defaultValue);
}

std::int64_t Prefs::getInt64(const std::string& key, std::int64_t defaultValue) const {
    return getValue<std::int64_t>(key, defaultValue);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    return getValue<std::string>(key, defaultValue);
}

bool Prefs::setInt(const std::string& key, int value) {
    return setValue(key, value);
}

bool Prefs::setInt64(const std::string& key, std::int64_t value) {
    return setValue(key, value);
}

bool Prefs::setString(const std::string& key, const std::string& value) {
    // Checked before the tree is touched, so a value the file cannot hold never enters it.
    const std::string reason = PrefsFile::unfitReason(value);
    if (!reason.empty()) {
        logTag("KelnoPrefs", "KelnoPrefs: the value of \"%s\" cannot be kept (%s)", key.c_str(), reason.c_str());
        return false;
    }
    return setValue(key, value);
}

void Prefs::save() {
    // Nothing is written while the file on disk could not be taken and is still its only copy.
    if (m_unreadable) {
        return;
    }
    // A crash or power cut during a save leaves either the previous file or the new one whole.
    if (!cocos2d::replaceFileDurably(m_path, PrefsFile::write(m_tree))) {
        logTag("KelnoPrefs", "KelnoPrefs: cannot save %s (%s); the previous file is kept", m_path.c_str(),
               std::strerror(errno));
    }
}

} // namespace kelno
