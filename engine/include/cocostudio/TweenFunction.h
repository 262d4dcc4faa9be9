#pragma once
// Easing curves of armature tweens (the "twE" values of the format), the usual Penner set.

namespace cocostudio {

enum TweenType {
    CUSTOM_EASING = -1,
    Linear,
    Sine_EaseIn,
    Sine_EaseOut,
    Sine_EaseInOut,
    Quad_EaseIn,
    Quad_EaseOut,
    Quad_EaseInOut,
    Cubic_EaseIn,
    Cubic_EaseOut,
    Cubic_EaseInOut,
    Quart_EaseIn,
    Quart_EaseOut,
    Quart_EaseInOut,
    Quint_EaseIn,
    Quint_EaseOut,
    Quint_EaseInOut,
    Expo_EaseIn,
    Expo_EaseOut,
    Expo_EaseInOut,
    Circ_EaseIn,
    Circ_EaseOut,
    Circ_EaseInOut,
    Elastic_EaseIn,
    Elastic_EaseOut,
    Elastic_EaseInOut,
    Back_EaseIn,
    Back_EaseOut,
    Back_EaseInOut,
    Bounce_EaseIn,
    Bounce_EaseOut,
    Bounce_EaseInOut,
    TWEEN_EASING_MAX = 10000
};

class TweenFunction {
public:
    /**
     * The eased progress for t in 0..1. Unknown types are linear; CUSTOM_EASING with four
     * parameters is a cubic Bezier through (0,0), (p0,p1), (p2,p3), (1,1) evaluated at t.
     */
    static float tweenTo(float t, TweenType type, const float* easingParam = nullptr, int paramCount = 0);
};

} // namespace cocostudio
