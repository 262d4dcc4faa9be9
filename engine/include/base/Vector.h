/*
 * Wraps a std::vector of pointers to reference-counted objects and keeps one reference for each
 * slot that holds a pointer. Every insertion retains the object, and every removal, replacement
 * and clear releases it. Copying retains all the elements again, while moving hands the existing
 * references over unchanged. The destructor clears, so the vector drops all its references when it
 * dies. Reordering calls change positions only and never touch counts.
 */
#pragma once
// A vector of Ref pointers that holds one reference on each element it contains.

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "base/ccMacros.h"

namespace cocos2d {

template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    iterator begin() { return _data.begin(); }
    const_iterator begin() const { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator end() const { return _data.end(); }
    const_iterator cbegin() const { return _data.cbegin(); }
    const_iterator cend() const { return _data.cend(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rend() const { return _data.rend(); }
    const_reverse_iterator crbegin() const { return _data.crbegin(); }
    const_reverse_iterator crend() const { return _data.crend(); }

    // The pointer check sits only in this constructor; the other constructors do not assert it.
    Vector() { static_assert(std::is_pointer<T>::value, "Vector holds pointers to Ref objects"); }
    // Reserves room only; the vector stays empty.
    explicit Vector(ssize_t capacity) { reserve(capacity); }
    Vector(std::initializer_list<T> list) {
        for (auto& element : list)
            pushBack(element);
    }
    ~Vector() { clear(); }
    Vector(const Vector<T>& other) {
        _data = other._data;
        addRefForAllObjects();
    }
    // No retain is needed, because the references travel with the pointers taken from other.
    Vector(Vector<T>&& other) noexcept { _data = std::move(other._data); }
    Vector<T>& operator=(const Vector<T>& other) {
        // The self check matters: clear() would release the elements before they were copied back,
        // and a count reaching zero would delete them.
        if (this != &other) {
            clear();
            _data = other._data;
            addRefForAllObjects();
        }
        return *this;
    }
    Vector<T>& operator=(Vector<T>&& other) noexcept {
        if (this != &other) {
            clear();
            _data = std::move(other._data);
        }
        return *this;
    }

    void reserve(ssize_t n) { _data.reserve(n); }
    ssize_t capacity() const { return _data.capacity(); }
    ssize_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    ssize_t max_size() const { return _data.max_size(); }

    /** Index of object, or -1. */
    ssize_t getIndex(T object) const {
        auto iter = std::find(_data.begin(), _data.end(), object);
        if (iter != _data.end())
            return iter - _data.begin();
        return -1;
    }
    const_iterator find(T object) const { return std::find(_data.begin(), _data.end(), object); }
    iterator find(T object) { return std::find(_data.begin(), _data.end(), object); }
    // Unchecked indexing: index must lie in [0, size()).
    T at(ssize_t index) const { return _data[index]; }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    // An empty vector gives nullptr. For size 3, rand() % 3 picks index 0, 1 or 2.
    T getRandomObject() const {
        if (!_data.empty()) {
            ssize_t randIdx = rand() % _data.size();
            return *(_data.begin() + randIdx);
        }
        return nullptr;
    }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    bool equals(const Vector<T>& other) const { return _data == other._data; }

    // A null pointer is ignored, so every stored pointer can be retained and released.
    void pushBack(T object) {
        if (object == nullptr)
            return;
        _data.push_back(object);
        object->retain();
    }
    void pushBack(const Vector<T>& other) {
        for (const auto& obj : other) {
            _data.push_back(obj);
            obj->retain();
        }
    }
    // index may range from 0 to size(); size() appends at the end.
    void insert(ssize_t index, T object) {
        if (object == nullptr)
            return;
        _data.insert(std::begin(_data) + index, object);
        object->retain();
    }
    // Popping an empty vector does nothing. The element leaves the vector before its release, so a
    // destructor that runs inside finds it already gone.
    void popBack() {
        if (_data.empty())
            return;
        auto last = _data.back();
        _data.pop_back();
        last->release();
    }
    /** Removes the first (or every) occurrence of object. */
    void eraseObject(T object, bool removeAll = false) {
        if (removeAll) {
            for (auto iter = _data.begin(); iter != _data.end();) {
                if ((*iter) == object) {
                    iter = _data.erase(iter);
                    object->release();
                } else {
                    ++iter;
                }
            }
        } else {
            auto iter = std::find(_data.begin(), _data.end(), object);
            if (iter != _data.end()) {
                _data.erase(iter);
                object->release();
            }
        }
    }
    // Returns an iterator to the element after the removed one.
    iterator erase(iterator position) {
        (*position)->release();
        return _data.erase(position);
    }
    iterator erase(iterator first, iterator last) {
        for (auto iter = first; iter != last; ++iter)
            (*iter)->release();
        return _data.erase(first, last);
    }
    iterator erase(ssize_t index) {
        auto it = std::next(begin(), index);
        (*it)->release();
        return _data.erase(it);
    }
    void clear() {
        // Release after emptying, so that destructors running inside see a consistent vector.
        std::vector<T> old;
        old.swap(_data);
        for (auto it = std::begin(old); it != std::end(old); ++it)
            (*it)->release();
    }
    // Swaps the first occurrences, and does nothing unless both objects are present.
    void swap(T object1, T object2) {
        ssize_t idx1 = getIndex(object1);
        ssize_t idx2 = getIndex(object2);
        if (idx1 >= 0 && idx2 >= 0)
            std::swap(_data[idx1], _data[idx2]);
    }
    void swap(ssize_t index1, ssize_t index2) { std::swap(_data[index1], _data[index2]); }
    // Retaining before releasing keeps a self-replacement alive: with a count of 1, retain gives 2
    // and release gives 1 again. A null object is ignored.
    void replace(ssize_t index, T object) {
        if (object == nullptr)
            return;
        object->retain();
        T old = _data[index];
        _data[index] = object;
        old->release();
    }
    void reverse() { std::reverse(std::begin(_data), std::end(_data)); }
    void shrinkToFit() { _data.shrink_to_fit(); }

private:
    // Called after copying, so that each copied slot holds a reference of its own.
    void addRefForAllObjects() {
        for (const auto& obj : _data)
            obj->retain();
    }

    // Invariant: each slot holds one non-null pointer that carries one reference; an object stored
    // twice carries two.
    std::vector<T> _data;
};

} // namespace cocos2d
