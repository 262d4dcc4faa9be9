/*
 * Shows a dialog that offers a reward for watching a rewarded video: a king (kinds -10, -5 and -3)
 * or a hero unlock for any other kind. init builds the layout for the kind and the action button,
 * greying the button and polling checkVideoReady until the kind's video placement is ready.
 * onButton passes clicks through m_clickGate and clears m_open so the dialog takes no other click
 * while a video plays. The video result callbacks then either grant the reward and close the
 * dialog with runScaleSmallAction, or show a toast and set m_open again.
 */
#include "UnlockHeroTowerLayer.h"

#include "BattleCalls.h"
#include "ScreenHelpers.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/stats/DataTJ.h"

USING_NS_CC;

// Ad placement names passed to isVideoReady and openAD; videoPosition picks the king placement for
// any negative kind and the hero placement otherwise.
const char* const UnlockHeroTowerLayer::HERO_VIDEO_POSITION = "unlock_hero_gift";
const char* const UnlockHeroTowerLayer::KING_VIDEO_POSITION = "store_king_mfzs";
// Key of the daily king-video counter: when it reads zero, onButton shows a toast instead of a
// video, and each successful king video uses one.
const char* const UnlockHeroTowerLayer::KING_COUNTER_KEY = "k362";

namespace {

// Interval in seconds at which checkVideoReady polls while the placement's video is not ready.
constexpr float POLL_SECONDS = 0.2f;
// Shared by the background and the offer pictures so that they scale together.
constexpr float BACKGROUND_SCALE = 1.428f;
constexpr int ACTION_Z = 10;
const Vec2 HAND_OFFSET(80, 0);
const Vec2 PICTURE_POSITION(477, 232);

} // namespace

UnlockHeroTowerLayer* UnlockHeroTowerLayer::create(int kind) {
    return createAutoreleased<UnlockHeroTowerLayer>(kind);
}

UnlockHeroTowerLayer::UnlockHeroTowerLayer() : m_kind(0), m_actionButton(nullptr) {}

bool UnlockHeroTowerLayer::isKingGift() const {
    return m_kind == -10 || m_kind == -5 || m_kind == -3;
}

const char* UnlockHeroTowerLayer::videoPosition() const {
    return m_kind < 0 ? KING_VIDEO_POSITION : HERO_VIDEO_POSITION;
}

// m_kind is set before isKingGift, which reads it. For a hero the player already has, init returns
// false, so no dialog opens. Only the three king kinds skip that check.
bool UnlockHeroTowerLayer::init(int kind) {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_kind = kind;
    if (!isKingGift() && Zy_Utils::getInstance()->isHeroUnlocked(kind) != 0) {
        return false;
    }
    shopkit::loadSheet("images/unlockherotower/unlockherotower.plist");
    shopkit::loadSheet("images/commonUI/commonUI.plist");

    // Every element is a child of the cover, and its size sets where the action button and the
    // close button sit.
    Sprite* cover = imageSprite("images/setting/setting_bg_cover.png");
    cover->setPosition(Vec2(-12, -3));
    m_contentNode->addChild(cover);
    const Size coverSize = cover->getContentSize();
    Sprite* background = frameSprite("unlockhero_bg.png");
    background->setScale(BACKGROUND_SCALE);
    addToCover(cover, background, Vec2(coverSize.width / 2, 239));
    Sprite* leftIcon = frameSprite("unlockhero_lefticon.png");
    addToCover(cover, leftIcon, Vec2(169, 325), 1);
    // The name picture comes from the kind's number, so kind 12 uses unlock_hero_string12.png. All
    // king kinds share one picture.
    Sprite* offerName = frameSprite(isKingGift() ? std::string("unlockhero_king.png")
                                                          : shopkit::format("unlock_hero_string%d.png", kind));
    offerName->setPosition(Vec2(leftIcon->getContentSize().width / 2, leftIcon->getContentSize().height / 2));
    leftIcon->addChild(offerName);

    if (isKingGift()) {
        buildKingGift(cover);
    } else {
        buildHeroOffer(cover);
    }
    // The build step may leave this null, because fileButton can fail. In that case the dialog has
    // no action button and no polling.
    if (m_actionButton != nullptr) {
        m_actionButton->setPosition(Vec2(coverSize.width / 2 + 14, 83));
        m_actionButton->setEffectType(ZySpriteButton::EFFECT_GREY);
        m_actionButton->setCallback(this, zybutton_selector(UnlockHeroTowerLayer::onButton));
        cover->addChild(m_actionButton, ACTION_Z);
        if (isKingGift()) {
            shopkit::pulseForever(m_actionButton, 0.82f, 0.7f);
        } else {
            shopkit::pulseForever(m_actionButton, 1.08f, 0.92f);
        }
        Node* hand = shopkit::addPointingHand(m_actionButton, HAND_OFFSET);
        // While the video is not ready, the button is greyed and the hand is hidden.
        // checkVideoReady undoes both and stops its own schedule once the video is ready.
        if (!shopkit::isVideoReady(videoPosition())) {
            shopkit::setButtonGrey(m_actionButton, true);
            if (hand != nullptr) {
                hand->setVisible(false);
            }
            schedule(CC_SCHEDULE_SELECTOR(UnlockHeroTowerLayer::checkVideoReady), POLL_SECONDS);
        }
    }
    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(coverSize.width - 20, coverSize.height - 28));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(this, zybutton_selector(UnlockHeroTowerLayer::onButton));
        cover->addChild(close);
    }
    runScaleBigAction();
    return true;
}

void UnlockHeroTowerLayer::addToCover(Node* cover, Sprite* sprite, const Vec2& position, int z) {
    sprite->setPosition(position);
    cover->addChild(sprite, z);
}

void UnlockHeroTowerLayer::buildKingGift(Node* cover) {
    Sprite* picture = imageSprite("images/hero/unlockhero_qn.png");
    picture->setScale(BACKGROUND_SCALE);
    addToCover(cover, picture, Vec2(483, 252));
    Sprite* count = frameSprite("unlockhero_addqn_count.png");
    count->setAnchorPoint(Vec2(0, 0.5f));
    addToCover(cover, count, Vec2(83, 189));
    Sprite* more = frameSprite("unlockhero_addqn_count1.png");
    // The count sprite is anchored at its left edge, so x plus its width is its right edge. The
    // second label sits 60 points past that edge and 10 points lower.
    addToCover(cover, more, Vec2(count->getPositionX() + count->getContentSize().width + 60, count->getPositionY() - 10));
    m_actionButton = shopkit::fileButton("images/an_mianfeilingqu2.png");
    if (m_actionButton != nullptr) {
        // Tagging the button with the negative kind sends its clicks to onButton's king branch.
        m_actionButton->setTag(m_kind);
    }
}

// For kinds above 99, the frames for that same id are shown. Otherwise the unlock label for the
// kind is shown, next to the name for kind + 100 and the guide picture for kind - 10. For example,
// kind 12 shows unlockhero_aftername_112.png and guide_hero2.png, flipped.
void UnlockHeroTowerLayer::buildHeroOffer(Node* cover) {
    Sprite* available = frameSprite("unlockhero_avaliable.png");
    Sprite* picture = nullptr;
    if (m_kind > 99) {
        Sprite* name = frameSprite(shopkit::format("unlockhero_aftername_%d.png", m_kind));
        addToCover(cover, name, Vec2(212, 257));
        Sprite* special = frameSprite("unlockhero_specialattack.png");
        addToCover(cover, special, name->getPosition() - Vec2(0, 50));
        Sprite* ability = frameSprite(shopkit::format("unlockhero_afterability_%d.png", m_kind));
        addToCover(cover, ability, special->getPosition() - Vec2(0, 48));
        picture = frameSprite(shopkit::format("unlockhero_afterpeople_%d.png", m_kind));
        addToCover(cover, available, Vec2(164, 117));
    } else {
        addToCover(cover, frameSprite(shopkit::format("unlockhero_unlocklabel_%d.png", m_kind)),
                   Vec2(226, 262));
        Sprite* change = frameSprite("unlockhero_change_label.png");
        addToCover(cover, change, Vec2(138, 203));
        addToCover(cover, frameSprite(shopkit::format("unlockhero_aftername_%d.png", m_kind + 100)),
                   change->getPosition() + Vec2(150, 0));
        picture = imageSprite(shopkit::format("images/hero/guide_hero%d.png", m_kind - 10));
        picture->setFlippedX(m_kind == 12);
        addToCover(cover, available, Vec2(230, 157));
    }
    picture->setScale(BACKGROUND_SCALE);
    addToCover(cover, picture, PICTURE_POSITION);
    m_actionButton = shopkit::fileButton("images/an_mianfeilingqu2.png");
    if (m_actionButton != nullptr) {
        m_actionButton->setTag(HERO_TAG);
    }
}

void UnlockHeroTowerLayer::onEnter() {
    Node::onEnter();
    addTouchListener(this, 0, true);
}

void UnlockHeroTowerLayer::onExit() {
    Node::onExit();
    removeTouchListener(this);
}

// Returning true claims every touch that reaches this listener.
bool UnlockHeroTowerLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void UnlockHeroTowerLayer::checkVideoReady(float) {
    if (!shopkit::isVideoReady(videoPosition())) {
        return;
    }
    shopkit::setButtonGrey(m_actionButton, false);
    unschedule(CC_SCHEDULE_SELECTOR(UnlockHeroTowerLayer::checkVideoReady));
    if (m_actionButton != nullptr && m_actionButton->getParent() != nullptr) {
        // The hand is looked up by HAND_TAG among the action button's siblings under the cover.
        if (Node* hand = m_actionButton->getParent()->getChildByTag(shopkit::HAND_TAG)) {
            hand->setVisible(true);
        }
    }
}

// m_open is cleared on each accepted click. The paths that neither close the dialog nor wait for a
// video set it back. The video paths leave it false until their result callback runs.
void UnlockHeroTowerLayer::onButton(ZyButton* sender) {
    if (!m_clickGate.accept(m_open) || sender == nullptr) {
        return;
    }
    m_open = false;
    screens::playButtonSound();
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int tag = sender->getTag();
    if (tag == HERO_TAG) {
        if (shopkit::isVideoReady(HERO_VIDEO_POSITION)) {
            utils->pauseMusicForVideo();
            utils->openAD(HERO_VIDEO_POSITION, shopkit::keepAlive(this, &UnlockHeroTowerLayer::onHeroVideoResult));
        } else {
            m_open = true;
            screens::showToast("play_video_error");
        }
    } else if (tag == CLOSE_TAG) {
        utils->setDialogPause(0);
        runScaleSmallAction(true);
        // Only hero kinds (1 and up) re-enable the running battle's hero buttons. King kinds are
        // negative and skip this step.
        if (m_kind >= 1) {
            if (GameLayer* battle = battlecalls::runningBattle()) {
                battle->setHeroButtonsEnabled(true);
            }
        }
    } else if (tag == -10 || tag == -5 || tag == -3) {
        // When the day's king videos are used up, the player gets a toast and the dialog stays
        // open.
        if (utils->getVideoCount(KING_COUNTER_KEY) == 0) {
            screens::showToast("loginawardagain");
        } else if (shopkit::isVideoReady(KING_VIDEO_POSITION)) {
            utils->pauseMusicForVideo();
            utils->openAD(KING_VIDEO_POSITION, shopkit::keepAlive(this, &UnlockHeroTowerLayer::onKingVideoResult));
            // Returns while m_open is still false, so onKingVideoResult is the only thing that
            // reopens the dialog.
            return;
        } else {
            screens::showToast("play_video_error");
        }
        m_open = true;
    }
}

// A result of 0 means the video was watched. Any other value shows a toast and lets the player try
// again.
void UnlockHeroTowerLayer::onHeroVideoResult(int, int result) {
    Zy_Utils::getInstance()->resumeMusicAfterVideo();
    if (result == 0) {
        // The dialog closes; its buttons stay shut during the closing animation.
        unlockHero();
        return;
    }
    screens::showToast("play_video_error2");
    m_open = true;
}

void UnlockHeroTowerLayer::unlockHero() {
    // Records the unlock in stats under a name built from the kind, such as unlock_12.
    kelno::tj::buy(shopkit::format("unlock_%d", m_kind), 1, 0);
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setDialogPause(0);
    // Once this is stored, a later init for this kind returns false, so the offer does not open
    // again.
    utils->setHeroUnlocked(m_kind, 1);
    if (GameLayer* battle = battlecalls::runningBattle()) {
        battlecalls::onHeroUnlocked(battle, m_kind);
    }
    runScaleSmallAction(true);
}

void UnlockHeroTowerLayer::onKingVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    if (result != 0) {
        screens::showToast("play_video_error2");
        m_open = true;
        return;
    }
    // The counter is used up only after a successful video, so a failed one costs nothing.
    utils->useVideoCount(KING_COUNTER_KEY);
    utils->setDialogPause(0);
    utils->addKing(1, 0);
    if (GameLayer* battle = battlecalls::runningBattle()) {
        battlecalls::onKingBought(battle);
    }
    runScaleSmallAction(true);
}
