#pragma once
// Autorelease pools: objects handed to a pool lose one reference when the pool is cleared.
// The Director clears the current pool at the end of every frame.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace cocos2d {

class AutoreleasePool {
public:
    /** A new pool becomes the current one until it is destroyed. */
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    void addObject(Ref* object);
    /** Releases every object once; objects added while clearing wait for the next clear. */
    void clear();
    bool isClearing() const { return _isClearing; }
    bool contains(Ref* object) const;
    size_t getObjectCount() const { return _managedObjectArray.size(); }
    void dump();

private:
    std::vector<Ref*> _managedObjectArray;
    std::string _name;
    bool _isClearing;
};

class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* obj) const;

private:
    PoolManager();
    ~PoolManager();

    void push(AutoreleasePool* pool);
    void pop();

    static PoolManager* s_singleInstance;
    std::vector<AutoreleasePool*> _releasePoolStack;

    friend class AutoreleasePool;
};

} // namespace cocos2d
