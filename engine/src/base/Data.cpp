/*
 * Owns a malloc'd byte buffer and its size; copying duplicates the bytes, while moving hands the
 * pointer over and leaves the source empty.
 */
#include "base/Data.h"

#include <cstdlib>
#include <cstring>

namespace cocos2d {

const Data Data::Null;

Data::Data() : _bytes(nullptr), _size(0) {}

Data::Data(const Data& other) : _bytes(nullptr), _size(0) {
    copy(other._bytes, other._size);
}

Data::Data(Data&& other) noexcept : _bytes(nullptr), _size(0) {
    move(other);
}

Data::~Data() {
    clear();
}

Data& Data::operator=(const Data& other) {
    if (this != &other)
        copy(other._bytes, other._size);
    return *this;
}

Data& Data::operator=(Data&& other) noexcept {
    if (this != &other)
        move(other);
    return *this;
}

// Frees this object's own buffer first so the move does not leak it.
void Data::move(Data& other) {
    clear();
    _bytes = other._bytes;
    _size = other._size;
    other._bytes = nullptr;
    other._size = 0;
}

// A null pointer or a size of zero or less leaves the object empty.
void Data::copy(const unsigned char* bytes, const ssize_t size) {
    clear();
    if (size > 0 && bytes != nullptr) {
        _size = size;
        _bytes = static_cast<unsigned char*>(std::malloc(size));
        std::memcpy(_bytes, bytes, size);
    }
}

// Takes ownership without copying; clear() later frees it with free(), so the buffer must come
// from malloc.
void Data::fastSet(unsigned char* bytes, const ssize_t size) {
    clear();
    _bytes = bytes;
    _size = size;
}

void Data::clear() {
    std::free(_bytes);
    _bytes = nullptr;
    _size = 0;
}

// Hands ownership to the caller, who must free() it, and leaves this object empty; size may be
// null.
unsigned char* Data::takeBuffer(ssize_t* size) {
    unsigned char* buffer = _bytes;
    if (size)
        *size = _size;
    _bytes = nullptr;
    _size = 0;
    return buffer;
}

} // namespace cocos2d
