#pragma once
// Small persistent key/value store in the writable folder ("UserDefault.xml").
//
// Values keep every byte exactly (any byte, also NUL, control bytes, "<", "&", blanks at either
// end): in the file they are percent-escaped, one entry per line.
//
// Writes are grouped: a set changes the store in memory, and the changes of a whole frame reach
// the file in one durable write at the end of the frame (the Director calls flushPending). flush()
// writes at once; callers use it before anything the player must not lose. A durable write goes
// to a temporary file that is synced and renamed over the store, so a crash leaves either the old
// or the new store, never a half-written one.
//
// Damage costs only what is damaged: every intact entry of a damaged or cut-off file is kept, each
// skipped line is logged, and the file as read is kept beside the store under the first free name
// of "UserDefault.xml.bad", "UserDefault.xml.bad.2", ... (an earlier copy is never replaced). A file
// that exists but cannot be read is left untouched: the run goes on with defaults, writes stay in
// memory and nothing is written over it; the next start reads it again.
//
// The store has bounds (UserDefaultFile): a file too large is moved aside unread under the same
// names, one with too many entries is kept aside and not taken, over-long entries are dropped with a
// log line, and sets past the bounds are refused with one.

#include <map>
#include <string>
#include <vector>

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
    /** Writes pending changes to the file now, durably. False when the write failed or the file
     *  could not be read at start (it is never written over then); the changes stay pending. */
    virtual bool flush();
    virtual void deleteValueForKey(const char* key);

    /** The store of the writable folder at its first use (reads the file then). */
    static UserDefault* getInstance();
    /** Writes pending changes and drops the instance (the next getInstance reads the file again). */
    static void destroyInstance();
    static void setDelegate(UserDefault* delegate);
    static bool isXMLFileExist();
    /** Every key of the store, in order (tools list the saved values with it). */
    std::vector<std::string> getKeys() const;
    static const std::string& getXMLFilePath();
    /** Writes the changes of the frame that ends, once; the Director calls it after every frame. */
    static void flushPending();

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
    // The file exists but could not be read: it is not this store's to write.
    bool _unreadable;
    // A failed write is logged once, not again each frame until a write succeeds.
    bool _failureLogged;

    static UserDefault* _userDefault;
    static std::string _filePath;
};

} // namespace cocos2d
