/*
 * Macros shared by the math types: degree and radian factors, tiny tolerances, fractions of pi and
 * a clamp; MATH_DEG_TO_RAD(180) gives about 3.14159.
 */
#pragma once
// Constants and small helpers of the math types.

#include <cmath>

#include "platform/PlatformMacros.h"

#define NS_CC_MATH_BEGIN NS_CC_BEGIN
#define NS_CC_MATH_END NS_CC_END
#define USING_NS_CC_MATH USING_NS_CC

#define MATH_DEG_TO_RAD(x) ((x)*0.0174532925f)
#define MATH_RAD_TO_DEG(x) ((x)*57.29577951f)
#define MATH_FLOAT_SMALL 1.0e-37f
#define MATH_TOLERANCE 2e-37f
#define MATH_PIOVER2 1.57079632679489661923f
#define MATH_PIOVER4 0.785398163397448309616f
#define MATH_PIX2 6.28318530717958647693f
#define MATH_EPSILON 0.000001f
// MATH_CLAMP(5, 0, 3) gives 3; a macro argument may be evaluated more than once.
#define MATH_CLAMP(x, lo, hi) ((x < lo) ? lo : ((x > hi) ? hi : x))
#ifndef M_1_PI
#define M_1_PI 0.31830988618379067154
#endif
