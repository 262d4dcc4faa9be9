/*
 * Macros that the engine's classes expand to save boilerplate: namespace brackets, compiler
 * attributes, two-phase creation functions, fields with generated accessors, helpers for heap and
 * reference-counted ownership, and byte-order tools. The creation macros and CC_SYNTHESIZE_RETAIN
 * call the type's init, autorelease, retain and release, so they only compile for types that
 * provide them. The ownership macros are wrapped in do { } while (0), so each reads as one
 * statement and can follow an unbraced if. Every property macro switches the access level to
 * protected or private and leaves it at public, so whatever follows a use of one is public unless
 * the class says otherwise.
 */
#pragma once
// The engine's helper macros for namespaces, two-phase creation, properties and safe ownership.

#include <new>
#include <sys/types.h>

#include "platform/PlatformConfig.h"

// Opens the engine's namespace; every NS_CC_BEGIN needs a matching NS_CC_END, which supplies only
// the closing brace.
#define NS_CC_BEGIN namespace cocos2d {
// Closes the namespace opened by NS_CC_BEGIN; using it without that opening brace leaves the
// braces unbalanced and the file fails to compile.
#define NS_CC_END }
// Expands without a trailing semicolon, so it is written as USING_NS_CC; where it is used.
#define USING_NS_CC using namespace cocos2d
// The leading :: makes NS_CC name the top-level namespace, even inside a nested namespace that
// also declares a cocos2d.
#define NS_CC ::cocos2d

#define CC_DLL
// Casting to void counts as a use of the parameter, which quiets unused-parameter warnings without
// changing what the code does.
#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)
// Any use of a declaration that carries this attribute draws a compile-time warning, not an error.
#define CC_DEPRECATED_ATTRIBUTE __attribute__((deprecated))
// The arguments, such as a replacement name, are dropped; only the plain deprecated attribute is
// applied.
#define CC_DEPRECATED(...) CC_DEPRECATED_ATTRIBUTE
// Positions are 1-based, and in a non-static member function the implicit this is position 1. A
// member log(const char* fmt, ...) therefore takes CC_FORMAT_PRINTF(2, 3).
#define CC_FORMAT_PRINTF(formatPos, argPos) __attribute__((__format__(printf, formatPos, argPos)))
// A call to a variadic function marked with this attribute must end its argument list with a null
// pointer, or the compiler warns.
#define CC_REQUIRES_NULL_TERMINATION __attribute__((sentinel))

// Constructors and init functions of engine classes stay reachable from subclasses and from
// the create functions that games write themselves.
#define CC_CONSTRUCTOR_ACCESS public

/** Two-phase creation: new, init, autorelease; a failed init deletes the object and gives null. */
#define CREATE_FUNC(__TYPE__)                                                                                          \
    static __TYPE__* create() {                                                                                        \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                                                                \
        if (pRet && pRet->init()) {                                                                                    \
            pRet->autorelease();                                                                                       \
            return pRet;                                                                                               \
        }                                                                                                              \
        delete pRet;                                                                                                   \
        pRet = nullptr;                                                                                                \
        return nullptr;                                                                                                \
    }

/** The older name of CREATE_FUNC: a node() that creates, inits and autoreleases. */
#define NODE_FUNC(__TYPE__)                                                                                            \
    static __TYPE__* node() {                                                                                          \
        __TYPE__* pRet = new (std::nothrow) __TYPE__();                                                                \
        if (pRet && pRet->init()) {                                                                                    \
            pRet->autorelease();                                                                                       \
            return pRet;                                                                                               \
        }                                                                                                              \
        delete pRet;                                                                                                   \
        pRet = nullptr;                                                                                                \
        return nullptr;                                                                                                \
    }

// Properties: a protected field with virtual accessors. The *_PASS_BY_REF forms take and give
// const references; the RETAIN form keeps a reference count on the stored Ref.
#define CC_PROPERTY_READONLY(varType, varName, funName)                                                                \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const;

// Only declares the getter; the class defines it in its source file. Returning a const reference
// avoids copying larger values such as sizes or strings, but the reference is valid only while the
// object lives.
#define CC_PROPERTY_READONLY_PASS_BY_REF(varType, varName, funName)                                                    \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual const varType& get##funName(void) const;

// Both accessors are declared and left for the class to define, which lets a setter do more than
// assign. Unlike the READONLY forms, the getter is not const, so it cannot be called through a
// const pointer or reference.
#define CC_PROPERTY(varType, varName, funName)                                                                         \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void);                                                                                \
    virtual void set##funName(varType var);

// The setter takes a const reference, so copying happens only where the class's own definition
// assigns. The getter is const here, unlike the getter of CC_PROPERTY.
#define CC_PROPERTY_PASS_BY_REF(varType, varName, funName)                                                             \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual const varType& get##funName(void) const;                                                                   \
    virtual void set##funName(const varType& var);

// The getter is defined inline and is virtual, so a subclass can override it. There is no setter,
// so only the class and its subclasses can write the protected field.
#define CC_SYNTHESIZE_READONLY(varType, varName, funName)                                                              \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const {                                                                         \
        return varName;                                                                                                \
    }

// Same as CC_SYNTHESIZE_READONLY, but it returns a const reference to the field itself. A caller
// therefore sees later changes through it and must not keep it past the object's life.
#define CC_SYNTHESIZE_READONLY_PASS_BY_REF(varType, varName, funName)                                                  \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual const varType& get##funName(void) const {                                                                  \
        return varName;                                                                                                \
    }

// The setter assigns directly, with no check and no notification. A class that must react to a
// change uses CC_PROPERTY and defines the setter itself.
#define CC_SYNTHESIZE(varType, varName, funName)                                                                       \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const {                                                                         \
        return varName;                                                                                                \
    }                                                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    virtual void set##funName(varType var) {                                                                           \
        varName = var;                                                                                                 \
    }

// The const-reference setter copies once, at the assignment; otherwise it behaves as
// CC_SYNTHESIZE.
#define CC_SYNTHESIZE_PASS_BY_REF(varType, varName, funName)                                                           \
protected:                                                                                                             \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual const varType& get##funName(void) const {                                                                  \
        return varName;                                                                                                \
    }                                                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    virtual void set##funName(const varType& var) {                                                                    \
        varName = var;                                                                                                 \
    }

// The field is private here, unlike the other forms, so subclasses go through the accessors. The
// macro neither initialises nor releases it: the constructor must set it to nullptr before the
// first set, and the destructor must release it. The new value is retained before the old one is
// released, so an object kept alive only by the old one survives the swap. Setting the same
// pointer again is skipped, which leaves its count unchanged.
#define CC_SYNTHESIZE_RETAIN(varType, varName, funName)                                                                \
private:                                                                                                               \
    varType varName;                                                                                                   \
                                                                                                                       \
public:                                                                                                                \
    virtual varType get##funName(void) const {                                                                         \
        return varName;                                                                                                \
    }                                                                                                                  \
                                                                                                                       \
public:                                                                                                                \
    virtual void set##funName(varType var) {                                                                           \
        if (varName != var) {                                                                                          \
            CC_SAFE_RETAIN(var);                                                                                       \
            CC_SAFE_RELEASE(varName);                                                                                  \
            varName = var;                                                                                             \
        }                                                                                                              \
    }

// delete on a null pointer does nothing, so no check is needed. Resetting p to nullptr makes a
// second CC_SAFE_DELETE harmless. Use it only for single objects made with new; arrays from new[]
// go to CC_SAFE_DELETE_ARRAY.
#define CC_SAFE_DELETE(p)                                                                                              \
    do {                                                                                                               \
        delete (p);                                                                                                    \
        (p) = nullptr;                                                                                                 \
    } while (0)
// Unlike CC_SAFE_DELETE, this one tests p first, and p is reset only when it was not null. Use it
// only for arrays made with new[].
#define CC_SAFE_DELETE_ARRAY(p)                                                                                        \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            delete[](p);                                                                                               \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// Use it only for memory from malloc, calloc or realloc; mixing it with new or delete is undefined
// behaviour.
#define CC_SAFE_FREE(p)                                                                                                \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            free(p);                                                                                                   \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// Drops one reference but leaves p holding its old address, which may now point at a freed object.
// Use CC_SAFE_RELEASE_NULL when p is read again later.
#define CC_SAFE_RELEASE(p)                                                                                             \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->release();                                                                                            \
        }                                                                                                              \
    } while (0)
// Releases p and then clears it, so later releases or null checks on it find nothing to do. This
// is the form for a field that may be released more than once over the object's life.
#define CC_SAFE_RELEASE_NULL(p)                                                                                        \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->release();                                                                                            \
            (p) = nullptr;                                                                                             \
        }                                                                                                              \
    } while (0)
// Null is skipped, so an optional field can be passed without a check. Each retain must be
// balanced by exactly one release.
#define CC_SAFE_RETAIN(p)                                                                                              \
    do {                                                                                                               \
        if (p) {                                                                                                       \
            (p)->retain();                                                                                             \
        }                                                                                                              \
    } while (0)
// Expands to a bare break, so it only works inside a loop or switch. Init functions use it inside
// do { ... } while (0) to leave at the first failing step. It has no do-while wrapper, so an else
// written right after it would bind to its if.
#define CC_BREAK_IF(cond)                                                                                              \
    if (cond)                                                                                                          \
    break

// Deleting the copy constructor and copy assignment makes any copy a compile error. The move
// operations are not implicitly declared either, because a user-declared copy constructor
// suppresses them.
#define CC_DISALLOW_COPY_AND_ASSIGN(TypeName)                                                                          \
    TypeName(const TypeName&) = delete;                                                                                \
    TypeName& operator=(const TypeName&) = delete;

// Also deletes the default constructor, for types that are never instantiated, such as ones with
// only static members. Other constructors can still be declared.
#define CC_DISALLOW_IMPLICIT_CONSTRUCTORS(TypeName)                                                                    \
    TypeName() = delete;                                                                                               \
    CC_DISALLOW_COPY_AND_ASSIGN(TypeName)

// Reads the two bytes 0x00 and 0xff as one unsigned short. A big-endian host gets 0x00ff, which is
// below 0x100; a little-endian host gets 0xff00, which is not. So the result is true only on
// big-endian hosts.
#define CC_HOST_IS_BIG_ENDIAN (bool)(*(unsigned short*)"\0\xff" < 0x100)
// Reverses the four bytes: 0x11223344 becomes 0x44332211. The argument is substituted four times
// as written, so pass a plain variable or a parenthesised expression with no side effects.
#define CC_SWAP32(i) ((i & 0x000000ff) << 24 | (i & 0x0000ff00) << 8 | (i & 0x00ff0000) >> 8 | (i & 0xff000000) >> 24)
// Swaps the two low bytes: 0x1234 becomes 0x3412. The argument is substituted twice, so the same
// rule on side effects applies.
#define CC_SWAP16(i) ((i & 0x00ff) << 8 | (i & 0xff00) >> 8)
