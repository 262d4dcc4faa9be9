// Two-phase creation of the game's engine objects whose initialiser takes arguments (the engine's
// CREATE_FUNC covers a plain init()): construct, initialise, autorelease. When the initialiser
// refuses, the object is deleted and null is answered.
#pragma once

#include <new>
#include <utility>

// initialise(T&) -> bool runs the object's initialiser of choice.
template <typename T, typename Initialise>
T* createAutoreleasedWith(Initialise&& initialise) {
    T* object = new (std::nothrow) T();
    if (object != nullptr && initialise(*object)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// The same with the class's init(args...).
template <typename T, typename... Args>
T* createAutoreleased(Args&&... args) {
    return createAutoreleasedWith<T>([&](T& object) { return object.init(std::forward<Args>(args)...); });
}
