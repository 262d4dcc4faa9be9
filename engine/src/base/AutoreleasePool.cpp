/*
 * Objects added to a pool get one release() each when the pool is cleared or destroyed. Pools form
 * a stack held by PoolManager: each constructor pushes itself and each destructor clears and pops
 * the top, so pools must be destroyed in reverse order of creation. PoolManager creates a default
 * pool the first time it is asked for, and getCurrentPool() hands out the top pool.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/ccMacros.h"

namespace cocos2d {

AutoreleasePool::AutoreleasePool() : AutoreleasePool("") {}

AutoreleasePool::AutoreleasePool(const std::string& name) : _name(name), _isClearing(false) {
    _managedObjectArray.reserve(150);
    PoolManager::getInstance()->push(this);
}

AutoreleasePool::~AutoreleasePool() {
    clear();
    PoolManager::getInstance()->pop();
}

void AutoreleasePool::addObject(Ref* object) {
    _managedObjectArray.push_back(object);
}

// The array is swapped out before releasing, so an object autoreleased while another is being
// released lands in the fresh array and waits for the next clear instead of changing the vector
// being looped over.
void AutoreleasePool::clear() {
    _isClearing = true;
    std::vector<Ref*> releasings;
    releasings.swap(_managedObjectArray);
    for (const auto& obj : releasings)
        obj->release();
    _isClearing = false;
}

// Linear search; addObject() does not check for duplicates, so a pointer added twice is found here
// once but released twice by clear().
bool AutoreleasePool::contains(Ref* object) const {
    return std::find(_managedObjectArray.begin(), _managedObjectArray.end(), object) != _managedObjectArray.end();
}

void AutoreleasePool::dump() {
    log("autorelease pool '%s': %zu objects", _name.c_str(), _managedObjectArray.size());
    for (const auto& obj : _managedObjectArray)
        log("%20p%20u", static_cast<void*>(obj), obj->getReferenceCount());
}

PoolManager* PoolManager::s_singleInstance = nullptr;

PoolManager* PoolManager::getInstance() {
    if (s_singleInstance == nullptr) {
        s_singleInstance = new PoolManager();
        // The default pool registers itself through push().
        new AutoreleasePool("cocos2d autorelease pool");
    }
    return s_singleInstance;
}

void PoolManager::destroyInstance() {
    delete s_singleInstance;
    s_singleInstance = nullptr;
}

PoolManager::PoolManager() {
    _releasePoolStack.reserve(10);
}

// Each pool's destructor calls PoolManager::getInstance()->pop(); destroyInstance() nulls the
// pointer only after delete, so that call still reaches this manager and shrinks the stack until
// the loop ends.
PoolManager::~PoolManager() {
    while (!_releasePoolStack.empty()) {
        AutoreleasePool* pool = _releasePoolStack.back();
        delete pool; // pops itself
    }
}

// Needs at least one pool on the stack; the default pool made by getInstance() provides it until
// destroyed.
AutoreleasePool* PoolManager::getCurrentPool() const {
    return _releasePoolStack.back();
}

bool PoolManager::isObjectInPools(Ref* obj) const {
    for (const auto& pool : _releasePoolStack) {
        if (pool->contains(obj))
            return true;
    }
    return false;
}

void PoolManager::push(AutoreleasePool* pool) {
    _releasePoolStack.push_back(pool);
}

// Removes whichever pool is on top, not necessarily the one calling.
void PoolManager::pop() {
    if (!_releasePoolStack.empty())
        _releasePoolStack.pop_back();
}

} // namespace cocos2d
