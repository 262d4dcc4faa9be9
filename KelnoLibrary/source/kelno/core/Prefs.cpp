#include "kelno/core/Prefs.h"

#include "kelno/core/BoundedParse.h"
#include "kelno/core/FileUtils.h"
#include "kelno/core/Log.h"

#include "platform/DurableFile.h"

#include <boost/property_tree/xml_parser.hpp>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>

namespace kelno {

namespace {

constexpr const char* PREFS_FILENAME = "KelnoPrefs.xml";

std::mutex s_instanceMutex;
std::unique_ptr<Prefs> s_instance;

} // namespace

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
    m_path = FileUtils::getInstance()->getWritablePath() + PREFS_FILENAME;
    m_tree.clear();
    m_unreadable = false;
    std::string text, problem;
    switch (cocos2d::readWholeFile(m_path, text, problem)) {
    case cocos2d::StoredFile::Absent:
        return; // a first run
    case cocos2d::StoredFile::TooLarge: // no bound is asked for
    case cocos2d::StoredFile::Unreadable:
        // Its values may well be intact: neither removed nor written over, the next run reads it again.
        m_unreadable = true;
        logTag("KelnoPrefs",
               "KelnoPrefs: %s exists but cannot be read (%s); it is left as it is and this run's "
               "preferences are not saved",
               m_path.c_str(), problem.c_str());
        return;
    case cocos2d::StoredFile::Read:
        break;
    }
    try {
        readXml(text, m_tree);
    } catch (const std::exception& error) {
        // A file that was read but does not parse cannot be trusted: the store starts empty, and the
        // file as it was is kept aside.
        m_tree.clear();
        const std::string kept = cocos2d::keepCopyAside(m_path, text);
        if (kept.empty()) {
            // Without a copy the file is the only one left: it is neither removed nor written over.
            m_unreadable = true;
            logTag("KelnoPrefs", "KelnoPrefs: %s does not parse (%s); no copy could be made, so it is left as it is",
                   m_path.c_str(), error.what());
        } else {
            FileUtils::getInstance()->removeFile(m_path);
            logTag("KelnoPrefs", "KelnoPrefs: %s does not parse (%s); it is kept as %s and the preferences start empty",
                   m_path.c_str(), error.what(), kept.c_str());
        }
    }
}

std::string Prefs::makeKey(const std::string& key) {
    return "root." + key;
}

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
        m_tree.put(makeKey(key), value);
        return true;
    } catch (const std::exception&) {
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
    return setValue(key, value);
}

void Prefs::save() {
    if (m_unreadable) {
        return;
    }
    std::ostringstream text;
    boost::property_tree::write_xml(text, m_tree,
                                    boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
    // A crash or power cut during a save leaves either the previous file or the new one whole.
    if (!cocos2d::replaceFileDurably(m_path, text.str())) {
        logTag("KelnoPrefs", "KelnoPrefs: cannot save %s (%s); the previous file is kept", m_path.c_str(),
               std::strerror(errno));
    }
}

} // namespace kelno
