#pragma once
// Type-checked reads from rapidjson values: cocostudio files write numbers as numbers, strings or
// booleans depending on the exporter version, and a corrupt file must never reach rapidjson's
// unchecked accessors. Internal to the cocostudio readers.

#include <rapidjson/document.h>

#include <cstdlib>
#include <string>

namespace cocostudio {
namespace json {

using JsonValue = rapidjson::Value;

inline const JsonValue* member(const JsonValue& object, const char* key) {
    if (!object.IsObject())
        return nullptr;
    auto found = object.FindMember(key);
    return found != object.MemberEnd() ? &found->value : nullptr;
}

inline bool has(const JsonValue& object, const char* key) {
    const JsonValue* v = member(object, key);
    return v && !v->IsNull();
}

inline double toNumber(const JsonValue& v, double fallback) {
    if (v.IsNumber())
        return v.GetDouble();
    if (v.IsBool())
        return v.GetBool() ? 1.0 : 0.0;
    if (v.IsString()) {
        const char* text = v.GetString();
        char* end = nullptr;
        double value = std::strtod(text, &end);
        return end != text ? value : fallback;
    }
    return fallback;
}

inline float getFloat(const JsonValue& object, const char* key, float fallback = 0.0f) {
    const JsonValue* v = member(object, key);
    return v ? static_cast<float>(toNumber(*v, fallback)) : fallback;
}

inline int getInt(const JsonValue& object, const char* key, int fallback = 0) {
    const JsonValue* v = member(object, key);
    if (!v)
        return fallback;
    if (v->IsInt())
        return v->GetInt();
    double value = toNumber(*v, fallback);
    if (value > 2147483647.0 || value < -2147483648.0)
        return fallback;
    return static_cast<int>(value);
}

inline bool getBool(const JsonValue& object, const char* key, bool fallback = false) {
    const JsonValue* v = member(object, key);
    if (!v)
        return fallback;
    if (v->IsBool())
        return v->GetBool();
    if (v->IsNumber())
        return v->GetDouble() != 0.0;
    if (v->IsString()) {
        std::string text = v->GetString();
        if (text == "true" || text == "True" || text == "1")
            return true;
        if (text == "false" || text == "False" || text == "0" || text.empty())
            return false;
    }
    return fallback;
}

inline std::string getString(const JsonValue& object, const char* key, const std::string& fallback = "") {
    const JsonValue* v = member(object, key);
    if (!v)
        return fallback;
    if (v->IsString())
        return std::string(v->GetString(), v->GetStringLength());
    if (v->IsInt())
        return std::to_string(v->GetInt());
    if (v->IsNumber()) {
        std::string text = std::to_string(v->GetDouble());
        return text;
    }
    return fallback;
}

/** The array under key, or null when absent or not an array. */
inline const JsonValue* getArray(const JsonValue& object, const char* key) {
    const JsonValue* v = member(object, key);
    return v && v->IsArray() ? v : nullptr;
}

/** The object under key, or null when absent or not an object. */
inline const JsonValue* getObject(const JsonValue& object, const char* key) {
    const JsonValue* v = member(object, key);
    return v && v->IsObject() ? v : nullptr;
}

} // namespace json
} // namespace cocostudio
