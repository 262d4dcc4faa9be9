#pragma once
// Small persistent key/value store in the writable folder ("UserDefault.xml").
//
// Values keep every byte exactly (any byte, also NUL, control bytes, "<", "&", blanks at either
// end): in the file they are percent-escaped. Every set writes the file durably (a temporary file
// written and synced, then renamed over the old one), so a crash never leaves it half-written;
// flush() writes again when something is pending. A file that cannot be read as a store reads as
// empty with one log line, and is kept aside as "UserDefault.xml.bad".

#include <map>
#include <string>

#include "base/Data.h"
#include "platform/PlatformMacros.h"

namespace cocos2d {

class UserDefault {
public:
    bool getBoolForKey(const char* key);
    virtual bool getBoolForKey(const char* key, bool defaultValue);
    int getIntegerForKey(const char* key);
    virtual int getIntegerForKey(const char* key, int defaultValue);
    float getFloatForKey(const char* key);
    virtual float getFloatForKey(const char* key, float defaultValue);
    double getDoubleForKey(const char* key);
    virtual double getDoubleForKey(const char* key, double defaultValue);
    std::string getStringForKey(const char* key);
    virtual std::string getStringForKey(const char* key, const std::string& defaultValue);
    Data getDataForKey(const char* key);
    virtual Data getDataForKey(const char* key, const Data& defaultValue);

    virtual void setBoolForKey(const char* key, bool value);
    virtual void setIntegerForKey(const char* key, int value);
    virtual void setFloatForKey(const char* key, float value);
    virtual void setDoubleForKey(const char* key, double value);
    virtual void setStringForKey(const char* key, const std::string& value);
    virtual void setDataForKey(const char* key, const Data& value);
    /** Writes pending changes to the file; false when the write failed. */
    virtual bool flush();
    virtual void deleteValueForKey(const char* key);

    /** The store of the writable folder at its first use (reads the file then). */
    static UserDefault* getInstance();
    /** Writes pending changes and drops the instance (the next getInstance reads the file again). */
    static void destroyInstance();
    static void setDelegate(UserDefault* delegate);
    static bool isXMLFileExist();
    static const std::string& getXMLFilePath();

protected:
    UserDefault();
    virtual ~UserDefault();

private:
    void load();
    bool writeFile();
    const std::string* find(const char* key) const;
    void put(const char* key, const std::string& value);

    std::map<std::string, std::string> _values;
    bool _dirty;

    static UserDefault* _userDefault;
    static std::string _filePath;
};

} // namespace cocos2d
