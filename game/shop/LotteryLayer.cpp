/*
 * Builds and runs the lottery dialog. init loads the sprite sheets and the lottery table, then
 * builds the wheel, pointer, spin button, rim lights, key counter and puzzle board in that order,
 * because later parts are placed from the wheel's and the pointer's positions. A spin press goes
 * through onSpinPressed, or a rewarded video and onVideoResult, which pays and draws the prize
 * through owePrize, commits both, and only then calls startSpin to schedule updateSpin. updateSpin
 * speeds the wheel up, cruises, then runs out a computed distance onto the drawn sector, and
 * stopSpin hands off to grantPrize, which grants through the static grantSector. refreshPuzzle
 * redraws the board from the saved piece keys; m_ownedPieces and m_lastPiece carry its count and
 * newest piece to the grant, the flight animation and the exchange check.
 */
#include "LotteryLayer.h"

#include "ConfigData.h"
#include "ExChangeLayer.h"
#include "GameRandom.h"
#include "GuideLayer.h"
#include "LotteryTipLayer.h"
#include "MessageCenter.h"
#include "SaveKeys.h"
#include "ScreenHelpers.h"
#include "ShadeLayer.h"
#include "ShopKit.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/KillPoint.h"
#include "kelno/core/Log.h"
#include "kelno/core/SysConfig.h"

#include <cmath>

USING_NS_CC;

// Ad position given to isVideoReady and openAD when a spin is bought with a video.
const char* const LotteryLayer::VIDEO_POSITION = "rotary_mfzs";
// Video counter key: when getVideoCount for it is 0 no video spin is offered, and each watched
// video uses one count.
const char* const LotteryLayer::COUNTER_KEY = "k363";

namespace {

// Period of updateSpin; every speed below is in degrees per step.
constexpr float SPIN_STEP_SECONDS = 0.03f;
constexpr float LIGHT_BLINK_SECONDS = 0.3f;
// Steps spent at full speed before the run-out distance is computed.
constexpr int CRUISE_STEPS = 30;
// Acceleration ends once the speed reaches this; from 0 it climbs by 2 up to 20 and then by 3, so
// it ends at 41, about 1367 degrees a second.
constexpr float CRUISE_SPEED = 40;
// Largest offset, in degrees either way, of the stopping angle from the prize sector's angle.
constexpr float STOP_JITTER = 22;
// Z orders keep guides (160) above the exchange form (100) and popups (10), and the shade above
// all of them.
constexpr int POPUP_Z = 10;
constexpr int GUIDE_Z = 160;
constexpr int EXCHANGE_Z = 100;
constexpr int NOTICE_Z = 10;
constexpr int SHADE_Z = 1000;
constexpr int SHADE_TAG = 1000;
// Rim lights are 12 degrees apart, so 30 of them fill the circle.
constexpr int LIGHTS = 30;
// Tutorial progress: at 3 init shows guide 705 and the next spin is forced onto the puzzle (3
// becomes 4), grantPrize moves 4 to 5 with guide 706, and closing raises any value up to 5 to 6.
const char* const GUIDE_KEY = "k_1";
const char* const ROTATION_SOUND = "sound/mp3/battle/turnTableRotation.mp3";
const char* const STOP_SOUND = "sound/mp3/battle/turnTableStop.mp3";
const char* const LIGHTS_TEXTURE = "images/lotteryLayer/lotteryLayer.png";
const Vec2 WHEEL_POSITION(274, 279);
// One cell of the puzzle board's grid of 3 columns and 4 rows.
const Size PIECE_CELL(78, 74);

constexpr double PI = 3.14159265358979323846;

// The vector turned by -step x index degrees, plus 90 radians (not degrees: the wheel's art is
// drawn for that turn).
Vec2 turned(const Vec2& vector, int index, float stepDegrees) {
    return vector.rotateByAngle(Vec2::ZERO, static_cast<float>(-index * stepDegrees * PI / 180 + 90));
}

// randomUnit() scaled by the length and truncated; the index stays in range only while
// randomUnit() is below 1.
int randomIndex(std::size_t length) {
    return static_cast<int>(randomUnit() * static_cast<double>(length));
}

// Save key marking a piece owned with the value 1; piece 7 gives "k24_7".
std::string pieceKey(int piece) {
    return shopkit::format("k24_%d", piece);
}

// Hands the sprite back so a caller can keep or tag it in one expression.
Sprite* addSprite(Node* parent, Sprite* sprite, const Vec2& position, int z = 0) {
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

} // namespace

LotteryLayer* LotteryLayer::create() {
    return createAutoreleased<LotteryLayer>();
}

LotteryLayer::LotteryLayer()
    : m_board(nullptr), m_wheel(nullptr), m_spinButton(nullptr), m_keyLabel(nullptr), m_puzzleLabel(nullptr),
      m_spinning(false), m_angle(0), m_speed(0), m_remaining(0), m_sector(0), m_ownedPieces(0), m_lastPiece(0),
      m_cruiseCounter(0), m_phase(1) {}

bool LotteryLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_spinning = false;
    m_phase = 1;
    m_angle = 0;
    m_speed = 0;
    m_sector = 0;
    // The sheets must be loaded before any frameSprite below looks up a frame by name.
    for (const char* sheet : {"images/lotteryLayer/lotteryLayer.plist", "images/chooselayer/chooselayer.plist",
                              "images/tip.plist"}) {
        shopkit::loadSheet(sheet);
    }
    // Caches the character-map texture used by the spin button's cost label.
    Director::getInstance()->getTextureCache()->addImage("fonts/lottery.png");
    // Rows in sector order; they drive both the prize draw and each prize's amount.
    m_rows = ConfigData::getInstance()->getLotteryConfig();

    Sprite* background = imageSprite("images/lotteryLayer/lottery_bg.png");
    m_contentNode->addChild(background, 0, BACKGROUND_TAG);
    // The wheel is built first: the pointer is placed on its position, the spin button on the
    // pointer's, and the rim lights around it.
    buildWheel(background);
    // The pointer is a child of the background, above the wheel (z 2 over 1), so it stays still
    // while the wheel sprite turns.
    Sprite* pointer = addSprite(background, frameSprite("lottery_cursor.png"), m_wheel->getPosition(), 2);
    buildSpinButton(background, pointer->getPosition());
    buildRimLights(background);
    buildKeyCounter(background);
    buildPuzzleBoard(background);

    const Size size = background->getContentSize();
    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        const Size closeSize = close->getContentSize();
        close->setPosition(Vec2(size.width - closeSize.width / 3, size.height - closeSize.height * 3 / 4));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setCallback(this, zybutton_selector(LotteryLayer::onButton));
        background->addChild(close, 3);
    }
    const float middle = Director::getInstance()->getVisibleSize().width / 2;
    addSprite(this, frameSprite("lottery_tip.png"), Vec2(middle, 40), 3);
    addSprite(this, imageSprite("images/lotteryLayer/lottery_ios_tips.png"), Vec2(middle, 15), 3);
    // The background is raised after its children are placed, so they all move up with it.
    background->setPositionY(background->getPositionY() + 10);

    // Replaces the "(0/12)" placeholder and fills the board from the saved pieces.
    refreshPuzzle();
    runScaleBigAction();
    if (Zy_Utils::getInstance()->getIntegerForKey(GUIDE_KEY, 0) == 3) {
        addGuide(705);
    }
    Zy_Utils::getInstance()->showAD("rotary", false);
    return true;
}

void LotteryLayer::buildWheel(Node* background) {
    m_wheel = addSprite(background, imageSprite("images/lotteryLayer/lottery_circle.png"), WHEEL_POSITION, 1);
    const Vec2 centre(m_wheel->getContentSize().width / 2, m_wheel->getContentSize().height / 2);
    // Each sector sprite is turned by its own 60 degrees and offset by (120, -60), about 134 long,
    // turned in 60-degree steps, so the six sit on one circle around the wheel's centre.
    for (int i = 0; i < SECTORS; ++i) {
        Sprite* sector = frameSprite(shopkit::format("lottery_item%d.png", i));
        sector->setRotation(static_cast<float>(i * 60));
        addSprite(m_wheel, sector, centre + turned(Vec2(120, -60), i, 60));
    }
}

// The four faces are stacked children of the button, and showFaces keeps one look visible: the
// free face, the go text with its key-cost strip, or the video face.
void LotteryLayer::buildSpinButton(Node* background, const Vec2& pointer) {
    m_spinButton = shopkit::frameButton("lottery_go.png");
    if (m_spinButton == nullptr) {
        return;
    }
    m_spinButton->setPosition(pointer + Vec2(-2, -14));
    m_spinButton->setTag(SPIN_TAG);
    m_spinButton->setEffectType(ZySpriteButton::EFFECT_GREY);
    m_spinButton->setCallback(this, zybutton_selector(LotteryLayer::onButton));
    background->addChild(m_spinButton, 3);
    const Size size = m_spinButton->getContentSize();
    Sprite* go = addSprite(m_spinButton, frameSprite("lottery_go_font.png"),
                           Vec2(size.width / 2, size.height * 2 / 3));
    go->setTag(FACE_GO_TAG);
    Sprite* strip = addSprite(m_spinButton, frameSprite("lottery_go_itembuttom.png"),
                              Vec2(size.width / 2, size.height / 3));
    strip->setTag(FACE_KEYS_TAG);
    addSprite(strip, frameSprite("lottery_key.png"), Vec2(50, 25));
    if (Label* cost = screens::charMapLabel("fonts/lottery.png", 26, 36, '/', "/3")) {
        cost->setPosition(Vec2(100, 25));
        strip->addChild(cost);
    }
    addSprite(m_spinButton, frameSprite("lottery_free.png"), Vec2(size.width / 2, size.height / 2))
        ->setTag(FACE_FREE_TAG);
    addSprite(m_spinButton, frameSprite("WZ_miamfeichoujiang.png"), Vec2(size.width / 2, size.height / 2))
        ->setTag(FACE_VIDEO_TAG);
    Zy_Utils* utils = Zy_Utils::getInstance();
    showFaces(utils->isFreeLottery(), utils->getKeys() >= SPIN_COST);
}

// Example: with no free spin and 2 keys only the video face shows; with 3 keys the go text and the
// cost strip show.
void LotteryLayer::showFaces(bool free, bool enoughKeys) {
    if (m_spinButton == nullptr) {
        return;
    }
    const auto show = [this](int tag, bool visible) {
        if (Node* face = m_spinButton->getChildByTag(tag)) {
            face->setVisible(visible);
        }
    };
    show(FACE_FREE_TAG, free);
    show(FACE_GO_TAG, !free && enoughKeys);
    show(FACE_KEYS_TAG, !free && enoughKeys);
    show(FACE_VIDEO_TAG, !free && !enoughKeys);
}

// The lights are children of the background, not of the wheel, and sit about 231 from the wheel's
// position, so they stay put while the wheel turns.
void LotteryLayer::buildRimLights(Node* background) {
    // Four batches (even and odd places, each in both looks); the looks swap every 0.3 s.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(LIGHTS_TEXTURE);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    SpriteFrame* looks[2] = {frames->getSpriteFrameByName("lottery_light0.png"),
                             frames->getSpriteFrameByName("lottery_light1.png")};
    if (texture == nullptr || looks[0] == nullptr || looks[1] == nullptr) {
        kelno::logTag("Shop", "the wheel's rim lights are missing");
        return;
    }
    for (int parity = 0; parity < 2; ++parity) {
        for (int look = 0; look < 2; ++look) {
            SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(texture);
            for (int k = parity; k < LIGHTS; k += 2) {
                Sprite* light = Sprite::createWithSpriteFrame(looks[look]);
                light->setPosition(m_wheel->getPosition() + turned(Vec2(230, -21), k, 12));
                batch->addChild(light);
            }
            background->addChild(batch, 1);
            // Batches whose parity equals their look show first and hide second, the others the
            // reverse. In each half, even places therefore show one look and odd places the other,
            // and every place swaps its look every 0.3 s.
            const bool firstHalf = parity == look;
            FiniteTimeAction* on = Show::create();
            FiniteTimeAction* off = Hide::create();
            batch->runAction(RepeatForever::create(Sequence::create(
                firstHalf ? on : off, DelayTime::create(LIGHT_BLINK_SECONDS), firstHalf ? off->clone() : on->clone(),
                DelayTime::create(LIGHT_BLINK_SECONDS), nullptr)));
        }
    }
}

// m_keyLabel is refreshed by onMessage when MSG_KEYS arrives.
void LotteryLayer::buildKeyCounter(Node* background) {
    Sprite* hole = addSprite(background, frameSprite("choose_mess_hole.png"), Vec2(274, 510), 1);
    const Size size = hole->getContentSize();
    addSprite(hole, frameSprite("gamelayer_hole_gold.png"), Vec2(size.width / 2, size.height / 2));
    addSprite(hole, frameSprite("lottery_key.png"), Vec2(24, size.height / 2));
    m_keyLabel = screens::systemLabel(shopkit::format("%d", Zy_Utils::getInstance()->getKeys()), 28);
    if (m_keyLabel != nullptr) {
        m_keyLabel->setPosition(Vec2(size.width / 2 + 12, size.height / 2));
        hole->addChild(m_keyLabel);
    }
}

void LotteryLayer::buildPuzzleBoard(Node* background) {
    const Size size = background->getContentSize();
    const float x = size.width - 185;
    Sprite* title = addSprite(background, frameSprite("lottery_puzzle_title.png"), Vec2(x, size.height - 60), 1);
    m_puzzleLabel = screens::systemLabel("(0/12)", 22);
    if (m_puzzleLabel != nullptr) {
        m_puzzleLabel->setPosition(Vec2(x, title->getPositionY() - title->getContentSize().height / 2 - 16));
        background->addChild(m_puzzleLabel, 1);
    }
    // m_board holds the piece sprites; refreshPuzzle clears and refills it.
    m_board = addSprite(background, frameSprite("lottery_exc_bg.png"), Vec2(x, size.height / 2), 1);
    if (ZyButton* exchange = shopkit::frameButton("lottery_exchange.png")) {
        exchange->setPosition(Vec2(x, 75));
        exchange->setTag(EXCHANGE_TAG);
        exchange->setEffectType(ZySpriteButton::EFFECT_GREY);
        exchange->setCallback(this, zybutton_selector(LotteryLayer::onButton));
        addSprite(exchange, frameSprite("lottery_exc_font.png"),
                  Vec2(exchange->getContentSize().width / 2, exchange->getContentSize().height / 2));
        background->addChild(exchange, 3);
    }
}

void LotteryLayer::onEnter() {
    BaseDialogLayer::onEnter();
    // Registering lets onMessage update the key count; onExit undoes both registrations.
    MessageCenter::getInstance()->addDelegator(this);
    addTouchListener(this, 0, true);
}

void LotteryLayer::onExit() {
    BaseDialogLayer::onExit();
    MessageCenter::getInstance()->removeDelegator(this);
    removeTouchListener(this);
    // Also stops the looping rotation sound if the dialog leaves while the wheel turns; otherwise
    // only stopSpin stops it.
    m_sounds.stopAllSounds();
}

// Claims every touch that begins while the listener is registered.
bool LotteryLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void LotteryLayer::onMessage(int id) {
    if (id == MSG_KEYS && m_keyLabel != nullptr) {
        m_keyLabel->setString(shopkit::format("%d", Zy_Utils::getInstance()->getKeys()));
    }
}

void LotteryLayer::onButton(ZyButton* sender) {
    // Presses are ignored while m_open is false.
    if (sender == nullptr || !m_open) {
        return;
    }
    switch (sender->getTag()) {
    case CLOSE_TAG:
        // Closing is refused mid-spin, because the prize is granted from this layer's scheduled
        // updateSpin when the wheel stops.
        if (!m_spinning) {
            Zy_Utils* utils = Zy_Utils::getInstance();
            if (utils->getIntegerForKey(GUIDE_KEY, 0) <= 5) {
                utils->setIntegerForKey(GUIDE_KEY, 6);
            }
            runScaleSmallAction(true);
        }
        break;
    case SPIN_TAG:
        if (!m_spinning) {
            onSpinPressed();
        }
        break;
    case EXCHANGE_TAG:
        exchangePuzzle();
        break;
    default:
        break;
    }
}

// A free spin is consumed inside the batch: the flag is cleared, getToday() is stored under "k31",
// and the cost drops to 0 for the key check below.
void LotteryLayer::onSpinPressed() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The payment and the prize it buys reach the disk in one write.
    Zy_Utils::SaveBatch paid;
    int cost = SPIN_COST;
    if (utils->isFreeLottery()) {
        utils->setFreeLottery(false);
        utils->setIntegerForKey("k31", utils->getToday());
        cost = 0;
    }
    if (utils->getKeys() >= cost) {
        if (cost > 0) {
            utils->addKeys(-cost, 0);
        }
        owePrize();
        // Closing the batch writes the payment and the owed prize before the wheel starts, so a
        // stop after this point leaves the prize for grantOwedPrize.
        paid.close();
        startSpin();
    } else if (utils->getVideoCount(COUNTER_KEY) == 0) {
        screens::showToast("loginawardagain");
    } else if (shopkit::isVideoReady(VIDEO_POSITION)) {
        utils->pauseMusicForVideo();
        utils->openAD(VIDEO_POSITION, shopkit::keepAlive(this, &LotteryLayer::onVideoResult));
    } else {
        screens::showToast("play_video_error");
    }
}

void LotteryLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    // A non-zero result grants nothing and leaves the video count unused.
    if (result != 0) {
        screens::showToast("play_video_error2");
        return;
    }
    {
        Zy_Utils::SaveBatch paid;
        utils->useVideoCount(COUNTER_KEY);
        owePrize();
    }
    startSpin();
}

void LotteryLayer::owePrize() {
    pickPrize();
    // Amount 0 when the sector has no row; it is saved with the sector so grantOwedPrize can grant
    // it without the table.
    const int amount =
        m_sector < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(m_sector)].amount : 0;
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setIntegerForKey(savekey::OWED_LOTTERY_SECTOR, m_sector);
    utils->setIntegerForKey(savekey::OWED_LOTTERY_AMOUNT, amount);
}

void LotteryLayer::startSpin() {
    m_sounds.playSound(ROTATION_SOUND, true, 1, true);
    m_spinning = true;
    m_phase = 1;
    m_speed = 0;
    // Subtracting 100 whole turns keeps the float angle small without changing where the wheel
    // points.
    if (m_angle > 36000) {
        m_angle -= 36000;
    }
    m_cruiseCounter = CRUISE_STEPS;
    // updateSpin runs every 0.03 s until stopSpin unschedules it.
    schedule(CC_SCHEDULE_SELECTOR(LotteryLayer::updateSpin), SPIN_STEP_SECONDS);
    // The spin is paid for; the wheel turns.
    kelno::passKillPoint("spin-paid");
}

// m_phase 1 speeds up, 0 cruises and -1 slows down; the angle grows by the speed at the end of
// each step.
void LotteryLayer::updateSpin(float) {
    if (!m_spinning) {
        return;
    }
    if (m_phase == 1) {
        if (m_speed < CRUISE_SPEED) {
            m_speed += m_speed < 20 ? 2 : 3;
        }
        if (m_speed >= CRUISE_SPEED) {
            m_phase = 0;
        }
    } else if (m_phase == 0) {
        --m_cruiseCounter;
        // Reached after 30 cruise steps. start is the angle after this step's move, and every
        // degree turned after it is taken from m_remaining, so the wheel ends at target plus
        // jitter, modulo 360.
        if (m_cruiseCounter == 0) {
            // The run-out distance that stops the wheel on the prize's sector (drawn when the spin was
            // paid), give or take 22 degrees.
            const auto target = static_cast<float>(m_sector * 60);
            const int start = static_cast<int>(m_angle + m_speed);
            const auto jitter = static_cast<float>((2 * randomUnit() - 1) * STOP_JITTER);
            // Example: sector 2 (target 120), start 1000 (280 modulo 360) and jitter 0 give 120 -
            // 280 + 360 = 200, which is below 360, so m_remaining becomes 560.
            m_remaining = target - static_cast<float>(start % 360) + 360 + jitter;
            if (m_remaining < 360) {
                // Adds a full turn to a short run-out; the int cast drops the jitter's fraction.
                m_remaining = static_cast<float>(static_cast<int>(m_remaining) % 360 + 360);
            }
        } else if (m_cruiseCounter < 0) {
            // The wheel cruises at full speed, spending the distance, until less than a turn is
            // left.
            m_remaining -= m_speed;
            if (m_remaining < 360) {
                m_phase = -1;
            }
        }
    } else {
        // Slows by 3 per step at 20 or more, by 2 below that.
        m_speed -= m_speed < 20 ? 2 : 3;
        // Near the end the speed is held at 10 while more than 30 degrees remain, then creeps at
        // up to 3. The last step takes exactly what is left, so m_remaining reaches 0 on the step
        // that lands.
        if (m_speed <= 0 && m_remaining > 0) {
            m_speed = m_remaining <= 3 ? m_remaining : 3;
        } else if (m_speed <= 10 && m_remaining > 30) {
            m_speed = 10;
        }
        if (m_remaining - m_speed >= 0) {
            m_remaining -= m_speed;
        } else {
            m_speed = m_remaining;
            m_remaining = 0;
        }
    }
    // Speed is never 0 or less while distance remains in the slowing phase, so the wheel stops
    // only once m_remaining is 0.
    if (m_speed <= 0) {
        stopSpin();
        return;
    }
    m_angle += m_speed;
    if (m_wheel != nullptr) {
        m_wheel->setRotation(m_angle);
    }
}

float LotteryLayer::pickPrize() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (utils->getIntegerForKey(GUIDE_KEY, 0) == 3) {
        // The tutorial's spin shows the puzzle.
        utils->setIntegerForKey(GUIDE_KEY, 4);
        m_sector = 4;
    } else {
        // Example: thresholds 10, 40, 70 and a roll of 25 pick row 1, the first threshold above
        // the roll; the thresholds must rise row by row for each row's chance to be its gap.
        const double roll = randomUnit() * 100;
        // Without a threshold above the roll (chances summing below 1) the last sector repeats.
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].threshold > roll) {
                m_sector = static_cast<int>(i);
                break;
            }
        }
    }
    return static_cast<float>(m_sector * 60);
}

void LotteryLayer::stopSpin() {
    // The free face is removed for good and the faces are recomputed from the key count, since the
    // spin has used any free spin.
    refreshSpinButton();
    // m_spinning drops before the grant, so the close and spin buttons answer again.
    m_spinning = false;
    unschedule(CC_SCHEDULE_SELECTOR(LotteryLayer::updateSpin));
    grantPrize();
    m_sounds.stopSound(ROTATION_SOUND);
    Zy_Utils::getInstance()->playEffect(STOP_SOUND, 1, false, 10, 3);
}

void LotteryLayer::refreshSpinButton() {
    // Tags are looked up per parent, so the spin button and go face, which also use 1, are not
    // found here; without the background nothing is refreshed.
    if (m_spinButton == nullptr || m_contentNode->getChildByTag(BACKGROUND_TAG) == nullptr) {
        return;
    }
    m_spinButton->removeChildByTag(FACE_FREE_TAG);
    showFaces(false, Zy_Utils::getInstance()->getKeys() >= SPIN_COST);
}

void LotteryLayer::grantPrize() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const int amount =
        m_sector < static_cast<int>(m_rows.size()) ? m_rows[static_cast<std::size_t>(m_sector)].amount : 0;
    int piece = 0;
    {
        // The prize and the end of its debt in one write.
        Zy_Utils::SaveBatch granted;
        // The layer's piece count steers the piece choice.
        piece = grantSector(m_sector, amount, m_ownedPieces);
        utils->setIntegerForKey(savekey::OWED_LOTTERY_SECTOR, -1);
    }
    kelno::passKillPoint("prize-granted");
    LotteryTipLayer* popup = nullptr;
    switch (m_sector) {
    case 0:
        popup = LotteryTipLayer::create(LotteryTipLayer::KING, amount, 0);
        break;
    case 1:
    case 5:
        popup = LotteryTipLayer::create(LotteryTipLayer::PIG_COINS, amount, 0);
        break;
    case 2:
        popup = LotteryTipLayer::create(LotteryTipLayer::POWER, amount, 0);
        break;
    case 3:
        popup = LotteryTipLayer::create(LotteryTipLayer::GEMS, amount, 0);
        break;
    case 4:
        // Kept so flyPuzzlePiece can animate this piece into its cell.
        m_lastPiece = piece;
        popup = LotteryTipLayer::create(LotteryTipLayer::PUZZLE_PIECE, 1, piece);
        // In the tutorial, progress is still 4 here, so closing the piece popup shows guide 708.
        if (popup != nullptr && utils->getIntegerForKey(GUIDE_KEY, 0) <= 5) {
            popup->setCallFuncAfterClose([this]() { addGuide(708); });
        }
        break;
    default:
        break;
    }
    // Nothing pops up when the sector's amount is below 1, the puzzle sector included, though the
    // prize is granted anyway.
    if (popup != nullptr && amount >= 1) {
        addChild(popup, POPUP_Z);
    }
    // Progress 4 is set only by the tutorial's forced spin in pickPrize.
    if (utils->getIntegerForKey(GUIDE_KEY, 0) == 4) {
        utils->setIntegerForKey(GUIDE_KEY, 5);
        addGuide(706);
    }
}

// Static so grantOwedPrize can grant at start without a layer; an ownedOnBoard of 0 makes the
// piece choice count owned pieces from the saves.
int LotteryLayer::grantSector(int sector, int amount, int ownedOnBoard) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    switch (sector) {
    case 0:
        utils->addKing(amount, 0);
        return 0;
    case 1:
    case 5:
        utils->addPigCoins(amount, 0);
        return 0;
    case 2:
        // One point of power, whatever the amount shown.
        utils->addPower(1);
        return 0;
    case 3:
        utils->addCoins(amount, 0);
        return 0;
    case 4: {
        int piece = pickPuzzlePiece(ownedOnBoard);
        // pickPuzzlePiece answers 0 when the list it chose is empty, and piece 1 is granted then;
        // an already owned piece just has its key set to 1 again.
        if (piece < 1 || piece > PIECES) {
            piece = 1;
        }
        utils->setIntegerForKey(pieceKey(piece).c_str(), 1);
        return piece;
    }
    default:
        return 0;
    }
}

void LotteryLayer::grantOwedPrize() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // -1, the default, means no prize is owed.
    const int sector = utils->getIntegerForKey(savekey::OWED_LOTTERY_SECTOR, -1);
    if (sector < 0) {
        return;
    }
    // The grant and its clearing reach the disk in one write.
    Zy_Utils::SaveBatch granted;
    if (sector < SECTORS) {
        kelno::logTag("Shop", "the lottery prize of sector %d won before the game stopped is granted now", sector);
        grantSector(sector, utils->getIntegerForKey(savekey::OWED_LOTTERY_AMOUNT, 0), 0);
    } else {
        kelno::logTag("Shop", "an owed lottery prize of sector %d does not exist; it is dropped", sector);
    }
    // An unknown sector is cleared too, so it is not read again at the next start.
    utils->setIntegerForKey(savekey::OWED_LOTTERY_SECTOR, -1);
}

void LotteryLayer::addGuide(int step) {
    if (GuideLayer* guide = GuideLayer::create(step)) {
        addChild(guide, GUIDE_Z);
    }
}

int LotteryLayer::pickPuzzlePiece() {
    return pickPuzzlePiece(m_ownedPieces);
}

int LotteryLayer::pickPuzzlePiece(int ownedOnBoard) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    std::vector<int> missing;
    std::vector<int> owned;
    for (int piece = 1; piece <= PIECES; ++piece) {
        (utils->getIntegerForKey(pieceKey(piece).c_str(), 0) < 1 ? missing : owned).push_back(piece);
    }
    const auto randomOf = [](const std::vector<int>& list) {
        return list.empty() ? 0 : list[static_cast<std::size_t>(randomIndex(list.size()))];
    };
    if (owned.empty()) {
        return randomOf(missing);
    }
    // A new piece is preferred with probability (12 - c) / (12 c) for c pieces on the board.
    const int c = ownedOnBoard > 0 ? ownedOnBoard : static_cast<int>(owned.size());
    // Example: 3 pieces give 12 / 3 x 9 = 36 of 144, a 25% chance of a missing piece; 1 piece
    // gives 132 of 144, and 6 pieces 12. At 12 the chance is 0, so an owned piece comes back.
    if (randomUnit() * 144 < (12.0f / static_cast<float>(c)) * static_cast<float>(PIECES - c)) {
        return randomOf(missing);
    }
    return randomOf(owned);
}

void LotteryLayer::refreshPuzzle() {
    // Rebuilt from the saves each time, so the board and the count match the piece keys.
    m_ownedPieces = 0;
    if (m_board != nullptr) {
        m_board->removeAllChildren();
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    for (int piece = 1; piece <= PIECES; ++piece) {
        if (utils->getIntegerForKey(pieceKey(piece).c_str(), 0) > 0) {
            if (m_board != nullptr) {
                m_board->addChild(createPuzzlePiece(piece - 1));
            }
            ++m_ownedPieces;
        }
    }
    if (m_puzzleLabel != nullptr) {
        m_puzzleLabel->setString(shopkit::format("(%d/12)", m_ownedPieces));
    }
}

// Example: index 5 is column 2, row 1, a cell spanning x 158 to 236 and y 151 to 225; anchor (1,
// 0) places it at (236, 151), the cell's bottom-right corner.
Sprite* LotteryLayer::createPuzzlePiece(int index) {
    Sprite* piece = frameSprite(shopkit::format("pintu_%d.png", index + 1));
    // Each piece is anchored at the point of its cell that its shape fills.
    Vec2 anchor(0.5f, 0.5f);
    switch (index) {
    case 0:
    case 2:
    case 3:
    case 9:
        anchor = Vec2(0, 1);
        break;
    case 1:
        anchor = Vec2(0.5f, 1);
        break;
    case 5:
    case 11:
        anchor = Vec2(1, 0);
        break;
    case 10:
        anchor = Vec2(0, 0);
        break;
    default:
        break;
    }
    const float left = 2 + PIECE_CELL.width * static_cast<float>(index % 3);
    const float top = 299 - PIECE_CELL.height * static_cast<float>(index / 3);
    piece->setAnchorPoint(anchor);
    piece->setPosition(Vec2(left + anchor.x * PIECE_CELL.width, top - PIECE_CELL.height + anchor.y * PIECE_CELL.height));
    return piece;
}

void LotteryLayer::flyPuzzlePiece() {
    // The shade lasts 0.7 s, outliving the 0.6 s flight, and is added even when there is no piece
    // to fly.
    ShadeLayer* shade = ShadeLayer::create();
    shade->runAction(Sequence::create(DelayTime::create(0.7f), RemoveSelf::create(), nullptr));
    addChild(shade, SHADE_Z, SHADE_TAG);
    if (m_board == nullptr || m_lastPiece < 1) {
        return;
    }
    Sprite* flying = createPuzzlePiece(m_lastPiece - 1);
    const Vec2 place = flying->getPosition();
    // The piece starts at the screen's horizontal centre at height 320, converted to board space,
    // flies to its cell, and refreshPuzzle then redraws the board with it counted.
    flying->setPosition(m_board->convertToNodeSpace(Vec2(Director::getInstance()->getVisibleSize().width / 2, 320)));
    m_board->addChild(flying);
    flying->runAction(Sequence::create(MoveTo::create(0.6f, place), CallFunc::create([this]() { refreshPuzzle(); }),
                                       RemoveSelf::create(), nullptr));
}

void LotteryLayer::exchangePuzzle() {
    // The exchange needs all 12 pieces: notice 3 with fewer, notice 2 when the network type is
    // below 1.
    if (m_ownedPieces <= PIECES - 1) {
        showNotice(3);
    } else if (kelno::SysConfig::getInstance()->getNetworkType() < 1) {
        showNotice(2);
    } else if (ExChangeLayer* exchange = ExChangeLayer::create()) {
        addChild(exchange, EXCHANGE_Z);
    }
}

void LotteryLayer::showNotice(int kind) {
    shopkit::showRisingTip(this, kind, NOTICE_Z);
}
