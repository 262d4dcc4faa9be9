#pragma once
// One object group of a TMX map: its name, properties and objects in file order. Each object is a
// ValueMap: "name", "type", "id", "gid" (text, as written), "x", "y", "width", "height" (points as
// floats; y measured upwards from the map's bottom edge to the object's lower edge), any Tiled
// attribute such as "rotation" or "visible" as text, "points"/"polylinePoints" for polygons and
// polylines, and every custom property as text.

#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "math/Vec2.h"

namespace cocos2d {

class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup();
    virtual ~TMXObjectGroup();

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& groupName) { _groupName = groupName; }

    /** The group property of that name, or a null Value. */
    Value getProperty(const std::string& propertyName) const;
    /** The first object (file order) whose "name" is objectName, or an empty map. */
    ValueMap getObject(const std::string& objectName) const;

    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }

    ValueMap& getProperties() { return _properties; }
    const ValueMap& getProperties() const { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }

    ValueVector& getObjects() { return _objects; }
    const ValueVector& getObjects() const { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

protected:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};

} // namespace cocos2d
