#include "ChooseLayerLevelSprite.h"

#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"

#include "kelno/core/Log.h"

USING_NS_CC;

namespace {

// The size every chapter picture is drawn for: the inset places lie inside it.
const Size PICTURE_SIZE(1136, 640);

} // namespace

ChooseLayerLevelSprite* ChooseLayerLevelSprite::create(const std::string& imageName) {
    return createAutoreleasedWith<ChooseLayerLevelSprite>(
        [&](ChooseLayerLevelSprite& sprite) { return sprite.initWithImage(imageName); });
}

bool ChooseLayerLevelSprite::initWithImage(const std::string& imageName) {
    if (!initWithFile(imageName)) {
        kelno::logTag("Screens", "chapter picture %s is missing; an empty one stands in", imageName.c_str());
        if (!init()) {
            return false;
        }
        setContentSize(PICTURE_SIZE);
    }
    // The picture's digit: the character five places before the end of "…/pic_N.png".
    if (imageName.size() >= 5) {
        const std::string armature = std::string("pic") + imageName[imageName.size() - 5] + "_animation";
        const Size size = getContentSize();
        screens::addArmature(this, armature, "Animation1", Vec2(size.width / 2, size.height / 2));
    }
    return true;
}
