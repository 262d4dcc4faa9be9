#include "TowerDetailLayer.h"

#include "TwoPhaseCreate.h"

TowerDetailLayer* TowerDetailLayer::create() {
    return createAutoreleased<TowerDetailLayer>();
}

bool TowerDetailLayer::init() {
    return BaseLayer::init();
}
