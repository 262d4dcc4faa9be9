#include "HeroDetailLayer.h"

#include "TwoPhaseCreate.h"

HeroDetailLayer* HeroDetailLayer::create() {
    return createAutoreleased<HeroDetailLayer>();
}

bool HeroDetailLayer::init() {
    return BaseLayer::init();
}
