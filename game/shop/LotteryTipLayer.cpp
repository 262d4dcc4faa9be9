/*
 * Shows a reward pop-up on a dialog base: init loads the sprite sheets, adds an OK button, builds
 * a picture for the type, puts a turning glow behind it, then adds a text line or an amount row
 * and runs the opening scale. The type and extra stay on the layer, and later decide what OK and
 * closing do. A puzzle piece is handed to the parent lottery layer and the pop-up is removed at
 * once. A joined hero other than FIRST_HERO wraps the caller's after-close callback so that an
 * unlock dialog opens first.
 */
#include "LotteryTipLayer.h"

#include "LotteryLayer.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "BaseFort.h"
#include "TwoPhaseCreate.h"
#include "UnlockHeroTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

USING_NS_CC;

namespace {

constexpr float GLOW_SCALE = 2.0f;
constexpr float GLOW_TURN_SECONDS = 6.0f;
constexpr int UNLOCK_DIALOG_Z = 10;
// Hero id whose join pop-up closes straight to the caller's callback, with no unlock dialog.
constexpr int FIRST_HERO = 11;
constexpr float TEXT_SIZE = 26;
const Vec2 PICTURE_POSITION(-4, 74);
const Vec2 OK_POSITION(0, -219);
const Vec2 ROW_POSITION(0, -83);

const char* const SHEETS[] = {"css/Shop_1/main_shop.plist", "images/normal.plist", "images/buypower/buypower.plist",
                              "images/lotteryLayer/lotteryLayer.plist"};

std::string heroPicture(int heroId) {
    // Hero ids start at 11, so hero 11 shows guide_hero1.png.
    return shopkit::format("images/hero/guide_hero%d.png", heroId - 10);
}

std::string towerName(int id) {
    return Zy_Utils::getInstance()->getText(shopkit::format("tower_name_%d", id).c_str());
}

} // namespace

LotteryTipLayer* LotteryTipLayer::create(int type, int value, int extra) {
    return createAutoreleasedWith<LotteryTipLayer>(
        [&](LotteryTipLayer& layer) { return layer.init(type, value, extra); });
}

LotteryTipLayer::LotteryTipLayer() : m_type(0), m_extra(0) {}

bool LotteryTipLayer::init(int type, int value, int extra) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // Cleared here so that a joined hero's callback is set only through setCallFuncAfterClose.
    m_heroCallback = nullptr;
    m_type = type;
    m_extra = extra;
    for (const char* sheet : SHEETS) {
        shopkit::loadSheet(sheet);
    }

    // With no button, every later lookup of OK_TAG returns null, and the pop-up only closes by
    // itself.
    if (ZyButton* ok = shopkit::frameButton("lottery_exchange.png")) {
        ok->setPosition(OK_POSITION);
        ok->setTag(OK_TAG);
        ok->setEffectType(ZySpriteButton::EFFECT_GREY);
        ok->setCallback(this, zybutton_selector(LotteryTipLayer::onButton));
        Sprite* label = frameSprite("lottery_queding.png");
        const Size size = ok->getContentSize();
        label->setPosition(Vec2(size.width / 2, size.height / 2 + 5));
        ok->addChild(label);
        m_contentNode->addChild(ok);
    }

    Node* picture = createPicture(type, extra);
    picture->setPosition(PICTURE_POSITION);
    m_contentNode->addChild(picture, 2);

    Sprite* glow = frameSprite("login_spark_bg.png");
    glow->setPosition(picture->getPosition());
    glow->setScale(GLOW_SCALE);
    glow->runAction(RepeatForever::create(RotateBy::create(GLOW_TURN_SECONDS, 360)));
    // Z 1 keeps the glow under the picture at z 2, and GLOW_TAG lets the delayed reveal find it.
    m_contentNode->addChild(glow, 1, GLOW_TAG);

    switch (type) {
    case HERO_OBTAINED:
        addTextLine(std::string(Zy_Utils::getInstance()->getText("login_tip1")) + towerName(extra), ROW_POSITION.y,
                    true);
        break;
    case HERO_JOINED: {
        if (Node* ok = m_contentNode->getChildByTag(OK_TAG)) {
            ok->setVisible(false);
        }
        picture->setScale(1.4f);
        addTextLine(std::string(Zy_Utils::getInstance()->getText("hero_find_tip")) + towerName(extra), -170, false);
        runScaleBigAction();
        // The player first sees who joined; OK and the glow come after a moment.
        Node* content = m_contentNode;
        // The action runs on this layer, so it is dropped if the layer goes first; it captures
        // only the content node.
        runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([content]() {
                                       for (int tag : {OK_TAG, GLOW_TAG}) {
                                           if (Node* node = content->getChildByTag(tag)) {
                                               node->setVisible(true);
                                           }
                                       }
                                   }),
                                   nullptr));
        // Returns here because runScaleBigAction has already run above, and running it again would
        // restart the opening scale.
        return true;
    }
    case TOWER_PREVIEW_CLOSING:
        glow->setVisible(false);
        if (Node* ok = m_contentNode->getChildByTag(OK_TAG)) {
            ok->setVisible(false);
        }
        // Extra below 100 is a plain tower that closes after 0.5 s; for example, 105 is tower 5
        // shown transformed, which closes after 2 s.
        closeItselfAfter(extra < 100 ? 0.5f : 2.0f);
        break;
    case TOWER_PREVIEW:
        break;
    default:
        // Covers gems, king, power, puzzle piece, pig coins, keys and any unknown type; the row's
        // item image is picked by the type number.
        addAmountRow(type, value);
        break;
    }
    runScaleBigAction();
    return true;
}

Node* LotteryTipLayer::createPicture(int type, int extra) {
    switch (type) {
    case GEMS: {
        Sprite* gems = frameSprite("shop_lots_diamond.png");
        gems->setScale(1.4956522f);
        return gems;
    }
    case KING:
        return frameSprite("shop_quinmarwan.png");
    case POWER:
        return frameSprite("buypower_tg.png");
    case PUZZLE_PIECE: {
        Sprite* piece = frameSprite(shopkit::format("pintu_%d.png", extra));
        piece->setScale(2.0f);
        return piece;
    }
    case HERO_OBTAINED:
    case HERO_JOINED:
        return imageSprite(heroPicture(extra));
    case PIG_COINS:
        return frameSprite("shop_lots_pig_coin.png");
    case KEYS:
        return frameSprite("lottery_tip_key.png");
    case TOWER_PREVIEW_CLOSING:
    case TOWER_PREVIEW:
        // The last two digits give the tower, so 105 and 5 both build tower 5; only the closing
        // type with extra above 100 is transformed, which leaves 100 untransformed.
        if (BaseFort* tower = BaseFort::create(extra % 100, 1)) {
            tower->setScale(1.5f);
            if (type == TOWER_PREVIEW_CLOSING && extra > 100) {
                tower->transform();
            }
            return tower;
        }
        // An empty node keeps init's positioning and addChild valid when the tower cannot be
        // built.
        return Node::create();
    default:
        // No picture for the types that are not rewards.
        return Node::create();
    }
}

void LotteryTipLayer::addAmountRow(int type, int value) {
    Sprite* row = frameSprite("lottery_getpre.png");
    row->setPosition(ROW_POSITION);
    m_contentNode->addChild(row);
    if (Label* amount = screens::systemLabel(shopkit::format("%d", value), TEXT_SIZE)) {
        amount->setTextColor(Color4B::WHITE);
        amount->setPosition(Vec2(21, -85));
        m_contentNode->addChild(amount);
    }
    // The type picks the image, so type 1 uses lottery_getitem1.png.
    Sprite* item = frameSprite(shopkit::format("lottery_getitem%d.png", type));
    item->setAnchorPoint(Vec2(0, 0.5f));
    item->setPosition(Vec2(60, -85));
    m_contentNode->addChild(item);
}

void LotteryTipLayer::addTextLine(const std::string& text, float y, bool withBackground) {
    if (withBackground) {
        Sprite* background = frameSprite("lottery_getpre_bg.png");
        background->setPosition(Vec2(0, y));
        m_contentNode->addChild(background);
    }
    if (Label* line = screens::systemLabel(text, TEXT_SIZE)) {
        line->setTextColor(Color4B::WHITE);
        line->setPosition(Vec2(0, y));
        m_contentNode->addChild(line);
    }
}

void LotteryTipLayer::closeItselfAfter(float seconds) {
    // Clearing m_open first makes onButton ignore OK while the closing animation runs.
    runAction(Sequence::create(DelayTime::create(seconds), CallFunc::create([this]() {
                                   m_open = false;
                                   runScaleSmallAction(true);
                               }),
                               nullptr));
}

void LotteryTipLayer::onEnter() {
    Node::onEnter();
    // onTouchBegan claims every touch, so nothing under the pop-up receives it while the listener
    // is registered.
    addTouchListener(this, 0, true);
}

void LotteryTipLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

bool LotteryTipLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void LotteryTipLayer::onButton(ZyButton* sender) {
    if (sender == nullptr || !m_open) {
        return;
    }
    screens::playButtonSound();
    // The button sound plays for any button, even one whose tag is not OK.
    if (sender->getTag() != OK_TAG) {
        return;
    }
    if (m_type != PUZZLE_PIECE) {
        runScaleSmallAction(true);
        return;
    }
    // The piece flies onto the wheel's board; the pop-up goes at once, without an animation.
    m_open = false;
    // The piece flies only when the parent is a LotteryLayer; any other parent just gets the
    // pop-up removed.
    if (auto* lottery = dynamic_cast<LotteryLayer*>(getParent())) {
        lottery->flyPuzzlePiece();
    }
    if (m_callFuncAfterClose) {
        // With no closing animation to run it, the after-close callback is called here, from a
        // copy, before removal.
        std::function<void()> callback = m_callFuncAfterClose;
        callback();
    }
    removeFromParent();
}

void LotteryTipLayer::setCallFuncAfterClose(std::function<void()> callback) {
    // Only a joined hero other than FIRST_HERO defers the callback; every other case stores it in
    // the base as given.
    if (m_type != HERO_JOINED || m_extra == FIRST_HERO) {
        BaseDialogLayer::setCallFuncAfterClose(std::move(callback));
        return;
    }
    // The caller's callback waits until the unlock dialog that follows has closed.
    m_heroCallback = std::move(callback);
    // The lambda captures this, and the base runs it after the closing animation ends.
    BaseDialogLayer::setCallFuncAfterClose([this]() { openUnlockDialog(); });
}

void LotteryTipLayer::openUnlockDialog() {
    UnlockHeroTowerLayer* unlock = UnlockHeroTowerLayer::create(m_extra);
    // The unlock dialog goes onto this layer's parent at z 10, and the caller's callback now waits
    // for that dialog to close.
    if (unlock != nullptr && getParent() != nullptr) {
        getParent()->addChild(unlock, UNLOCK_DIALOG_Z);
        unlock->setCallFuncAfterClose(m_heroCallback);
    } else if (m_heroCallback) {
        std::function<void()> callback = m_heroCallback;
        callback();
    }
}
