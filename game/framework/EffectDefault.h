// The effect with the shader "Shaders/example_default.fsh".
#pragma once

#include "Effect.h"

class EffectDefault : public Effect {
public:
    static EffectDefault* create();
};
