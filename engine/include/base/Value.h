/*
 * Holds one value whose kind is recorded in _type and whose storage sits in one union. Numbers and
 * booleans are stored inline, while texts and the three container kinds are stored through
 * pointers. Constructors and assignments from each kind set both the union member and the tag.
 * Copies and moves cover every kind, so nested vectors and maps of values can be built to any
 * depth.
 */
#pragma once
// A variant value (bool, numbers, text, vectors and maps of values): property-list and TMX data.

#include <string>
#include <unordered_map>
#include <vector>

#include "base/ccMacros.h"

namespace cocos2d {

class Value;

typedef std::vector<Value> ValueVector;
// Unordered: iterating a ValueMap gives its keys in no fixed order.
typedef std::unordered_map<std::string, Value> ValueMap;
typedef std::unordered_map<int, Value> ValueMapIntKey;

// Shared empty containers, one for each container kind, declared for callers that need an empty
// container to refer to.
extern const ValueVector ValueVectorNull;
extern const ValueMap ValueMapNull;
extern const ValueMapIntKey ValueMapIntKeyNull;

class Value {
public:
    // A shared value of Type::NONE, for which isNull() is true.
    static const Value Null;

    // NONE is the only kind that isNull() reports; the other kinds match the constructors'
    // parameter types one by one.
    enum class Type { NONE = 0, BYTE, INTEGER, UNSIGNED, FLOAT, DOUBLE, BOOLEAN, STRING, VECTOR, MAP, INT_KEY_MAP };

    Value();
    explicit Value(unsigned char v);
    explicit Value(int v);
    explicit Value(unsigned int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(bool v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    explicit Value(const ValueMapIntKey& v);
    explicit Value(ValueMapIntKey&& v);
    Value(const Value& other);
    // Being noexcept lets a ValueVector move its elements instead of copying them when it
    // reallocates.
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    Value& operator=(unsigned char v);
    Value& operator=(int v);
    Value& operator=(unsigned int v);
    Value& operator=(float v);
    Value& operator=(double v);
    Value& operator=(bool v);
    Value& operator=(const char* v);
    Value& operator=(const std::string& v);
    Value& operator=(const ValueVector& v);
    Value& operator=(ValueVector&& v);
    Value& operator=(const ValueMap& v);
    Value& operator=(ValueMap&& v);
    Value& operator=(const ValueMapIntKey& v);
    Value& operator=(ValueMapIntKey&& v);

    bool operator!=(const Value& v) const { return !(*this == v); }
    bool operator==(const Value& v) const;

    // Conversions: text converts like atoi/atof ("12abc" is 12, "abc" is 0); "0", "false" and the
    // empty text are false.
    unsigned char asByte() const;
    int asInt() const;
    unsigned int asUnsignedInt() const;
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    /** The held container; a value of another type gives an empty container. */
    ValueVector& asValueVector();
    const ValueVector& asValueVector() const;
    ValueMap& asValueMap();
    const ValueMap& asValueMap() const;
    ValueMapIntKey& asIntKeyMap();
    const ValueMapIntKey& asIntKeyMap() const;

    bool isNull() const { return _type == Type::NONE; }
    Type getType() const { return _type; }
    std::string getDescription() const;

private:
    void clear();
    void reset(Type type);

    // Only the member named by _type is live. The pointer members refer to storage that the value
    // holds on the heap.
    union {
        unsigned char byteVal;
        int intVal;
        unsigned int unsignedVal;
        float floatVal;
        double doubleVal;
        bool boolVal;
        std::string* strVal;
        ValueVector* vectorVal;
        ValueMap* mapVal;
        ValueMapIntKey* intKeyMapVal;
    } _field;
    // Tells which union member is live, and with it how the value is copied, compared and
    // destroyed.
    Type _type;
};

} // namespace cocos2d
