#include "LoadingLayer.h"

bool LoadingLayer::init() {
    return cocos2d::Layer::init();
}
