/*
 * Creates an autoreleased effect from the default shader; if the shader fails, the effect's state
 * is null.
 */
#include "EffectDefault.h"

EffectDefault* EffectDefault::create() {
    auto* effect = new (std::nothrow) EffectDefault();
    if (effect == nullptr) {
        return nullptr;
    }
    effect->initWithFragmentFile("Shaders/example_default.fsh");
    effect->autorelease();
    return effect;
}
