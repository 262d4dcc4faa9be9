/*
 * Wraps std::unordered_map so that each value it stores carries one retain. insert retains and
 * erase and clear release, so values must offer retain and release. Copies retain every value
 * again, while moves hand the existing references over unchanged. insert never stores null, so at
 * answers null for a missing key.
 */
#pragma once
// An unordered map from keys to Ref pointers that holds one reference on each value.

#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "base/ccMacros.h"

namespace cocos2d {

template <class K, class V>
class Map {
public:
    using RefMap = std::unordered_map<K, V>;
    using iterator = typename RefMap::iterator;
    using const_iterator = typename RefMap::const_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }

    Map() {}
    explicit Map(ssize_t capacity) { _data.reserve(capacity); }
    Map(const Map<K, V>& other) {
        _data = other._data;
        addRefForAllObjects();
    }
    // The moved values keep the references they already had, so no retain is needed.
    Map(Map<K, V>&& other) noexcept { _data = std::move(other._data); }
    ~Map() { clear(); }
    // The self check keeps clear from releasing the very values about to be copied back in.
    Map<K, V>& operator=(const Map<K, V>& other) {
        if (this != &other) {
            clear();
            _data = other._data;
            addRefForAllObjects();
        }
        return *this;
    }
    Map<K, V>& operator=(Map<K, V>&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
        }
        return *this;
    }

    void reserve(ssize_t capacity) { _data.reserve(capacity); }
    ssize_t bucketCount() const { return _data.bucket_count(); }
    ssize_t bucketSize(ssize_t n) const { return _data.bucket_size(n); }
    ssize_t bucket(const K& k) const { return _data.bucket(k); }
    ssize_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }

    std::vector<K> keys() const {
        std::vector<K> keys;
        keys.reserve(_data.size());
        for (const auto& element : _data)
            keys.push_back(element.first);
        return keys;
    }
    // Compares pointers and scans every entry, so one object stored under several keys yields all
    // of them.
    std::vector<K> keys(V object) const {
        std::vector<K> keys;
        for (const auto& element : _data) {
            if (element.second == object)
                keys.push_back(element.first);
        }
        return keys;
    }
    /** The value for key, or null. */
    const V at(const K& key) const {
        auto iter = _data.find(key);
        if (iter != _data.end())
            return iter->second;
        return nullptr;
    }
    V at(const K& key) {
        auto iter = _data.find(key);
        if (iter != _data.end())
            return iter->second;
        return nullptr;
    }
    const_iterator find(const K& key) const { return _data.find(key); }
    iterator find(const K& key) { return _data.find(key); }

    /** Inserts or replaces the value for key. */
    void insert(const K& key, V object) {
        if (object == nullptr)
            return;
        // Retaining before erase(key) keeps object alive when it is already the value for key.
        // Inserting the same object twice would otherwise release it, possibly to zero, before it
        // is stored again.
        object->retain();
        erase(key);
        // Runs after the erase because std::unordered_map::insert does nothing when the key is
        // already present.
        _data.insert(std::make_pair(key, object));
    }
    iterator erase(const_iterator position) {
        position->second->release();
        return _data.erase(position);
    }
    size_t erase(const K& k) {
        auto iter = _data.find(k);
        if (iter != _data.end()) {
            V value = iter->second;
            // The entry leaves the map before release, so a destructor triggered by that release
            // finds the map without it.
            _data.erase(iter);
            value->release();
            return 1;
        }
        return 0;
    }
    void erase(const std::vector<K>& keys) {
        for (const auto& key : keys)
            erase(key);
    }
    void clear() {
        // Swapping first empties _data before any release runs. Code that reacts to a release and
        // touches this map then sees it empty, and the loop's iterators stay valid.
        RefMap old;
        old.swap(_data);
        for (auto& element : old)
            element.second->release();
    }
    V getRandomObject() const {
        if (!_data.empty()) {
            // Picks an index as rand() % size: for example, size 3 and rand 7 give index 1.
            // std::advance walks the entries one by one, so the cost grows with size.
            ssize_t randIdx = rand() % _data.size();
            const_iterator randIter = _data.begin();
            std::advance(randIter, randIdx);
            return randIter->second;
        }
        return nullptr;
    }

private:
    void addRefForAllObjects() {
        for (auto& element : _data)
            element.second->retain();
    }

    RefMap _data;
};

} // namespace cocos2d
