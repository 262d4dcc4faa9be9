/*
 * Creates an autoreleased effect from the dark grey shader; if the shader fails, the effect is
 * still returned with a null state.
 */
#include "EffectDrakGreyScale.h"

EffectDrakGreyScale* EffectDrakGreyScale::create() {
    auto* effect = new (std::nothrow) EffectDrakGreyScale();
    if (effect == nullptr) {
        return nullptr;
    }
    effect->initWithFragmentFile("Shaders/example_darkgreyScale.fsh");
    effect->autorelease();
    return effect;
}
