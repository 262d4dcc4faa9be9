// One object of a TMX object group of the battle map, read from its property map. Integer and
// float properties go through the engine Value's conversions, so text, integers and floats are
// accepted alike. x, y, width and height are the engine's converted values: points, y measured
// upwards from the map's bottom edge to the object's lower edge.
#pragma once

#include "cocos2d.h"

#include <string>

class TiledObject : public cocos2d::Ref {
public:
    // Not autoreleased: the creator owns the object and releases it when done with it.
    static TiledObject* create(const cocos2d::Value& object);

    std::string getDescription() const;

    int getId() const { return _id; }
    const std::string& getName() const { return _name; }
    int getGid() const { return _gid; }
    int getType() const { return _type; }
    float getWidth() const { return _width; }
    float getHeight() const { return _height; }
    float getX() const { return _x; }
    float getY() const { return _y; }
    float getRotate() const { return _rotate; }
    // Column from the left and row from the top of the cell the object lies on.
    int getColumn() const { return _column; }
    int getRow() const { return _row; }

    int getTowerType() const { return _towerType; }
    int getTowerStartEnergy() const { return _towerStartEnergy; }
    int getBarrierId() const { return _barrierId; }
    int getBarrierEffectId() const { return _barrierEffectId; }
    int getBarrierBlood() const { return _barrierBlood; }

    // The drop-group fields of a "dropMonster" object (0 when the property is absent; the blood
    // scale 1.0).
    int getDropMonsterId() const { return _dropMonsterId; }
    int getDropMonsterCount() const { return _dropMonsterCount; }
    int getDropWave() const { return _dropWave; }
    int getDropTime() const { return _dropTime; }
    float getDropBloodScale() const { return _dropBloodScale; }

    // The boss object's fields (0 when absent).
    float getBloodScale1() const { return _bloodScale1; }
    float getBloodScale2() const { return _bloodScale2; }
    int getTargetWaves() const { return _targetWaves; }

private:
    TiledObject() = default;
    void read(const cocos2d::ValueMap& properties);

    int _id = 0;
    std::string _name;
    int _gid = 0;
    int _type = 0;
    float _width = 0;
    float _height = 0;
    float _x = 0;
    float _y = 0;
    float _rotate = 0;
    int _column = 0;
    int _row = 0;
    int _towerType = 0;
    int _towerStartEnergy = 0;
    int _barrierId = 1;
    int _barrierEffectId = 1;
    int _barrierBlood = 0;
    int _dropMonsterId = 0;
    int _dropMonsterCount = 0;
    int _dropWave = 0;
    int _dropTime = 0;
    float _dropBloodScale = 1.0f;
    float _bloodScale1 = 0;
    float _bloodScale2 = 0;
    int _targetWaves = 0;
};
