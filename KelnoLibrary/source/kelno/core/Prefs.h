// The services' small persistent key/value store "KelnoPrefs.xml" in the writable folder: one
// root element, one child element per key. Read whole at first use; puts change only the tree in
// memory and save() writes the whole file.
#pragma once

#include <boost/property_tree/ptree.hpp>

#include <cstdint>
#include <string>

namespace kelno {

class Prefs {
public:
    static Prefs* getInstance();
    // Drops the store without saving; the next getInstance loads the file again.
    static void destroyInstance();

    // Reads the file; the store is empty when it is missing, and when it does not parse or is past the
    // bounds of PrefsFile (it is then kept aside as KelnoPrefs.xml.bad, .bad.2, ... and removed);
    // values longer than the bound are dropped. A file that is there but cannot be read is left
    // alone: the store is empty and save() does nothing in this run.
    void load();
    static std::string makeKey(const std::string& key);

    // The default when the key is absent or its text does not convert.
    int getInt(const std::string& key, int defaultValue) const;
    std::int64_t getInt64(const std::string& key, std::int64_t defaultValue) const;
    std::string getString(const std::string& key, const std::string& defaultValue) const;

    // False, with a log line, for a text the file cannot hold (PrefsFile::unfitReason) or a new key
    // past PrefsFile::MAX_ELEMENTS.
    bool setInt(const std::string& key, int value);
    bool setInt64(const std::string& key, std::int64_t value);
    bool setString(const std::string& key, const std::string& value);

    // Writes the whole store durably; a failure is logged and leaves the previous file in place.
    void save();

private:
    Prefs() = default;

    template <typename T>
    T getValue(const std::string& key, const T& defaultValue) const;
    template <typename T>
    bool setValue(const std::string& key, const T& value);

    std::string m_path;
    boost::property_tree::ptree m_tree;
    bool m_unreadable = false;
};

} // namespace kelno
