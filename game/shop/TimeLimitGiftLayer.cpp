#include "TimeLimitGiftLayer.h"

#include "BattleCalls.h"
#include "ConfigData.h"
#include "LayerManager.h"
#include "ScreenHelpers.h"
#include "SpriteHelpers.h"
#include "TwoPhaseCreate.h"
#include "UpgradeMenuLayer.h"
#include "ZyButton.h"
#include "ZyLongClickButton.h"
#include "Zy_Utils.h"


#include "kelno/core/Log.h"

#include <algorithm>

USING_NS_CC;

// What a kind shows and how it is claimed.
struct TimeLimitGiftLayer::Pack {
    int kind;
    const char* picture;
    const char* pictureSheet;
    int configList; // the item list: column of the game configuration
    int payId;
    int freeTag;
    const char* counterKey; // null: no claim in this dialog
    const char* videoPosition;
};

// An item's words under its tile: the label picture and the count, which overlaps the label's last
// 10 points and stands 3 points higher; the row of both is centred under the tile.
struct TimeLimitGiftLayer::ItemWords {
    Node* label = nullptr;
    Node* count = nullptr;

    float labelWidth() const { return label != nullptr ? label->getContentSize().width : 0; }
    float width() const {
        return labelWidth() + (count != nullptr ? count->getContentSize().width - COUNT_OVERLAP : 0);
    }
    void place(float y, float scale) const {
        const float left = -width() * scale / 2;
        if (label != nullptr) {
            label->setScale(scale);
            label->setPosition(Vec2(left, y));
        }
        if (count != nullptr) {
            count->setScale(scale);
            count->setPosition(Vec2(left + (labelWidth() - COUNT_OVERLAP) * scale, y + COUNT_RISE));
        }
    }

    static constexpr float COUNT_OVERLAP = 10;
    static constexpr float COUNT_RISE = 3;
};

namespace {

constexpr float POLL_SECONDS = 0.2f;
constexpr int PAUSE_MENU_KIND = 5;
constexpr int BUTTON_PRIORITY = -41;
constexpr int UPGRADE_MENU_Z = 160;
constexpr int UPGRADE_MENU_LEVEL = 103;
const Vec2 HAND_OFFSET(100, 0);
// Where a layout puts its row of items on the background: the row's y, the first item's x and the
// step to the next (fractions of the background's width), and the items' scale. The offers' row
// stands right of the pack's picture. The pause menu's row stands between the line under the title
// and the free button's base, over the columns of the three pause buttons (its pack picture stands
// lower, left of the base). There the items' words stand only 40 points under the middles of the
// item pictures: the tiles are small and fill the tops of their pictures, so that the words stand
// under them.
struct ItemRow {
    float y;
    float firstX;
    float step;
    float scale;
};
constexpr ItemRow OFFER_ROW{240, 0.35f, 0.24f, 1.3f};
constexpr ItemRow PAUSE_MENU_ROW{303, 0.23f, 0.27f, 0.85f};
// The pack's picture: its x as a fraction of the background's width, its y in each layout.
constexpr float PICTURE_X = 0.15f;
constexpr float OFFER_PICTURE_Y = 240;
constexpr float PAUSE_MENU_PICTURE_Y = 170;
// The bubble behind an item's tile: its scale, and its z under the tile, whose picture it would
// wash out when drawn over it.
constexpr float BUBBLE_SCALE = 0.9f;
constexpr int BUBBLE_Z = -1;
// The least room between two items' label rows.
constexpr float ITEM_GAP = 12;
// The items' words below the middles of the item pictures: 75 points, 35 points less in the pause
// menu.
constexpr float OFFER_WORDS_Y = -75;
constexpr float PAUSE_MENU_WORDS_Y = OFFER_WORDS_Y + 35;
// The items above the background's pictures, under the line below the title.
constexpr int ITEM_Z = 5;
constexpr int LINE_Z = 6;
const Vec2 BACKGROUND_POSITION(44, -24);
// The title ribbon straddles the board's top edge, so that its lower edge stays above the line under
// it (at y 358 of the board).
constexpr float TITLE_BELOW_TOP = 10;

const TimeLimitGiftLayer::Pack PACKS[] = {
    {0, "timelimit_king.png", nullptr, 9, 14, 5, "k364", "king_gift"},
    {2, "timelimit_pricess.png", nullptr, 11, 12, 7, "k365", "pricess_gift"},
    {3, "timelimit_pig.png", nullptr, 17, 35, 9, nullptr, nullptr},
    {4, "timelimit_people.png", "images/normal.plist", 12, 10, 8, nullptr, nullptr},
    {5, "timelimit_king.png", nullptr, 9, 14, 5, "k364", "king_gift"},
    {7, "timelimit_pricess.png", nullptr, 11, 12, 7, "k365", "pricess_gift"},
};

const TimeLimitGiftLayer::Pack* packOf(int kind) {
    for (const TimeLimitGiftLayer::Pack& pack : PACKS) {
        if (pack.kind == kind) {
            return &pack;
        }
    }
    return nullptr;
}

struct ItemLook {
    const char* picture;
    const char* label;
    int tag;
};

// Item types 0 pig coins, 1 gems, 2 power, 3 keys, 4 king items; others a blank item.
ItemLook itemLook(int type, int kind) {
    switch (type) {
    case 0:
        return {"timelimit_pig_coinl.png", "timelimit_pig_coin_label.png", 13};
    case 1:
        return {kind == 7 ? "shop_some_diamond.png" : "timelimit_coin_coinl.png", "timelimit_gemlabel.png", 10};
    case 2:
        return {"timelimit_tangguo.png", "timelimit_powerlabel.png", 14};
    case 3:
        return {"timelimit_key.png", "timelimit_keylabel.png", 12};
    case 4:
        return {"timelimit_king_count.png", "timelimit_kinglabel.png", 11};
    default:
        return {nullptr, "timelimit_pig_coin_label.png", 13};
    }
}

// Six entries: three item types, then their counts.
template <typename T>
std::array<T, 6> sixEntries(const std::vector<T>& list, int column) {
    std::array<T, 6> entries{};
    if (list.size() < entries.size()) {
        kelno::logTag("Shop", "column %d of the game configuration has %d entries, not 6", column,
                      static_cast<int>(list.size()));
    }
    for (std::size_t i = 0; i < entries.size() && i < list.size(); ++i) {
        entries[i] = list[i];
    }
    return entries;
}

} // namespace

TimeLimitGiftLayer* TimeLimitGiftLayer::create(int kind) {
    return createAutoreleased<TimeLimitGiftLayer>(kind);
}

TimeLimitGiftLayer::TimeLimitGiftLayer() : m_items{}, m_newPlayerItems{}, m_kind(0), m_freeButton(nullptr), m_remaining(0) {}

bool TimeLimitGiftLayer::init(int kind) {
    if (!BaseDialogLayer::init(0) || kind == 1) {
        return false;
    }
    m_kind = kind == 6 ? PAUSE_MENU_KIND : kind;
    const Pack* pack = packOf(m_kind);
    if (pack == nullptr) {
        return false;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    // A pack is offered only while its pay id has a price.
    if (utils->getPayPrice(pack->payId) <= 0) {
        return false;
    }
    shopkit::loadSheet("images/timelimitgift/timelimit.plist");
    shopkit::loadSheet("css/Shop_1/main_shop.plist");
    // Before anything is paused or shown: a pack whose items do not read is not offered.
    if (!readItems(*pack, ConfigData::getInstance()->getGameConfig())) {
        return false;
    }
    Director::getInstance()->getTextureCache()->addImage("fonts/timelimit_font.png");
    const bool pauseMenu = m_kind >= PAUSE_MENU_KIND;

    Sprite* background = nullptr;
    if (!pauseMenu) {
        background = frameSprite("timelimit_bg1.png");
        Sprite* mask = imageSprite("images/timelimitgift/timelimit_mask1.png");
        mask->setPosition(Vec2(background->getContentSize().width / 2, background->getContentSize().height / 2));
        background->addChild(mask, 3);
    } else {
        utils->pauseAllEffects();
        utils->pauseMusicForVideo();
        background = imageSprite("images/timelimitgift/timelimit_bg2.png");
        Sprite* mask = imageSprite("images/timelimitgift/timelimit_mask2.png");
        mask->setPosition(Vec2(background->getContentSize().width / 2, background->getContentSize().height / 2));
        background->addChild(mask, 3);
        const float xs[] = {150, 360, 570};
        for (int i = 0; i < 3; ++i) {
            if (ZyButton* button = shopkit::frameButton(shopkit::format("timelimit_pause%d.png", i))) {
                button->setPosition(Vec2(xs[i], 60));
                button->setTag(RESUME_TAG + i);
                button->setEffectType(ZySpriteButton::EFFECT_GREY);
                button->setTouchPriority(BUTTON_PRIORITY);
                button->setCallback(this, zybutton_selector(TimeLimitGiftLayer::onButton));
                background->addChild(button);
            }
        }
    }
    background->setPosition(BACKGROUND_POSITION);
    m_contentNode->addChild(background);
    const Size size = background->getContentSize();

    Sprite* title = frameSprite(shopkit::format("timelimit_title%d.png", pauseMenu ? 2 : 1));
    title->setPosition(Vec2(size.width / 2, size.height - TITLE_BELOW_TOP));
    background->addChild(title, 4);
    Sprite* banner = imageSprite("images/wz_gkspdlb.png");
    banner->setPosition(Vec2(size.width / 2, 358));
    background->addChild(banner, LINE_Z);
    Sprite* titleLabel = frameSprite(shopkit::format("timelimit_title%dlabel.png", m_kind % 5));
    titleLabel->setPosition(title->getPosition());
    background->addChild(titleLabel, 4);

    m_freeButton = shopkit::fileButton("images/an_mianfeilingqu2.png");
    if (m_freeButton != nullptr) {
        m_freeButton->setTag(pack->freeTag);
        m_freeButton->setEffectType(ZySpriteButton::EFFECT_GREY);
        m_freeButton->setTouchPriority(BUTTON_PRIORITY);
        m_freeButton->setCallback(this, zybutton_selector(TimeLimitGiftLayer::onButton));
        if (!pauseMenu) {
            m_freeButton->setPosition(Vec2(size.width / 2, 65));
            background->addChild(m_freeButton, 6);
        } else {
            Sprite* base = frameSprite("timelimit_but_buttom.png");
            base->setPosition(Vec2(size.width / 2, 215));
            background->addChild(base, 6);
            m_freeButton->setPosition(Vec2(base->getContentSize().width / 2, base->getContentSize().height / 2));
            base->addChild(m_freeButton);
            shopkit::pulseForever(m_freeButton, 1.04f, 0.96f);
        }
    }
    if (!pauseMenu) {
        if (ZyButton* close = shopkit::frameButton("timelimit_close.png")) {
            close->setPosition(Vec2(740, 376));
            close->setTag(CLOSE_TAG);
            close->setEffectType(ZySpriteButton::EFFECT_GREY);
            close->setTouchPriority(BUTTON_PRIORITY);
            close->setCallback(this, zybutton_selector(TimeLimitGiftLayer::onButton));
            background->addChild(close, 6);
        }
    }

    if (pack->pictureSheet != nullptr) {
        shopkit::loadSheet(pack->pictureSheet);
    }
    Sprite* picture = frameSprite(pack->picture);
    picture->setPosition(Vec2(size.width * PICTURE_X, pauseMenu ? PAUSE_MENU_PICTURE_Y : OFFER_PICTURE_Y));
    background->addChild(picture, 5);
    addItems(background, *pack);
    m_remaining = pack->counterKey != nullptr ? utils->getVideoCount(pack->counterKey) : 0;

    const Vec2 countAt(size.width * 0.8f, 345);
    if (m_remaining == 2) {
        Sprite* twice = imageSprite("images/wz_1tian2ci.png");
        twice->setPosition(countAt);
        background->addChild(twice, 6);
    } else {
        Sprite* left = imageSprite("css/Shop_1/main_shop_PList.Dir/wz_sycs_1.png");
        left->setPosition(countAt);
        background->addChild(left, 6);
        if (Label* count = screens::charMapLabel("css/Shop_1/main_shop_Plist.Dir/sz_sycs_1.png", 16, 24, '0', shopkit::format("%d", m_remaining))) {
            count->setPosition(Vec2(countAt.x + left->getContentSize().width / 2 + 15, 335));
            background->addChild(count, 6);
        }
    }

    if (m_remaining < 1) {
        shopkit::setButtonGrey(m_freeButton, true);
    } else if (m_freeButton != nullptr) {
        if (!pauseMenu) {
            shopkit::pulseForever(m_freeButton, 1.04f, 0.96f);
        }
        Node* hand = shopkit::addPointingHand(m_freeButton, HAND_OFFSET);
        if (!shopkit::isVideoReady(pack->videoPosition)) {
            shopkit::setButtonGrey(m_freeButton, true);
            if (hand != nullptr) {
                hand->setVisible(false);
            }
            schedule(CC_SCHEDULE_SELECTOR(TimeLimitGiftLayer::checkVideoReady), POLL_SECONDS);
        }
    }
    runScaleBigAction();
    return true;
}

bool TimeLimitGiftLayer::hasNoClaimLeft() const {
    const Pack* pack = packOf(m_kind);
    return pack != nullptr && pack->counterKey != nullptr && m_remaining < 1;
}

bool TimeLimitGiftLayer::mayOpenByItself(const Node* offer) {
    const auto* pack = dynamic_cast<const TimeLimitGiftLayer*>(offer);
    if (pack != nullptr && pack->hasNoClaimLeft()) {
        kelno::logTag("Shop", "pack %d has no claim left today: it opens only when asked for", pack->getKind());
        return false;
    }
    return true;
}

bool TimeLimitGiftLayer::readItems(const Pack& pack, const GameConfigInfo& config) {
    if (pack.configList == 12) {
        m_newPlayerItems = sixEntries(config.list12, 12);
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            m_items[i] = static_cast<int>(m_newPlayerItems[i]);
        }
    } else {
        const std::vector<int>& list =
            pack.configList == 9 ? config.list9 : (pack.configList == 11 ? config.list11 : config.list17);
        m_items = sixEntries(list, pack.configList);
    }
    // Three known item types with counts above 0; a cell that does not read gives zeros.
    for (int i = 0; i < 3; ++i) {
        const int type = m_items[static_cast<std::size_t>(i)];
        if (type < 0 || type > 4 || m_items[static_cast<std::size_t>(i + 3)] <= 0) {
            kelno::logTag("Shop",
                          "column %d of Config/GameConfig_ios.csv does not read as three items and their counts: "
                          "the pack of kind %d is not offered",
                          pack.configList, pack.kind);
            return false;
        }
    }
    return true;
}

// The three items' words share one size: the largest, up to their own, at which the three rows
// stand side by side within the layout's span with at least ITEM_GAP between them. The items keep the
// layout's even steps when their words are no smaller there; otherwise each item stands over its
// words, which take the room they need (a pack with a long row, "Pig coins x3000", beside short ones).
void TimeLimitGiftLayer::addItems(Node* background, const Pack& pack) {
    const float width = background->getContentSize().width;
    const bool pauseMenu = pack.kind >= PAUSE_MENU_KIND;
    const ItemRow& row = pauseMenu ? PAUSE_MENU_ROW : OFFER_ROW;
    const float spacing = width * row.step;
    std::array<ItemWords, 3> words;
    std::array<Node*, 3> items{};
    std::array<float, 3> rowWidths{}; // in the background's points, at the words' own size
    float slotScale = 1.0f;
    float total = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        items[i] = createItem(m_items[i], m_items[i + 3], words[i]);
        items[i]->setScale(row.scale);
        background->addChild(items[i], ITEM_Z);
        rowWidths[i] = std::max(words[i].width() * row.scale, 1.0f);
        slotScale = std::min(slotScale, (spacing - ITEM_GAP) / rowWidths[i]);
        total += rowWidths[i];
    }
    const float left = width * row.firstX - (spacing - ITEM_GAP) / 2;
    const float span = spacing * static_cast<float>(words.size()) - ITEM_GAP;
    const float gaps = ITEM_GAP * static_cast<float>(words.size() - 1);
    const float packedScale = std::min(1.0f, (span - gaps) / total);
    const bool evenSteps = slotScale >= packedScale;
    const float wordsScale = evenSteps ? slotScale : packedScale;
    // Packed rows share what room is left over as equal gaps.
    const float gap = ITEM_GAP + (span - gaps - total * wordsScale) / static_cast<float>(words.size() - 1);
    float x = left;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const float rowWidth = rowWidths[i] * wordsScale;
        const float centre = evenSteps ? width * row.firstX + spacing * static_cast<float>(i) : x + rowWidth / 2;
        items[i]->setPosition(Vec2(centre, row.y));
        x += rowWidth + gap;
    }
    const float wordsY = pauseMenu ? PAUSE_MENU_WORDS_Y : OFFER_WORDS_Y;
    for (const ItemWords& itemWords : words) {
        itemWords.place(wordsY, wordsScale);
    }
}

Node* TimeLimitGiftLayer::createItem(int type, int count, ItemWords& words) {
    Node* item = Node::create();
    const ItemLook look = itemLook(type, m_kind);
    ZyLongClickButton* button = ZyLongClickButton::create("images/hero/unlockhero_qn.png");
    if (button != nullptr) {
        if (look.picture != nullptr) {
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(look.picture)) {
                button->setSpriteFrame(frame);
            } else {
                kelno::logTag("Shop", "the sprite frame %s is missing", look.picture);
            }
        }
        button->setEffectType(ZySpriteButton::EFFECT_GREY);
        button->setTag(look.tag);
        button->setTouchDownCallback(this, zylongclick_selector(TimeLimitGiftLayer::onItemPressed));
        button->setClickCallback(this, zylongclick_selector(TimeLimitGiftLayer::onItemReleased));
        Sprite* bubble = frameSprite("timelimit_item_pao.png");
        bubble->setScale(BUBBLE_SCALE);
        bubble->setPosition(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        button->addChild(bubble, BUBBLE_Z);
        item->addChild(button);
    }
    Sprite* label = frameSprite(look.label);
    label->setAnchorPoint(Vec2(0, 0.5f));
    item->addChild(label);
    words.label = label;
    if (Label* number = screens::charMapLabel("fonts/timelimit_font.png", 24, 36, '/', shopkit::format("/%d", count))) {
        number->setAnchorPoint(Vec2(0, 0.5f));
        item->addChild(number);
        words.count = number;
    }
    return item;
}

void TimeLimitGiftLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, 0, true);
}

void TimeLimitGiftLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool TimeLimitGiftLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void TimeLimitGiftLayer::checkVideoReady(float) {
    const Pack* pack = packOf(m_kind);
    if (pack == nullptr || pack->videoPosition == nullptr || !shopkit::isVideoReady(pack->videoPosition)) {
        return;
    }
    shopkit::setButtonGrey(m_freeButton, false);
    unschedule(CC_SCHEDULE_SELECTOR(TimeLimitGiftLayer::checkVideoReady));
    if (m_freeButton != nullptr && m_freeButton->getParent() != nullptr) {
        if (Node* hand = m_freeButton->getParent()->getChildByTag(shopkit::HAND_TAG)) {
            hand->setVisible(true);
        }
    }
}

void TimeLimitGiftLayer::onButton(ZyButton* sender) {
    handleClick(sender);
}

void TimeLimitGiftLayer::onItemPressed(ZyLongClickButton* sender) {
    handleClick(sender);
}

void TimeLimitGiftLayer::onItemReleased(ZyLongClickButton* sender) {
    if (sender != nullptr && sender->getTag() >= GEMS_ITEM_TAG) {
        removeChildByTag(TIP_TAG);
    }
}

void TimeLimitGiftLayer::handleClick(Node* sender) {
    if (!m_clickGate.accept(m_open) || sender == nullptr) {
        return;
    }
    m_open = false;
    screens::playButtonSound();
    const int tag = sender->getTag();
    switch (tag) {
    case RESUME_TAG:
        battlecalls::resumeFromPauseMenu(this);
        return;
    case UPGRADE_TAG:
        if (Zy_Utils::getInstance()->getMaxLevel() > UPGRADE_MENU_LEVEL) {
            if (UpgradeMenuLayer* menu = UpgradeMenuLayer::create(); menu != nullptr && getParent() != nullptr) {
                getParent()->addChild(menu, UPGRADE_MENU_Z);
            }
            runScaleSmallAction(true);
        } else if (LayerManager::getInstance()->restartLevel() == 1) {
            Zy_Utils::getInstance()->stopMusic();
            Zy_Utils::getInstance()->stopAllEffects();
        }
        return;
    case BACK_TAG:
        LayerManager::getInstance()->backToChoose();
        return;
    case CLOSE_TAG:
        runScaleSmallAction(true);
        return;
    default:
        break;
    }
    if (tag == POWER_ITEM_TAG || m_kind > 7) {
        m_open = true;
    } else if (tag >= GEMS_ITEM_TAG) {
        m_open = true;
        showItemTip(tag);
    } else {
        claim();
    }
}

void TimeLimitGiftLayer::showItemTip(int tag) {
    Sprite* tip = frameSprite("timelimit_tip_bg.png");
    tip->setPosition(Vec2(Director::getInstance()->getVisibleSize().width / 2 + 52, 245));
    Sprite* text = frameSprite(shopkit::format("timelimit_tip%d.png", tag));
    text->setPosition(Vec2(tip->getContentSize().width / 2, tip->getContentSize().height / 2));
    tip->addChild(text);
    addChild(tip, TIP_TAG, TIP_TAG);
}

void TimeLimitGiftLayer::claim() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const Pack* pack = packOf(m_kind);
    if (pack == nullptr || pack->counterKey == nullptr || utils->getVideoCount(pack->counterKey) <= 0) {
        m_open = true;
        screens::showToast("loginawardagain");
    } else if (shopkit::isVideoReady(pack->videoPosition)) {
        utils->pauseMusicForVideo();
        utils->openAD(pack->videoPosition, shopkit::keepAlive(this, &TimeLimitGiftLayer::onVideoResult));
    } else {
        m_open = true;
        screens::showToast("play_video_error");
    }
}

void TimeLimitGiftLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->resumeMusicAfterVideo();
    const Pack* pack = packOf(m_kind);
    if (result != 0 || pack == nullptr || pack->counterKey == nullptr) {
        screens::showToast("play_video_error2");
        m_open = true;
        return;
    }
    {
        // The claim used and what it gives reach the disk together.
        Zy_Utils::SaveBatch batch;
        utils->useVideoCount(pack->counterKey);
        // The packs' fixed grants, whatever their item lists show.
        if (m_kind == 0 || m_kind == PAUSE_MENU_KIND) {
            utils->addCoins(20, 0);
            utils->addPigCoins(300, 0);
            utils->addKing(1, 0);
        } else {
            utils->addPower(1);
            utils->addPigCoins(300, 0);
            utils->addCoins(20, 0);
        }
    }
    // The dialog closes; its buttons stay shut during the closing animation. Laid out as the pause
    // menu it was the battle's only way on: it leaves as the resume button does, or the battle would
    // stay frozen under a running HUD.
    if (m_kind >= PAUSE_MENU_KIND) {
        battlecalls::resumeFromPauseMenu(this);
    } else {
        runScaleSmallAction(true);
    }
}
