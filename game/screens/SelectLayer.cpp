#include "SelectLayer.h"

bool SelectLayer::init() {
    return BaseLayer::init();
}
