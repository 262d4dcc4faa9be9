#pragma once
// __String: the engine's reference-counted text object (user objects that carry a text), and
// StringUtils::format.

#include <cstdarg>
#include <string>

#include "base/Ref.h"

namespace cocos2d {

class __String : public Ref, public Clonable {
public:
    __String();
    __String(const char* str);
    __String(const std::string& str);
    __String(const __String& str);
    virtual ~__String();
    __String& operator=(const __String& other);

    bool initWithFormatAndValist(const char* format, va_list ap);
    bool initWithFormat(const char* format, ...) CC_FORMAT_PRINTF(2, 3);

    // Conversions like atoi/atof; "0", "false" and the empty text are false.
    int intValue() const;
    unsigned int uintValue() const;
    float floatValue() const;
    double doubleValue() const;
    bool boolValue() const;

    const char* getCString() const { return _string.c_str(); }
    int length() const { return static_cast<int>(_string.length()); }
    /** strcmp of the two texts. */
    int compare(const char* str) const;
    void append(const std::string& str) { _string.append(str); }
    void appendWithFormat(const char* format, ...) CC_FORMAT_PRINTF(2, 3);
    bool isEqual(const Ref* pObject);

    static __String* create(const std::string& str);
    static __String* createWithFormat(const char* format, ...) CC_FORMAT_PRINTF(1, 2);
    static __String* createWithData(const unsigned char* pData, size_t nLen);
    static __String* createWithContentsOfFile(const std::string& filename);

    __String* clone() const override;

    std::string _string;
};

namespace StringUtils {
/** printf-style formatting into a std::string ("" when the format is refused). */
std::string format(const char* format, ...) CC_FORMAT_PRINTF(1, 2);
} // namespace StringUtils

} // namespace cocos2d
