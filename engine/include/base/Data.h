#pragma once
// A block of bytes owned by value (file contents, binary values).

#include <cstddef>
#include <string>

#include "platform/PlatformMacros.h"

namespace cocos2d {

class Data {
public:
    static const Data Null;

    Data();
    Data(const Data& other);
    Data(Data&& other) noexcept;
    ~Data();
    Data& operator=(const Data& other);
    Data& operator=(Data&& other) noexcept;

    unsigned char* getBytes() const { return _bytes; }
    ssize_t getSize() const { return _size; }
    /** Copies size bytes. */
    void copy(const unsigned char* bytes, const ssize_t size);
    /** Takes ownership of a buffer allocated with malloc. */
    void fastSet(unsigned char* bytes, const ssize_t size);
    void clear();
    bool isNull() const { return _bytes == nullptr || _size == 0; }
    /** Gives the buffer (malloc'ed) to the caller and empties this object. */
    unsigned char* takeBuffer(ssize_t* size = nullptr);

private:
    void move(Data& other);

    unsigned char* _bytes;
    ssize_t _size;
};

} // namespace cocos2d
