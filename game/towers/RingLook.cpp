/*
 * Helpers shared by the build and upgrade rings: a price tag built as a child of a button, a
 * shader swap between the grey and plain looks, and a check for an open tutorial on the battle
 * layer.
 */
#include "RingLook.h"

#include "EffectDefault.h"
#include "EffectDrakGreyScale.h"
#include "GameLayer.h"
#include "GameManager.h"

USING_NS_CC;

namespace ringlook {

void addPriceTag(Node* button, float y, const DigitFont& font, int price, float labelScale, float labelRaise) {
    Sprite* tag = Sprite::create("images/chooselayer/choose_level_buttom.png");
    // Without the tag picture nothing is added. A missing coin only drops the coin, but a missing
    // font texture or label leaves the tag without a price.
    if (!tag) {
        return;
    }
    tag->setPosition(Vec2(button->getContentSize().width * 0.5f + 4, y));
    tag->setScale(0.8f);
    button->addChild(tag);
    const Size size = tag->getContentSize();
    if (Sprite* gold = Sprite::createWithSpriteFrameName("game_gold.png")) {
        gold->setPosition(Vec2(size.width * 0.05f, size.height * 0.5f));
        tag->addChild(gold);
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(font.texture);
    if (!texture) {
        return;
    }
    // The glyph width is the texture width split evenly over the font's glyph count: a 132-point
    // texture with 12 glyphs gives 11-point glyphs. The height is the whole texture's.
    const int itemWidth = static_cast<int>(texture->getContentSize().width) / font.glyphs;
    const int itemHeight = static_cast<int>(texture->getContentSize().height);
    LabelAtlas* label = LabelAtlas::create(std::to_string(price), font.texture, itemWidth, itemHeight, font.firstChar);
    if (!label) {
        return;
    }
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(Vec2(size.width * 0.55f, size.height * 0.5f + labelRaise));
    label->setScale(labelScale);
    tag->addChild(label);
}

void setGrey(Node* button, bool grey) {
    Effect* effect = grey ? static_cast<Effect*>(EffectDrakGreyScale::create())
                          : static_cast<Effect*>(EffectDefault::create());
    if (!effect || !effect->getGLProgramState()) {
        return;
    }
    button->setGLProgramState(effect->getGLProgramState());
    effect->setTarget(button);
}

bool isTutorialOpen() {
    GameLayer* layer = GameManager::getInstance()->getGameLayer();
    return layer && layer->hasGuideLayer();
}

} // namespace ringlook
