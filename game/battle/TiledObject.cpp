/*
 * Turns one TMX object's property map into a TiledObject, taking each field from its key or from a
 * fallback when the key is absent, then deriving the grid cell from the position. create reads
 * only a map Value; any other Value leaves an object with every default.
 */
#include "TiledObject.h"

#include "CsvReader.h"

#include <cmath>
#include <cstdio>

using cocos2d::Value;
using cocos2d::ValueMap;

namespace {

int intProperty(const ValueMap& properties, const char* key, int fallback) {
    auto it = properties.find(key);
    return it == properties.end() ? fallback : it->second.asInt();
}

float floatProperty(const ValueMap& properties, const char* key, float fallback) {
    auto it = properties.find(key);
    return it == properties.end() ? fallback : it->second.asFloat();
}

} // namespace

TiledObject* TiledObject::create(const Value& object) {
    auto* result = new TiledObject();
    if (object.getType() == Value::Type::MAP) {
        result->read(object.asValueMap());
    }
    return result;
}

void TiledObject::read(const ValueMap& properties) {
    _id = intProperty(properties, "id", 0);
    auto name = properties.find("name");
    if (name != properties.end()) {
        _name = name->second.asString();
    }
    _gid = intProperty(properties, "gid", 0);
    _type = intProperty(properties, "type", 0);
    _width = floatProperty(properties, "width", 0);
    _height = floatProperty(properties, "height", 0);
    _x = floatProperty(properties, "x", 0);
    _y = floatProperty(properties, "y", 0);
    _rotate = floatProperty(properties, "rotate", 0);
    // Column is x / 70 truncated. Row counts from the top using the object's upper edge, y +
    // height: y = 0 and height = 70 give 7 − 0 − 1 = 6, the bottom row, and x = 140 gives column
    // 2.
    _column = static_cast<int>(_x / 70.0f);
    _row = static_cast<int>(7.0f - _y / 70.0f - _height / 70.0f);
    _towerType = intProperty(properties, "tower_id", 0);
    _towerStartEnergy = intProperty(properties, "tower_exp", 0);
    // The two barrier ids fall back to 1, not 0, when absent.
    _barrierId = intProperty(properties, "barrierId", 1);
    _barrierEffectId = intProperty(properties, "barrierEffectId", 1);
    _barrierBlood = intProperty(properties, "barrierBlood", 0);
    _dropMonsterId = intProperty(properties, "dropMonsterId", 0);
    _dropMonsterCount = intProperty(properties, "dropMonsterCounts", 0);
    _dropWave = intProperty(properties, "dropMonsterWaves", 0);
    _dropTime = intProperty(properties, "dropMonsterTime", 0);
    _dropBloodScale = floatProperty(properties, "dropMonsterBloodScale", 1.0f);
    _bloodScale1 = floatProperty(properties, "BloodScale1", 0);
    _bloodScale2 = floatProperty(properties, "BloodScale2", 0);
    _targetWaves = truncatedToInt(floatProperty(properties, "TargetWaves", 0));
}

// snprintf stops at the 512-byte buffer, so a longer text, such as one with a long name, is cut
// short.
std::string TiledObject::getDescription() const {
    char text[512];
    std::snprintf(text, sizeof(text),
                  "mID=%d,mGid=%d,mName=%s,mType=%d,mWidth=%f,mHeight=%f,x=%f,y=%f,m_X_Index = %d,m_Y_Index =%d", _id,
                  _gid, _name.c_str(), _type, _width, _height, _x, _y, _column, _row);
    return text;
}
