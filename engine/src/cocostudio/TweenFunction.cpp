/*
 * Maps linear progress t to eased progress for each TweenType. Each ease-in curve is written once:
 * ease-out mirrors it as 1 - in(1 - t), and ease-in-out runs it at double speed on each half. Both
 * ends are clamped first, so every type returns exactly 0 for t <= 0 and 1 for t >= 1. Unknown
 * types, and custom easing with fewer than four parameters, fall back to linear.
 */
#include "cocostudio/TweenFunction.h"

#include <cmath>

namespace cocostudio {

namespace {

const float kPi = static_cast<float>(M_PI);

// Four parabolic arcs that meet at 1/2.75, 2/2.75 and 2.5/2.75. Because 7.5625 is 2.75 squared,
// the first arc reaches 1 exactly at t = 1/2.75, and the later arcs dip only to 0.75, 0.9375 and
// 0.984375.
float bounceOut(float t) {
    if (t < 1 / 2.75f)
        return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float inOut(float t, float (*easeIn)(float)) {
    // Example with powerIn2: t = 0.25 gives 0.5^2 / 2 = 0.125, and t = 0.75 gives 1 - 0.125 =
    // 0.875.
    return t < 0.5f ? easeIn(t * 2) / 2 : 1 - easeIn((1 - t) * 2) / 2;
}

float powerIn2(float t) {
    return t * t;
}
float powerIn3(float t) {
    return t * t * t;
}
float powerIn4(float t) {
    return t * t * t * t;
}
float powerIn5(float t) {
    return t * t * t * t * t;
}
float sineIn(float t) {
    return 1 - std::cos(t * kPi / 2);
}
float expoIn(float t) {
    // Returns 0 for t <= 0, where the formula would give 2^-10 instead.
    return t <= 0 ? 0 : std::pow(2.0f, 10 * (t - 1));
}
float circIn(float t) {
    // The argument is clamped at 0, so a t above 1 does not take the square root of a negative
    // number.
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float backIn(float t) {
    const float s = 1.70158f;
    // The curve dips below 0 before rising, to about -0.1 near t = 0.42.
    return t * t * ((s + 1) * t - s);
}
float elasticIn(float t) {
    if (t <= 0 || t >= 1)
        return t;
    const float period = 0.3f;
    return -std::pow(2.0f, 10 * (t - 1)) * std::sin(((t - 1) - period / 4) * (2 * kPi) / period);
}
float bounceIn(float t) {
    return 1 - bounceOut(1 - t);
}

float outOf(float (*easeIn)(float), float t) {
    return 1 - easeIn(1 - t);
}

float bezier(float t, const float* p) {
    // Cubic Bezier in the progress only: control values p[1] and p[3] at times p[0], p[2].
    const float u = 1 - t;
    return 3 * u * u * t * p[1] + 3 * u * t * t * p[3] + t * t * t;
}

} // namespace

float TweenFunction::tweenTo(float t, TweenType type, const float* easingParam, int paramCount) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    switch (type) {
    case CUSTOM_EASING:
        // Four parameters are required because bezier reads index 3.
        return easingParam && paramCount >= 4 ? bezier(t, easingParam) : t;
    case Sine_EaseIn:
        return sineIn(t);
    case Sine_EaseOut:
        return outOf(sineIn, t);
    case Sine_EaseInOut:
        return inOut(t, sineIn);
    case Quad_EaseIn:
        return powerIn2(t);
    case Quad_EaseOut:
        return outOf(powerIn2, t);
    case Quad_EaseInOut:
        return inOut(t, powerIn2);
    case Cubic_EaseIn:
        return powerIn3(t);
    case Cubic_EaseOut:
        return outOf(powerIn3, t);
    case Cubic_EaseInOut:
        return inOut(t, powerIn3);
    case Quart_EaseIn:
        return powerIn4(t);
    case Quart_EaseOut:
        return outOf(powerIn4, t);
    case Quart_EaseInOut:
        return inOut(t, powerIn4);
    case Quint_EaseIn:
        return powerIn5(t);
    case Quint_EaseOut:
        return outOf(powerIn5, t);
    case Quint_EaseInOut:
        return inOut(t, powerIn5);
    case Expo_EaseIn:
        return expoIn(t);
    case Expo_EaseOut:
        return outOf(expoIn, t);
    case Expo_EaseInOut:
        return inOut(t, expoIn);
    case Circ_EaseIn:
        return circIn(t);
    case Circ_EaseOut:
        return outOf(circIn, t);
    case Circ_EaseInOut:
        return inOut(t, circIn);
    case Elastic_EaseIn:
        return elasticIn(t);
    case Elastic_EaseOut:
        return outOf(elasticIn, t);
    case Elastic_EaseInOut:
        return inOut(t, elasticIn);
    case Back_EaseIn:
        return backIn(t);
    case Back_EaseOut:
        return outOf(backIn, t);
    case Back_EaseInOut:
        return inOut(t, backIn);
    case Bounce_EaseIn:
        return bounceIn(t);
    case Bounce_EaseOut:
        // Bounce is defined by its ease-out form, so this case calls it directly, and bounceIn is
        // its mirror.
        return bounceOut(t);
    case Bounce_EaseInOut:
        return inOut(t, bounceIn);
    default:
        return t;
    }
}

} // namespace cocostudio
