/*
 * A dialog that shows one page of the PAGES table at a time, building it from its JSON layout and
 * discarding it whole when a page button swaps pages. showPage adds the balance label, the free
 * video button, links to the other two pages and the layout's buy controls, and all of their
 * clicks reach handleTag. removePage clears the pointers that showPage set. Purchases go through
 * Zy_Utils::pay and free claims through openAD, both with callbacks that retain the dialog until
 * they answer. After a grant, restartLabelCounting schedules ticks that move each shown balance
 * towards the real one.
 */
#include "ShopLayer.h"

#include "LotteryTipLayer.h"
#include "PurchaseGoods.h"
#include "ScreenHelpers.h"
#include "TwoPhaseCreate.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "kelno/core/Log.h"

#include "cocostudio/CocoStudio.h"
#include "ui/CocosGUI.h"

#include <vector>

USING_NS_CC;

struct ShopLayer::Page {
    int tag; // the page button tag that builds it
    const char* layoutFile;
    int z;
    // Only the pig coin page sets this: its label becomes m_pigLabel and shows pig coins, while
    // the other pages show gems in m_gemLabel.
    bool showsPigCoins;
    Vec2 labelPosition;
    int freeTag;
    // Key of the daily video counter that getVideoCount reads and useVideoCount spends.
    const char* counterKey;
    const char* videoPosition;
    int rewardType; // reward pop-up type, which also names the currency granted
    // How much one free video grants, in the currency that rewardType selects.
    int videoAmount;
    // Buttons to the other two pages; each takes the place of the layout widget named by node and
    // carries that page's tag.
    struct Link {
        const char* node;
        const char* image;
        int tag;
    } links[2];
};

namespace {

// How often a greyed free button checks whether its video has become ready.
constexpr float POLL_SECONDS = 0.2f;
constexpr float COUNT_SECONDS = 0.01f;
constexpr int BUTTON_PRIORITY = -20;
constexpr int LABEL_Z = 1111;
// A daily count equal to this shows the "Image_times" picture instead of the number left.
constexpr int WHOLE_DAY_COUNT = 5;
const Vec2 PAGE_POSITION(10, -63);
const Vec2 HAND_OFFSET(80, 0);
const char* const FREE_BUTTON_IMAGE = "css/Shop_1/main_shop_PList.Dir/an_mianfeilingqu2.png";

const ShopLayer::Page PAGES[] = {
    {ShopLayer::GEM_PAGE_TAG, "css/Shop_1/Shop_Diamond_ios.json", 0, false, Vec2(-236, 138), ShopLayer::GEM_FREE_TAG,
     "k367", "store_mfzs", LotteryTipLayer::GEMS, 20,
     {{"discount_btn", "shop_tool_pre.png", ShopLayer::DISCOUNT_PAGE_TAG},
      {"pigcoin_btn", "shop_pig_coin_pre.png", ShopLayer::PIG_COIN_PAGE_TAG}}},
    {ShopLayer::PIG_COIN_PAGE_TAG, "css/Shop_1/Pig_Coin_ios.json", 5, true, Vec2(-231, 138),
     ShopLayer::PIG_COIN_FREE_TAG, "k368", "store_pig_mfzb", LotteryTipLayer::PIG_COINS, 300,
     {{"discount_btn", "shop_tool_pre.png", ShopLayer::DISCOUNT_PAGE_TAG},
      {"diamond_btn", "shop_gem_pre.png", ShopLayer::GEM_PAGE_TAG}}},
    {ShopLayer::DISCOUNT_PAGE_TAG, "css/Shop_1/Shop_Discount_ios.json", 0, false, Vec2(-236, 138),
     ShopLayer::DISCOUNT_FREE_TAG, "k369", "store_king_mfzs", LotteryTipLayer::KING, 1,
     {{"diamond_btn", "shop_gem_pre.png", ShopLayer::GEM_PAGE_TAG},
      {"pigcoin_btn", "shop_pig_coin_pre.png", ShopLayer::PIG_COIN_PAGE_TAG}}},
};

// A linear search by page tag or, with byFreeTag, by free button tag. It returns null when nothing
// matches, so callers that dereference the result pass only tags from PAGES.
const ShopLayer::Page* pageWith(int tag, bool byFreeTag) {
    for (const ShopLayer::Page& page : PAGES) {
        if ((byFreeTag ? page.freeTag : page.tag) == tag) {
            return &page;
        }
    }
    return nullptr;
}

} // namespace

ShopLayer* ShopLayer::create() {
    return createAutoreleased<ShopLayer>();
}

bool ShopLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    // The pointers are reset before the first page is built, so the null checks in the tick and
    // poll methods hold from the start.
    m_pageRoot = nullptr;
    m_shownPage = -1;
    m_gemLabel = nullptr;
    m_pigLabel = nullptr;
    m_freeButton = nullptr;
    m_pendingVideoTag = 0;
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The shown values start at the real balances, so a later count covers only what a grant adds.
    m_displayedGems.setShown(utils->getCoins());
    m_displayedPigCoins.setShown(utils->getPigCoins());
    shopkit::loadSheet("css/Shop_1/main_shop.plist");
    showGemPage();
    if (ZyButton* close = shopkit::fileButton("images/close.png")) {
        close->setPosition(Vec2(370, 210));
        close->setTag(CLOSE_TAG);
        close->setEffectType(ZySpriteButton::EFFECT_GREY);
        close->setTouchPriority(BUTTON_PRIORITY);
        close->setCallback(this, zybutton_selector(ShopLayer::onButton));
        // At z 22 the close button stays above any page root, which sits at z 0 or 5.
        m_contentNode->addChild(close, 22);
    }
    runScaleBigAction();
    return true;
}

void ShopLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, 0, true);
}

void ShopLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool ShopLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void ShopLayer::showGemPage() {
    showPage(*pageWith(GEM_PAGE_TAG, false));
}

void ShopLayer::showPigCoinPage() {
    showPage(*pageWith(PIG_COIN_PAGE_TAG, false));
}

void ShopLayer::showDiscountPage() {
    showPage(*pageWith(DISCOUNT_PAGE_TAG, false));
}

void ShopLayer::removePage() {
    if (m_pageRoot == nullptr) {
        return;
    }
    // Only the pig page's tick is stopped here. A gem count may keep running with no label, since
    // tickGemLabel skips a null label.
    if (m_shownPage == PIG_COIN_PAGE_TAG) {
        unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickPigLabel));
        m_pigLabel = nullptr;
    } else {
        m_gemLabel = nullptr;
    }
    m_pageRoot->removeFromParent();
    m_pageRoot = nullptr;
    m_freeButton = nullptr;
    // At -1, pageWith matches no page.
    m_shownPage = -1;
}

void ShopLayer::endCountingOnShownPage() {
    // The next page's label shows the balance, so its count (a later grant's) starts from there.
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (m_shownPage == PIG_COIN_PAGE_TAG) {
        unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickPigLabel));
        m_displayedPigCoins.setShown(utils->getPigCoins());
    } else {
        unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickGemLabel));
        m_displayedGems.setShown(utils->getCoins());
    }
}

void ShopLayer::showPage(const Page& page) {
    m_freeButton = nullptr;
    // Any running readiness poll belongs to the previous page's free button, which is gone.
    unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::onVideoReadyTick));

    Node* root = cocostudio::GUIReader::getInstance()->widgetFromJsonFile(page.layoutFile);
    // A missing layout falls back to an empty node, so every findWidget below returns null.
    if (root == nullptr) {
        kelno::logTag("Shop", "the layout %s is missing", page.layoutFile);
        root = Node::create();
    }
    root->setPosition(PAGE_POSITION);
    m_contentNode->addChild(root, page.z);
    m_pageRoot = root;
    m_shownPage = page.tag;

    Zy_Utils* utils = Zy_Utils::getInstance();
    const int balance = page.showsPigCoins ? utils->getPigCoins() : utils->getCoins();
    if (Label* label = screens::systemLabel(shopkit::format("%d", balance), 25)) {
        label->setPosition(page.labelPosition);
        root->addChild(label, LABEL_Z);
        (page.showsPigCoins ? m_pigLabel : m_gemLabel) = label;
    }

    Node* top = shopkit::findWidget(root, "top_bg");
    // findWidget accepts a null top and returns null, so a layout without "top_bg" gets no free
    // button.
    Node* placeholder = shopkit::findWidget(top, "btn_get");
    if (top != nullptr && placeholder != nullptr) {
        placeholder->setVisible(false);
        if (ZyButton* free = shopkit::fileButton(FREE_BUTTON_IMAGE)) {
            free->setPosition(placeholder->getPosition());
            top->addChild(free);
            free->setTag(page.freeTag);
            free->setEffectType(ZySpriteButton::EFFECT_GREY);
            free->setCallback(this, zybutton_selector(ShopLayer::onButton));
            m_freeButton = free;
        }
    }

    const int count = utils->getVideoCount(page.counterKey);
    shopkit::showDailyCount(top, count, count == WHOLE_DAY_COUNT);
    // With no claims left, the button is grey and gets no hand. With claims left but no ready
    // video, the button is grey, the hand is hidden, and a poll every 0.2 s waits for
    // onVideoReadyTick to restore both.
    if (count < 1) {
        shopkit::setButtonGrey(m_freeButton, true);
    } else {
        Node* hand = shopkit::addPointingHand(m_freeButton, HAND_OFFSET);
        if (!shopkit::isVideoReady(page.videoPosition)) {
            shopkit::setButtonGrey(m_freeButton, true);
            if (hand != nullptr) {
                hand->setVisible(false);
            }
            schedule(CC_SCHEDULE_SELECTOR(ShopLayer::onVideoReadyTick), POLL_SECONDS);
        }
    }

    for (const Page::Link& link : page.links) {
        Node* place = shopkit::findWidget(root, link.node);
        ZyButton* button = ZyButton::createWithSpriteFrameName(link.image, link.image);
        if (place == nullptr || button == nullptr) {
            kelno::logTag("Shop", "the page button %s (%s) is missing", link.node, link.image);
            continue;
        }
        // The placeholder may sit deeper in the layout, so its position goes through world space
        // into the space of the root, where the button is added.
        button->setPosition(root->convertToNodeSpace(place->getParent()->convertToWorldSpace(place->getPosition())));
        button->setTag(link.tag);
        button->setTouchPriority(BUTTON_PRIORITY);
        button->setCallback(this, zybutton_selector(ShopLayer::onButton));
        root->addChild(button);
    }
    // These tags reach handleTag, which looks each one up with PurchaseGoods::shopPayId.
    shopkit::wireBuyControls(root, {5555, 6666, 7777, 8888, 9999, 10000, 11000, 12000, 13000, 14000},
                             [this](int tag) { handleTag(tag); });
}

void ShopLayer::onVideoReadyTick(float) {
    const Page* page = pageWith(m_shownPage, false);
    // Until the video is ready the poll returns early and stays scheduled.
    if (page == nullptr || m_freeButton == nullptr || !shopkit::isVideoReady(page->videoPosition)) {
        return;
    }
    shopkit::setButtonGrey(m_freeButton, false);
    unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::onVideoReadyTick));
    if (Node* hand = m_freeButton->getParent()->getChildByTag(shopkit::HAND_TAG)) {
        hand->setVisible(true);
    }
}

void ShopLayer::onButton(ZyButton* sender) {
    if (sender != nullptr) {
        handleTag(sender->getTag());
    }
}

void ShopLayer::handleTag(int tag) {
    // Clicks are dropped while m_open is clear.
    if (!m_open) {
        return;
    }
    switch (tag) {
    case PIG_COIN_PAGE_TAG:
    case DISCOUNT_PAGE_TAG:
    case GEM_PAGE_TAG:
        // This must run before removePage, which resets m_shownPage to -1 and would make it treat
        // every page as a gem page.
        endCountingOnShownPage();
        removePage();
        showPage(*pageWith(tag, false));
        return;
    case CLOSE_TAG:
        runScaleSmallAction(true);
        return;
    default:
        break;
    }
    // A tag with a pay id is a purchase, and its tag comes back in onPayResult. Otherwise a free
    // button tag starts its page's video, and any other tag does nothing.
    if (const int payId = PurchaseGoods::shopPayId(tag)) {
        Zy_Utils::getInstance()->pay(payId, tag, shopkit::keepAlive(this, &ShopLayer::onPayResult));
    } else if (const Page* page = pageWith(tag, true)) {
        startFreeVideo(*page);
    }
}

void ShopLayer::startFreeVideo(const Page& page) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // The daily count is checked before readiness, so a day with no claims left shows its own
    // toast even when no video is ready.
    if (utils->getVideoCount(page.counterKey) < 1) {
        screens::showToast("loginawardagain");
    } else if (!shopkit::isVideoReady(page.videoPosition)) {
        screens::showToast("play_video_error");
    } else {
        // The page is remembered by its free tag, so the result grants that page even if another
        // page is shown when the answer arrives.
        m_pendingVideoTag = page.freeTag;
        utils->pauseMusicForVideo();
        utils->openAD(page.videoPosition, shopkit::keepAlive(this, &ShopLayer::onVideoResult));
    }
}

void ShopLayer::onVideoResult(int, int result) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    // Music resumes whatever the result. A nonzero result spends no claim and grants nothing.
    utils->resumeMusicAfterVideo();
    if (result != 0) {
        screens::showToast("play_video_error2");
        return;
    }
    const Page* page = pageWith(m_pendingVideoTag, true);
    if (page != nullptr) {
        utils->useVideoCount(page->counterKey);
        // rewardType picks the currency: gems and king items by name, and any other type pig
        // coins.
        if (page->rewardType == LotteryTipLayer::GEMS) {
            utils->addCoins(page->videoAmount, 0);
        } else if (page->rewardType == LotteryTipLayer::KING) {
            utils->addKing(page->videoAmount, 0);
        } else {
            utils->addPigCoins(page->videoAmount, 0);
        }
        // Only the page that the video belongs to is rebuilt, which refreshes its daily count and
        // free button.
        if (m_shownPage == page->tag) {
            removePage();
            showPage(*page);
        }
    }
    // Both counts restart from the shown values; for example, gems shown at 100 after a 20-gem
    // grant step through 101, 102 and so on up to 120.
    restartLabelCounting();
    if (page != nullptr) {
        shopkit::addToRunningScene(LotteryTipLayer::create(page->rewardType, page->videoAmount, 0),
                                   shopkit::REWARD_POPUP_Z);
    }
}

void ShopLayer::onPayResult(int result, int tag, int payType) {
    // Only a result of 0 grants; any other result leaves the balances and labels unchanged.
    if (result != 0) {
        return;
    }
    grantPurchase(tag, payType);
    restartLabelCounting();
}

void ShopLayer::grantPurchase(int tag, int payType) {
    // The pay id is looked up again from the tag, and a tag without one grants nothing.
    if (const int payId = PurchaseGoods::shopPayId(tag)) {
        PurchaseGoods::grant(payId, tag, payType);
    }
}

void ShopLayer::restartLabelCounting() {
    Zy_Utils* utils = Zy_Utils::getInstance();
    unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickGemLabel));
    if (m_displayedGems.start(utils->getCoins(), false)) {
        schedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickGemLabel), COUNT_SECONDS);
    }
    unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickPigLabel));
    // Pig coins use proportional steps: a 300-coin grant moves 300 / 150 = 2 per tick and ends one
    // coin at a time, while gems always move by 1.
    if (m_displayedPigCoins.start(utils->getPigCoins(), true)) {
        schedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickPigLabel), COUNT_SECONDS);
    }
}

void ShopLayer::tickGemLabel(float) {
    // The tick that reaches the balance also writes it, so the label ends on the exact value.
    if (!m_displayedGems.tick(Zy_Utils::getInstance()->getCoins(), false)) {
        unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickGemLabel));
    }
    // m_gemLabel is null while the pig coin page is shown, and the gem count still advances then.
    if (m_gemLabel != nullptr) {
        m_gemLabel->setString(shopkit::format("%d", m_displayedGems.getShown()));
    }
}

void ShopLayer::tickPigLabel(float) {
    // removePage stops this tick when the pig page goes, so it runs only while that page is shown.
    if (!m_displayedPigCoins.tick(Zy_Utils::getInstance()->getPigCoins(), true)) {
        unschedule(CC_SCHEDULE_SELECTOR(ShopLayer::tickPigLabel));
    }
    if (m_pigLabel != nullptr) {
        m_pigLabel->setString(shopkit::format("%d", m_displayedPigCoins.getShown()));
    }
}
