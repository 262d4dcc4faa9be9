// The effect with the dark grey shader "Shaders/example_darkgreyScale.fsh".
#pragma once

#include "Effect.h"

class EffectDrakGreyScale : public Effect {
public:
    static EffectDrakGreyScale* create();
};
