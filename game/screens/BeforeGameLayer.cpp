/*
 * Runs the before-battle offer dialog. init reads the offer amounts from the game config, lays out
 * three offer cards whose buttons carry tags 1 to 3 plus a start button with tag 0, and sets the
 * unlock pause. A tapped offer is kept in m_chosenOffer while a rewarded video plays.
 * onVideoResult then calls grant, which applies the gold, the escort's life or the tower strength
 * and plays an effect, and the button is swapped for a taken mark. The start button either ends
 * the unlock pause or hands it to the new-tower dialog, then closes this dialog. onEnter and
 * onExit open and close the banner and the touch listener.
 */
#include "BeforeGameLayer.h"

#include "ConfigData.h"
#include "DeviceHelpers.h"
#include "GameManager.h"
#include "Protege.h"
#include "ScreenHelpers.h"
#include "ShopKit.h"
#include "TwoPhaseCreate.h"
#include "UnlockNewTowerLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/ad/ADManager.h"

USING_NS_CC;

namespace {

const char* const SHEET = "images/beforegame/beforegame.plist";
const char* const EFFECTS_FILE = "animation/UI_animation2/UI_animation2.ExportJson";
const char* const STRONG_SOUND = "sound/mp3/battle/Strong.mp3";
const char* const BANNER = "banner";
constexpr int BUTTON_PRIORITY = -21;
constexpr int EFFECT_Z = 160;
constexpr int BANNER_WIDTH = 300;
constexpr int BANNER_HEIGHT = 35;
// The battle HUD's gold label: child 100 of the battle layer's child 1.
constexpr int HUD_TAG = 1;
constexpr int GOLD_LABEL_TAG = 100;

struct Offer {
    const char* icon;
    const char* label;
    const char* effect;
};
// Row i belongs to the button tagged i + 1, in ButtonTag order: gold, life, strength.
const Offer OFFERS[] = {
    {"beforegame_moreicon.png", "beforegame_moreiconlabel.png", "battle_ready1"},
    {"beforegame_addlife.png", "beforegame_life_label.png", "battle_ready2"},
    {"beforegame_addhero.png", "beforegame_strengthherolabel.png", "battle_ready3"},
};

} // namespace

BeforeGameLayer* BeforeGameLayer::create() {
    return createAutoreleasedWith<BeforeGameLayer>([](BeforeGameLayer& dialog) { return dialog.init(); });
}

BeforeGameLayer::BeforeGameLayer() : m_chosenOffer(NO_OFFER) {}

BeforeGameLayer::~BeforeGameLayer() = default;

// The private override only forwards to BaseDialogLayer; the public init() runs it first and then
// builds the content.
bool BeforeGameLayer::init(int unused) {
    return BaseDialogLayer::init(unused);
}

bool BeforeGameLayer::init() {
    if (!init(0)) {
        return false;
    }
    m_chosenOffer = NO_OFFER;
    screens::loadSheets({SHEET, "images/commonUI/commonUI.plist"});
    // The game config's list14 holds the offer amounts; grant reads its entries 3, 4 and 5.
    m_amounts = ConfigData::getInstance()->getGameConfig().list14;
    screens::loadArmatures({EFFECTS_FILE});

    Node* content = getContentNode();
    for (int i = 0; i < 3; ++i) {
        // Cards stand 304 points apart: x is -284, 20 and 324 for i of 0, 1 and 2.
        const Vec2 place(-284.0f + 304.0f * static_cast<float>(i), 40);
        addFrameSprite(content, "beforegame_item_bg.png", place, 1);
        addFrameSprite(content, "beforegame_bgspark.png", place + Vec2(10, -10));
        addFrameSprite(content, OFFERS[i].icon, place + Vec2(0, 20), 1);
        addFrameSprite(content, OFFERS[i].label, place + Vec2(0, -58), 1);
        ZyButton* get = screens::fileButton("images/an_huode.png", i + 1, this,
                                            zybutton_selector(BeforeGameLayer::onButton), BUTTON_PRIORITY);
        get->setPosition(place + Vec2(-2, -122));
        // Child tag i + 1 equals the offer's ButtonTag, which onVideoResult uses to find the
        // button again and grant uses to pick its case.
        content->addChild(get, 2, i + 1);
    }
    ZyButton* start = screens::frameButton("common_anniu_1.png", TAG_START, this,
                                           zybutton_selector(BeforeGameLayer::onButton), BUTTON_PRIORITY);
    start->setPosition(Vec2(10, -200));
    screens::decorateButton(start, "pause_menu1_icon.png", "common_start_label.png", 4);
    content->addChild(start, 2, TAG_START);

    // The unlock pause lasts until the start button, or the new-tower dialog, ends it.
    Zy_Utils::getInstance()->setUnlockPause(1);
    runScaleBigAction();
    return true;
}

int BeforeGameLayer::amount(std::size_t index) const {
    // Indexes past the end of the list give 0, so a short list grants nothing for that offer.
    return index < m_amounts.size() ? m_amounts[index] : 0;
}

void BeforeGameLayer::onButton(ZyButton* button) {
    screens::playButtonSound();
    if (!isOpen()) {
        return; // closing: the start has been given
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int tag = button->getTag();
    if (tag == TAG_START) {
        // A newTower of -1 skips the presentation, as does a tower already unlocked or a dialog
        // with no parent to put it on.
        const int newTower = ConfigData::getInstance()->getLevelInfo(utils->getCurLevel()).newTower;
        UnlockNewTowerLayer* presentation = nullptr;
        if (newTower != -1 && utils->isHeroUnlocked(newTower) == 0 && getParent() != nullptr) {
            presentation = UnlockNewTowerLayer::create(newTower);
        }
        if (presentation != nullptr) {
            // The new-tower dialog keeps the unlock pause until the player takes the tower.
            getParent()->addChild(presentation, NEW_TOWER_DIALOG_Z);
        } else {
            // With no presentation the unlock pause ends here, as the dialog starts to shrink.
            utils->setUnlockPause(0);
        }
        runScaleSmallAction(true);
        return;
    }
    // Kept until the video answers; an offer tapped before then overwrites it, so only the last
    // tap is granted.
    m_chosenOffer = tag;
    utils->pauseMusicForVideo();
    // Held by the callback until the video's answer, which may come after the dialog has gone; a
    // callback replaced by a later open lets go of it too.
    utils->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &BeforeGameLayer::onVideoResult));
}

void BeforeGameLayer::onVideoResult(int, int result) {
    Zy_Utils::getInstance()->resumeMusicAfterVideo();
    // Any non-zero result counts as a failed video: a toast, no grant, and m_chosenOffer stays
    // set.
    if (result != 0) {
        screens::showToast("play_video_error");
        return;
    }
    // The button is looked up again, not kept, so a tag whose button was already removed finds
    // nothing and is not granted twice.
    Node* button = m_chosenOffer != NO_OFFER ? getContentNode()->getChildByTag(m_chosenOffer) : nullptr;
    if (button == nullptr) {
        return;
    }
    const Vec2 place = button->getPosition();
    grant(m_chosenOffer, place);
    m_chosenOffer = NO_OFFER;
    // Each offer once per dialog.
    addFrameSprite(getContentNode(), "beforegame_already_btn.png", place, 2);
    // With the button gone, a later result for the same tag finds no child and stops above.
    button->removeFromParent();
}

void BeforeGameLayer::grant(int offer, const Vec2& place) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (offer) {
    case TAG_GOLD: {
        // The gold amount is list14 entry 3; an entry missing from the list adds 0.
        utils->addBattleGold(amount(3));
        Node* hud = getParent() != nullptr ? getParent()->getChildByTag(HUD_TAG) : nullptr;
        if (auto* gold = dynamic_cast<Label*>(hud != nullptr ? hud->getChildByTag(GOLD_LABEL_TAG) : nullptr)) {
            // The label shows the gold after a slash, so 250 gold reads "/250"; when the HUD or
            // its label is missing or is not a Label, only the gold itself changes.
            gold->setString("/" + std::to_string(utils->getBattleGold()));
        }
        screens::playSound(STRONG_SOUND);
        break;
    }
    case TAG_LIFE:
        // A level without an escorted character has no life to add.
        if (Protege* protege = GameManager::getInstance()->getProtege()) {
            protege->setLife(protege->getLife() + amount(4));
        }
        break;
    case TAG_STRENGTH:
        // The percentage becomes a fraction: an entry of 20 sets a tower bonus of 0.2.
        utils->setTowerBonus(static_cast<float>(amount(5) / 100.0));
        screens::playSound(STRONG_SOUND);
        break;
    default:
        // An unknown tag grants nothing and plays no effect.
        return;
    }
    // offer - 1 maps tags 1 to 3 onto OFFERS' rows; the effect plays 152 points above the button's
    // place.
    screens::addArmature(getContentNode(), "UI_animation2", OFFERS[offer - 1].effect, place + Vec2(2, 152), EFFECT_Z);
}

void BeforeGameLayer::onEnter() {
    Node::onEnter();
    addTouchListener(this, 0, true);
    const int screenWidth = static_cast<int>(getScreenWidth());
    // The banner is centred across the screen: a 960-point-wide screen puts its left edge at x
    // 330.
    kelno::ad::ADManager::openAd(BANNER, BANNER_WIDTH, BANNER_HEIGHT, (screenWidth - BANNER_WIDTH) / 2, -1);
}

void BeforeGameLayer::onExit() {
    Node::onExit();
    // Only this dialog's own sheet is unloaded; the common UI sheet stays cached.
    screens::unloadSheets({SHEET});
    screens::unloadArmatures({EFFECTS_FILE});
    removeTouchListener(this);
    kelno::ad::ADManager::closeAd(BANNER);
}

bool BeforeGameLayer::onTouchBegan(Touch*, Event*) {
    // Returns true, so the listener claims each touch that begins while the dialog is on screen.
    return true;
}
