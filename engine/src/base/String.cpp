/*
 * Wraps a std::string in a reference-counted, clonable object that can be built from printf-style
 * formats, raw bytes or a file's contents. Every formatting path, StringUtils::format and
 * appendWithFormat included, goes through initWithFormatAndValist. That method measures the output
 * first and then formats into a buffer of exactly that size. The numeric and boolean accessors
 * read the held text with the C conversion functions and give zero or false for empty text. The
 * create functions return autoreleased objects.
 */
#include "base/String.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/FileUtils.h"

namespace cocos2d {

__String::__String() {}
__String::__String(const char* str) : _string(str ? str : "") {}
__String::__String(const std::string& str) : _string(str) {}
__String::__String(const __String& str) : Ref(), Clonable(), _string(str._string) {}
__String::~__String() {}

__String& __String::operator=(const __String& other) {
    if (this != &other)
        _string = other._string;
    return *this;
}

// The measuring vsnprintf call consumes the argument list, so it works on a copy and the second
// call uses ap itself. For example, "%d-%s" with 42 and "ab" measures 5, allocates 6 bytes to
// leave room for the terminator, and assigns exactly 5 characters.
bool __String::initWithFormatAndValist(const char* format, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    int needed = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A negative count means the format could not be expanded, and the held string is then left
    // unchanged.
    if (needed < 0)
        return false;
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, ap);
    _string.assign(buffer.data(), needed);
    return true;
}

namespace StringUtils {

std::string format(const char* format, ...) {
    __String text;
    va_list ap;
    va_start(ap, format);
    text.initWithFormatAndValist(format, ap);
    va_end(ap);
    return text._string;
}

} // namespace StringUtils

bool __String::initWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    bool ok = initWithFormatAndValist(format, ap);
    va_end(ap);
    return ok;
}

int __String::intValue() const {
    return _string.empty() ? 0 : atoi(_string.c_str());
}
unsigned int __String::uintValue() const {
    return _string.empty() ? 0 : (unsigned int)atoi(_string.c_str());
}
float __String::floatValue() const {
    return _string.empty() ? 0.0f : (float)atof(_string.c_str());
}
double __String::doubleValue() const {
    return _string.empty() ? 0.0 : atof(_string.c_str());
}

bool __String::boolValue() const {
    if (_string.empty())
        return false;
    // Any other non-empty text, such as "no" or "1", counts as true.
    return !(_string == "0" || _string == "false");
}

int __String::compare(const char* str) const {
    return strcmp(getCString(), str ? str : "");
}

void __String::appendWithFormat(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    __String tmp;
    tmp.initWithFormatAndValist(format, ap);
    va_end(ap);
    _string.append(tmp._string);
}

bool __String::isEqual(const Ref* pObject) {
    const __String* other = dynamic_cast<const __String*>(pObject);
    return other != nullptr && other->_string == _string;
}

__String* __String::create(const std::string& str) {
    __String* ret = new (std::nothrow) __String(str);
    ret->autorelease();
    return ret;
}

__String* __String::createWithFormat(const char* format, ...) {
    __String* ret = __String::create("");
    va_list ap;
    va_start(ap, format);
    ret->initWithFormatAndValist(format, ap);
    va_end(ap);
    return ret;
}

__String* __String::createWithData(const unsigned char* data, size_t len) {
    std::string text;
    if (data && len > 0)
        text.assign(reinterpret_cast<const char*>(data), len);
    return __String::create(text);
}

__String* __String::createWithContentsOfFile(const std::string& filename) {
    return __String::create(FileUtils::getInstance()->getStringFromFile(filename));
}

__String* __String::clone() const {
    return __String::create(_string);
}

} // namespace cocos2d
