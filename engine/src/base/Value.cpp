/*
 * Holds one value of one of several kinds (scalars, a string, a vector, a string-keyed map or an
 * integer-keyed map) in a union tagged by _type. Scalars live directly in _field. Strings and
 * containers are heap-allocated and owned by the Value, so clear must run before _type changes and
 * every copy must be a deep copy. Copy assignment builds a temporary and moves it in, and move
 * assignment takes over the pointer and leaves the source NONE. The as* accessors convert between
 * kinds, and the non-const container accessors turn a value of another kind into an empty
 * container.
 */
#include "base/Value.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

namespace cocos2d {

// Shared empty containers that the const accessors return by reference when the value is of
// another kind.
const ValueVector ValueVectorNull;
const ValueMap ValueMapNull;
const ValueMapIntKey ValueMapIntKeyNull;
const Value Value::Null;

// Zeroes intVal so that a NONE value's union has a known content.
Value::Value() : _type(Type::NONE) {
    _field.intVal = 0;
}
// Each constructor sets _type and writes only the matching union member.
Value::Value(unsigned char v) : _type(Type::BYTE) {
    _field.byteVal = v;
}
Value::Value(int v) : _type(Type::INTEGER) {
    _field.intVal = v;
}
Value::Value(unsigned int v) : _type(Type::UNSIGNED) {
    _field.unsignedVal = v;
}
Value::Value(float v) : _type(Type::FLOAT) {
    _field.floatVal = v;
}
Value::Value(double v) : _type(Type::DOUBLE) {
    _field.doubleVal = v;
}
Value::Value(bool v) : _type(Type::BOOLEAN) {
    _field.boolVal = v;
}
// A null pointer is stored as the empty string, so a STRING value always owns a string.
Value::Value(const char* v) : _type(Type::STRING) {
    _field.strVal = new std::string(v ? v : "");
}
Value::Value(const std::string& v) : _type(Type::STRING) {
    _field.strVal = new std::string(v);
}
Value::Value(const ValueVector& v) : _type(Type::VECTOR) {
    _field.vectorVal = new ValueVector(v);
}
Value::Value(ValueVector&& v) : _type(Type::VECTOR) {
    _field.vectorVal = new ValueVector(std::move(v));
}
Value::Value(const ValueMap& v) : _type(Type::MAP) {
    _field.mapVal = new ValueMap(v);
}
Value::Value(ValueMap&& v) : _type(Type::MAP) {
    _field.mapVal = new ValueMap(std::move(v));
}
Value::Value(const ValueMapIntKey& v) : _type(Type::INT_KEY_MAP) {
    _field.intKeyMapVal = new ValueMapIntKey(v);
}
Value::Value(ValueMapIntKey&& v) : _type(Type::INT_KEY_MAP) {
    _field.intKeyMapVal = new ValueMapIntKey(std::move(v));
}
// Starts as NONE so that the assignment it hands over to has nothing to free.
Value::Value(const Value& other) : _type(Type::NONE) {
    *this = other;
}
Value::Value(Value&& other) noexcept : _type(Type::NONE) {
    *this = std::move(other);
}
Value::~Value() {
    clear();
}

// Copies into a temporary first, so that assigning a value from inside its own container works.
Value& Value::operator=(const Value& other) {
    if (this == &other)
        return *this;
    // tmp owns the new copy until the move below, so if a copy throws, this value is left as it
    // was.
    Value tmp;
    switch (other._type) {
    case Type::STRING:
        tmp._field.strVal = new std::string(*other._field.strVal);
        break;
    case Type::VECTOR:
        tmp._field.vectorVal = new ValueVector(*other._field.vectorVal);
        break;
    case Type::MAP:
        tmp._field.mapVal = new ValueMap(*other._field.mapVal);
        break;
    case Type::INT_KEY_MAP:
        tmp._field.intKeyMapVal = new ValueMapIntKey(*other._field.intKeyMapVal);
        break;
    default:
        // Scalars are copied as the raw union.
        tmp._field = other._field;
        break;
    }
    tmp._type = other._type;
    return *this = std::move(tmp);
}

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other)
        return *this;
    // Frees this value's own storage before taking over the pointer. The source is then set to
    // NONE so its destructor does not free what was moved.
    clear();
    _field = other._field;
    _type = other._type;
    other._type = Type::NONE;
    other._field.intVal = 0;
    return *this;
}

Value& Value::operator=(unsigned char v) {
    // reset frees any string or container storage from before the scalar is written.
    reset(Type::BYTE);
    _field.byteVal = v;
    return *this;
}
Value& Value::operator=(int v) {
    reset(Type::INTEGER);
    _field.intVal = v;
    return *this;
}
Value& Value::operator=(unsigned int v) {
    reset(Type::UNSIGNED);
    _field.unsignedVal = v;
    return *this;
}
Value& Value::operator=(float v) {
    reset(Type::FLOAT);
    _field.floatVal = v;
    return *this;
}
Value& Value::operator=(double v) {
    reset(Type::DOUBLE);
    _field.doubleVal = v;
    return *this;
}
Value& Value::operator=(bool v) {
    reset(Type::BOOLEAN);
    _field.boolVal = v;
    return *this;
}
Value& Value::operator=(const char* v) {
    // reset leaves an empty string allocated, reusing the old one when this was already a string,
    // and the text is then copied into it.
    reset(Type::STRING);
    *_field.strVal = v ? v : "";
    return *this;
}
Value& Value::operator=(const std::string& v) {
    reset(Type::STRING);
    *_field.strVal = v;
    return *this;
}
Value& Value::operator=(const ValueVector& v) {
    reset(Type::VECTOR);
    *_field.vectorVal = v;
    return *this;
}
Value& Value::operator=(ValueVector&& v) {
    reset(Type::VECTOR);
    *_field.vectorVal = std::move(v);
    return *this;
}
Value& Value::operator=(const ValueMap& v) {
    reset(Type::MAP);
    *_field.mapVal = v;
    return *this;
}
Value& Value::operator=(ValueMap&& v) {
    reset(Type::MAP);
    *_field.mapVal = std::move(v);
    return *this;
}
Value& Value::operator=(const ValueMapIntKey& v) {
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = v;
    return *this;
}
Value& Value::operator=(ValueMapIntKey&& v) {
    reset(Type::INT_KEY_MAP);
    *_field.intKeyMapVal = std::move(v);
    return *this;
}

bool Value::operator==(const Value& v) const {
    if (this == &v)
        return true;
    if (v._type != _type)
        return false;
    // Equal types with NONE on both sides compare equal.
    if (isNull())
        return true;
    switch (_type) {
    case Type::BYTE:
        return v._field.byteVal == _field.byteVal;
    case Type::INTEGER:
        return v._field.intVal == _field.intVal;
    case Type::UNSIGNED:
        return v._field.unsignedVal == _field.unsignedVal;
    case Type::BOOLEAN:
        return v._field.boolVal == _field.boolVal;
    case Type::STRING:
        return *v._field.strVal == *_field.strVal;
    case Type::FLOAT:
        // Floats compare with an absolute tolerance: 1.0f and 1.0000005f are equal, while 1.0f and
        // 1.00001f are not.
        return std::fabs(v._field.floatVal - _field.floatVal) <= 1.0e-6f;
    case Type::DOUBLE:
        // Doubles use an absolute tolerance of 1e-12, so 1e-13 and 2e-13 compare equal.
        return std::fabs(v._field.doubleVal - _field.doubleVal) <= 1.0e-12;
    case Type::VECTOR:
        return *v._field.vectorVal == *_field.vectorVal;
    case Type::MAP:
        return *v._field.mapVal == *_field.mapVal;
    case Type::INT_KEY_MAP:
        return *v._field.intKeyMapVal == *_field.intKeyMapVal;
    default:
        return false;
    }
}

unsigned char Value::asByte() const {
    switch (_type) {
    case Type::BYTE:
        return _field.byteVal;
    case Type::INTEGER:
        return static_cast<unsigned char>(_field.intVal);
    case Type::UNSIGNED:
        return static_cast<unsigned char>(_field.unsignedVal);
    case Type::STRING:
        // Strings go through atoi and are then cut to the low byte, so "300" gives 44.
        return static_cast<unsigned char>(atoi(_field.strVal->c_str()));
    case Type::FLOAT:
        return static_cast<unsigned char>(_field.floatVal);
    case Type::DOUBLE:
        return static_cast<unsigned char>(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1 : 0;
    default:
        return 0;
    }
}

int Value::asInt() const {
    switch (_type) {
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        // Values above INT_MAX do not fit; 4294967295u gives -1 on two's-complement targets.
        return static_cast<int>(_field.unsignedVal);
    case Type::BYTE:
        return _field.byteVal;
    case Type::STRING:
        return atoi(_field.strVal->c_str());
    case Type::FLOAT:
        // The conversion truncates toward zero: 2.9f gives 2 and -2.9f gives -2.
        return static_cast<int>(_field.floatVal);
    case Type::DOUBLE:
        return static_cast<int>(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1 : 0;
    default:
        return 0;
    }
}

unsigned int Value::asUnsignedInt() const {
    switch (_type) {
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::INTEGER:
        return static_cast<unsigned int>(_field.intVal);
    case Type::BYTE:
        return _field.byteVal;
    case Type::STRING:
        // strtoul reads base 10, and text that is not a number gives 0.
        return static_cast<unsigned int>(strtoul(_field.strVal->c_str(), nullptr, 10));
    case Type::FLOAT:
        return static_cast<unsigned int>(_field.floatVal);
    case Type::DOUBLE:
        return static_cast<unsigned int>(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1u : 0u;
    default:
        return 0u;
    }
}

float Value::asFloat() const {
    switch (_type) {
    case Type::FLOAT:
        return _field.floatVal;
    case Type::BYTE:
        return _field.byteVal;
    case Type::STRING:
        return static_cast<float>(atof(_field.strVal->c_str()));
    case Type::INTEGER:
        return static_cast<float>(_field.intVal);
    case Type::UNSIGNED:
        return static_cast<float>(_field.unsignedVal);
    case Type::DOUBLE:
        return static_cast<float>(_field.doubleVal);
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

double Value::asDouble() const {
    switch (_type) {
    case Type::DOUBLE:
        return _field.doubleVal;
    case Type::BYTE:
        return _field.byteVal;
    case Type::STRING:
        return atof(_field.strVal->c_str());
    case Type::INTEGER:
        return _field.intVal;
    case Type::UNSIGNED:
        return _field.unsignedVal;
    case Type::FLOAT:
        return _field.floatVal;
    case Type::BOOLEAN:
        return _field.boolVal ? 1.0 : 0.0;
    default:
        return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
    case Type::BOOLEAN:
        return _field.boolVal;
    case Type::BYTE:
        return _field.byteVal != 0;
    case Type::STRING:
        // Only "0", "false" and the empty string are false, so "no" or "0.0" are true.
        return !(*_field.strVal == "0" || *_field.strVal == "false" || _field.strVal->empty());
    case Type::INTEGER:
        return _field.intVal != 0;
    case Type::UNSIGNED:
        return _field.unsignedVal != 0;
    case Type::FLOAT:
        return _field.floatVal != 0.0f;
    case Type::DOUBLE:
        return _field.doubleVal != 0.0;
    default:
        return false;
    }
}

std::string Value::asString() const {
    if (_type == Type::STRING)
        return *_field.strVal;
    std::ostringstream ret;
    switch (_type) {
    case Type::BYTE:
        ret << static_cast<int>(_field.byteVal);
        break;
    case Type::INTEGER:
        ret << _field.intVal;
        break;
    case Type::UNSIGNED:
        ret << _field.unsignedVal;
        break;
    case Type::FLOAT:
        // Fixed notation with 7 decimals for floats and 16 for doubles, so 0.5f gives "0.5000000".
        ret << std::fixed << std::setprecision(7) << _field.floatVal;
        break;
    case Type::DOUBLE:
        ret << std::fixed << std::setprecision(16) << _field.doubleVal;
        break;
    case Type::BOOLEAN:
        ret << (_field.boolVal ? "true" : "false");
        break;
    default:
        break;
    }
    // NONE and the container kinds give an empty string.
    return ret.str();
}

ValueVector& Value::asValueVector() {
    // A value of another kind is discarded and replaced by an empty vector, so calling this on an
    // integer loses the integer.
    if (_type != Type::VECTOR)
        reset(Type::VECTOR);
    return *_field.vectorVal;
}

const ValueVector& Value::asValueVector() const {
    // The const form never changes the value; it returns the shared empty vector instead.
    return _type == Type::VECTOR ? *_field.vectorVal : ValueVectorNull;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP)
        reset(Type::MAP);
    return *_field.mapVal;
}

const ValueMap& Value::asValueMap() const {
    return _type == Type::MAP ? *_field.mapVal : ValueMapNull;
}

ValueMapIntKey& Value::asIntKeyMap() {
    if (_type != Type::INT_KEY_MAP)
        reset(Type::INT_KEY_MAP);
    return *_field.intKeyMapVal;
}

const ValueMapIntKey& Value::asIntKeyMap() const {
    return _type == Type::INT_KEY_MAP ? *_field.intKeyMapVal : ValueMapIntKeyNull;
}

namespace {
// Nested containers indent two spaces per level, each element starts on its own line, and closing
// brackets align with the indent of the opening line. A vector holding 1 and 2 prints as "[", "
// 1", "  2", "]" on four lines.
void describe(const Value& v, std::ostringstream& out, int depth) {
    std::string indent(depth * 2, ' ');
    switch (v.getType()) {
    case Value::Type::VECTOR:
        out << "[\n";
        for (const auto& item : v.asValueVector()) {
            out << indent << "  ";
            describe(item, out, depth + 1);
            out << "\n";
        }
        out << indent << "]";
        break;
    case Value::Type::MAP:
        out << "{\n";
        for (const auto& item : v.asValueMap()) {
            out << indent << "  " << item.first << ": ";
            describe(item.second, out, depth + 1);
            out << "\n";
        }
        out << indent << "}";
        break;
    case Value::Type::INT_KEY_MAP:
        out << "{\n";
        for (const auto& item : v.asIntKeyMap()) {
            out << indent << "  " << item.first << ": ";
            describe(item.second, out, depth + 1);
            out << "\n";
        }
        out << indent << "}";
        break;
    case Value::Type::NONE:
        out << "null";
        break;
    default:
        // Scalars print through asString, so floats show their fixed decimals.
        out << v.asString();
        break;
    }
}
} // namespace

std::string Value::getDescription() const {
    std::ostringstream out;
    // The recursion starts at depth 0, so the top-level brackets have no indent.
    describe(*this, out, 0);
    return out.str();
}

// Frees the owned heap storage according to the current type, then leaves the value NONE with a
// zeroed union, so calling it twice is harmless.
void Value::clear() {
    switch (_type) {
    case Type::STRING:
        delete _field.strVal;
        break;
    case Type::VECTOR:
        delete _field.vectorVal;
        break;
    case Type::MAP:
        delete _field.mapVal;
        break;
    case Type::INT_KEY_MAP:
        delete _field.intKeyMapVal;
        break;
    default:
        break;
    }
    _field.intVal = 0;
    _type = Type::NONE;
}

// Makes this value an empty one of the given type.
void Value::reset(Type type) {
    // For the same type, heap storage is kept and only emptied so its capacity is reused. A scalar
    // keeps its old number until the caller overwrites it.
    if (_type == type) {
        switch (type) {
        case Type::STRING:
            _field.strVal->clear();
            return;
        case Type::VECTOR:
            _field.vectorVal->clear();
            return;
        case Type::MAP:
            _field.mapVal->clear();
            return;
        case Type::INT_KEY_MAP:
            _field.intKeyMapVal->clear();
            return;
        default:
            return;
        }
    }
    // For a different type, the old storage is freed before the new empty one is allocated.
    clear();
    switch (type) {
    case Type::STRING:
        _field.strVal = new std::string();
        break;
    case Type::VECTOR:
        _field.vectorVal = new ValueVector();
        break;
    case Type::MAP:
        _field.mapVal = new ValueMap();
        break;
    case Type::INT_KEY_MAP:
        _field.intKeyMapVal = new ValueMapIntKey();
        break;
    default:
        break;
    }
    // _type is set last, after the allocation succeeded, so a failed allocation leaves the value
    // NONE.
    _type = type;
}

} // namespace cocos2d
