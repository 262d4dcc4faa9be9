// The player's progress in the engine's UserDefault store: keys plain, values scrambled text
// (integers as "%d"). Only Zy_Utils calls it.
//
// Writes are grouped: the values a frame writes reach the disk in one durable write at the end of
// the frame. flush() makes them durable at once; Zy_Utils calls it after every grant, unlock and
// purchase result, and the application before it goes to the background or exits.
#pragma once

#include <map>
#include <string>

class SaveData {
public:
    static SaveData* getInstance();

    void setIntegerForKey(const char* key, int value);
    void setStringForKey(const char* key, const std::string& text);
    // An absent or empty value, or one that does not read as a number that fits an int, gives the
    // default.
    int getIntegerForKey(const char* key, int defaultValue);
    // True, with the value, when the key holds a number that fits an int; nothing is logged.
    bool readStoredInteger(const char* key, int& value);
    // An absent or empty value gives the default.
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    // Writes every pending value to the disk now; false when that failed (the values stay pending
    // and are written again at the end of the frame). Inside a batch it only notes that a durable
    // write is due.
    bool flush();
    // While a batch is open, every flush waits for its end: closing the outermost batch makes one
    // durable write of everything changed in it, so that what is paid and what it gives reach the
    // disk together or not at all. endBatch answers whether that write succeeded (true while an
    // outer batch is still open).
    void beginBatch();
    bool endBatch();
    // Ends the outermost batch like endBatch, but when its durable write fails every value the batch
    // changed is set back to what it was before the batch (nothing of it stays pending), so that
    // what could not be kept is not used either. Inside an outer batch it only ends this one.
    bool endBatchOrUndo();

    // The key table the values are scrambled with; the store's format depends on it.
    static const int KEY_TABLE[8];
    static const int KEY_COUNT = 8;

private:
    SaveData() = default;
    std::string readDecoded(const char* key);
    // The stored value of a key before the outermost batch first changed it.
    void noteBeforeBatch(const char* key);

    int m_batchDepth = 0;
    std::map<std::string, std::string> m_beforeBatch;
};
