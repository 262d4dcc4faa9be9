#pragma once
// Logging, assertion, angle and callback macros of the engine.

#include <cassert>
#include <climits>
#include <cstdlib>
#include <functional>

#include "base/ccConfig.h"
#include "platform/PlatformMacros.h"

namespace cocos2d {
/** printf-style log line to standard error, newline added; never throws. */
void log(const char* format, ...) CC_FORMAT_PRINTF(1, 2);
} // namespace cocos2d

// CCLOG and friends are diagnostics for debug builds, as in the original engine; lines that must
// always reach the log (damaged files, failed saves) call cocos2d::log directly.
#ifndef COCOS2D_DEBUG
#ifdef NDEBUG
#define COCOS2D_DEBUG 0
#else
#define COCOS2D_DEBUG 1
#endif
#endif

#define CCLOG(format, ...)                                                                                             \
    do {                                                                                                               \
        if (COCOS2D_DEBUG)                                                                                             \
            cocos2d::log(format, ##__VA_ARGS__);                                                                       \
    } while (0)
#define CCLOGERROR(format, ...) CCLOG(format, ##__VA_ARGS__)
#define CCLOGWARN(format, ...) CCLOG(format, ##__VA_ARGS__)
#define CCLOGINFO(format, ...)                                                                                         \
    do {                                                                                                               \
    } while (0)

// Assertions log the message; in debug builds they also stop the program.
#ifndef NDEBUG
#define CCASSERT(cond, msg)                                                                                            \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            cocos2d::log("Assert failed: %s", msg);                                                                    \
            assert(cond);                                                                                              \
        }                                                                                                              \
    } while (0)
#else
#define CCASSERT(cond, msg)                                                                                            \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            cocos2d::log("Assert failed: %s", msg);                                                                    \
        }                                                                                                              \
    } while (0)
#endif
#define CC_ASSERT(cond) assert(cond)
#define GP_ASSERT(cond) CCASSERT(cond, "")

/** Converts degrees to radians and back (float). */
#define CC_DEGREES_TO_RADIANS(__ANGLE__) ((__ANGLE__)*0.01745329252f)
#define CC_RADIANS_TO_DEGREES(__ANGLE__) ((__ANGLE__)*57.29577951f)

#define CC_REPEAT_FOREVER (UINT_MAX - 1)
#define kRepeatForever CC_REPEAT_FOREVER

#define CC_SWAP(x, y, type)                                                                                            \
    {                                                                                                                  \
        type temp = (x);                                                                                               \
        x = y;                                                                                                         \
        y = temp;                                                                                                      \
    }

namespace cocos2d {
/** A value of rand() (0 to RAND_MAX) as a float in [0, 1): never 1, so it can scale an index into a table. */
inline float unitFromRand(int value) {
    const float unit = static_cast<float>(static_cast<double>(value) / (static_cast<double>(RAND_MAX) + 1.0));
    // The largest draws round up to 1 as a float; the float just below 1 stands for them.
    return unit < 1.0f ? unit : 0.99999994f;
}
inline float random0To1() {
    return unitFromRand(std::rand());
}
} // namespace cocos2d

/** A float in [-1, 1) and in [0, 1) from the C library's rand(). */
#define CCRANDOM_MINUS1_1() (2.0f * cocos2d::random0To1() - 1.0f)
#define CCRANDOM_0_1() (cocos2d::random0To1())

// The engine has one content scale of 1: points and pixels are the same.
#define CC_CONTENT_SCALE_FACTOR() 1.0f
#define CC_RECT_PIXELS_TO_POINTS(__rect_in_pixels__) (__rect_in_pixels__)
#define CC_RECT_POINTS_TO_PIXELS(__rect_in_points_points__) (__rect_in_points_points__)
#define CC_POINT_PIXELS_TO_POINTS(__pixels__) (__pixels__)
#define CC_POINT_POINTS_TO_PIXELS(__points__) (__points__)
#define CC_SIZE_PIXELS_TO_POINTS(__size_in_pixels__) (__size_in_pixels__)
#define CC_SIZE_POINTS_TO_PIXELS(__size_in_points__) (__size_in_points__)

/** Member-function callbacks bound to a target, with 0 to 4 placeholders. */
#define CC_CALLBACK_0(__selector__, __target__, ...) std::bind(&__selector__, __target__, ##__VA_ARGS__)
#define CC_CALLBACK_1(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, ##__VA_ARGS__)
#define CC_CALLBACK_2(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, ##__VA_ARGS__)
#define CC_CALLBACK_3(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, std::placeholders::_3,          \
              ##__VA_ARGS__)
#define CC_CALLBACK_4(__selector__, __target__, ...)                                                                   \
    std::bind(&__selector__, __target__, std::placeholders::_1, std::placeholders::_2, std::placeholders::_3,          \
              std::placeholders::_4, ##__VA_ARGS__)

#define CC_INCREMENT_GL_DRAWS(__n__)                                                                                   \
    do {                                                                                                               \
    } while (0)
#define CC_INCREMENT_GL_DRAWN_BATCHES_AND_VERTICES(__drawcalls__, __vertices__)                                        \
    do {                                                                                                               \
    } while (0)
#define CHECK_GL_ERROR_DEBUG()                                                                                         \
    do {                                                                                                               \
    } while (0)
