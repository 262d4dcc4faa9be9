#include "CDKeyLayer.h"

#include "AppInfoLayer.h"
#include "ExchangeForm.h"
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
#include "kelno/core/Workers.h"

#include "platform/HeldFolder.h"

#include <chrono>
#include <vector>

USING_NS_CC;

const char* const CDKeyLayer::ACCESS_CODE = "58475847";

namespace {

constexpr std::uint32_t CLICK_GAP_MILLIS = 300;
constexpr float POLL_SECONDS = 0.1f;
constexpr int WAIT_Z = 110;
constexpr float SUCCESS_SECONDS = 2.0f;
constexpr float ERROR_SECONDS = 1.5f;
const Size FIELD_SIZE(330, 50);
// How long a game that closes waits for a code's answer: the request's time-out and the time the
// receipt of an accepted code takes to reach the disk.
constexpr std::chrono::milliseconds REDEEM_CARRY_BOUND =
    std::chrono::seconds(kelno::EXCHANGE_TIMEOUT_SECONDS) + std::chrono::seconds(5);

// The text-table text with its one value filled in (the text is data, never a format).
std::string fillIn(const char* key, const std::string& value) {
    return screens::fillFormat(Zy_Utils::getInstance()->getText(key), value);
}

std::string heroText(int hero) {
    return fillIn("cdkey_hero_succ", Zy_Utils::getInstance()->getText(shopkit::format("tower_name_%d", hero).c_str()));
}

enum class Goods { GEMS, PIG_COINS, KING, KEYS, POWER, HERO, DOUBLE_GEMS, CHAPTER };

struct Grant {
    Goods goods;
    int amount; // the hero's id for Goods::HERO
    int source; // 1 bought
};

// One grant and its text.
std::string apply(const Grant& grant) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    const std::string amount = std::to_string(grant.amount);
    switch (grant.goods) {
    case Goods::GEMS:
        utils->addCoins(grant.amount, grant.source);
        return fillIn("cdkey_succ", amount);
    case Goods::PIG_COINS:
        utils->addPigCoins(grant.amount, grant.source);
        return fillIn("cdkey_pigcoin_succ", amount);
    case Goods::KING:
        utils->addKing(grant.amount, grant.source);
        return fillIn("cdkey_king_succ", amount);
    case Goods::KEYS:
        utils->addKeys(grant.amount, grant.source);
        return fillIn("cdkey_key_succ", amount);
    case Goods::POWER:
        utils->addPower(grant.amount);
        return fillIn("cdkey_power_succ", amount);
    case Goods::HERO:
        utils->setHeroUnlocked(grant.amount, 1);
        return heroText(grant.amount);
    case Goods::DOUBLE_GEMS:
        utils->setIntegerForKey("k15", 1);
        return utils->getText("cdkey_doublegem_succ");
    case Goods::CHAPTER:
        for (int chapter = 2; chapter <= 5; ++chapter) {
            if (utils->isChapterUnlocked(chapter) == 0) {
                utils->setChapterUnlocked(chapter, 1);
                return fillIn("cdkey_level_succ", std::to_string(chapter));
            }
        }
        return utils->getText("cdkey_level_all_succ");
    }
    return std::string();
}

// What an accepted code grants by its price; separator of the texts of several grants.
std::vector<Grant> grantsOf(int price, const char** separator) {
    *separator = ",";
    switch (price) {
    case 1:
        return {{Goods::POWER, 5, 0}};
    case 2:
        return {{Goods::KING, 10, 0}};
    case 3:
        return {{Goods::DOUBLE_GEMS, 0, 0}};
    case 4:
        return {{Goods::GEMS, 60, 1}};
    case 5:
        return {{Goods::GEMS, 140, 1}};
    case 6:
        return {{Goods::GEMS, 300, 1}};
    case 8:
        return {{Goods::CHAPTER, 0, 0}};
    case 10:
        return {{Goods::GEMS, 20, 1}, {Goods::PIG_COINS, 1000, 1}, {Goods::KING, 3, 1}};
    case 11:
        return {{Goods::GEMS, 400, 1}};
    case 12:
        return {{Goods::GEMS, 120, 1}, {Goods::POWER, 5, 0}, {Goods::PIG_COINS, 6000, 1}};
    case 13:
        return {{Goods::GEMS, 360, 1}};
    case 14:
        return {{Goods::PIG_COINS, 10000, 1}, {Goods::KING, 6, 1}, {Goods::GEMS, 20, 0}};
    case 15:
        return {{Goods::GEMS, 250, 0}, {Goods::PIG_COINS, 18000, 1}, {Goods::KEYS, 8, 1}};
    case 19:
    case 20:
    case 21:
    case 22:
        return {{Goods::HERO, price - 7, 0}};
    case 23:
    case 24:
    case 25:
    case 26:
        return {{Goods::HERO, price + 89, 0}};
    case 27:
        return {{Goods::HERO, 15, 0}, {Goods::HERO, 115, 0}};
    case 28:
        return {{Goods::HERO, 13, 0}, {Goods::HERO, 113, 0}};
    case 29:
        return {{Goods::PIG_COINS, 30000, 0}};
    case 30:
        return {{Goods::PIG_COINS, 6000, 0}};
    case 31:
        return {{Goods::PIG_COINS, 14000, 0}};
    case 32:
        return {{Goods::PIG_COINS, 40000, 0}};
    case 33:
        return {{Goods::KING, 5, 0}};
    case 34:
        return {{Goods::KING, 3, 0}};
    case 60:
        *separator = "";
        return {{Goods::KEYS, 8, 0}, {Goods::GEMS, 10, 1}};
    case 100:
        return {{Goods::GEMS, 20, 1}};
    case 600:
        return {{Goods::GEMS, 60, 1}};
    case 1200:
        return {{Goods::GEMS, 140, 1}};
    case 2400:
        return {{Goods::GEMS, 300, 1}};
    default:
        return price >= 2900 ? std::vector<Grant>{{Goods::GEMS, 400, 1}} : std::vector<Grant>{};
    }
}

} // namespace

CDKeyLayer* CDKeyLayer::create() {
    return createAutoreleased<CDKeyLayer>();
}

CDKeyLayer::CDKeyLayer() : m_codeInput(nullptr), m_lastClickMillis(0) {}

bool CDKeyLayer::init() {
    if (!BaseDialogLayer::init(0)) {
        return false;
    }
    m_lastClickMillis = 0;
    shopkit::loadSheet(exchangeform::SHEET);
    exchangeform::addFrame(m_contentNode, 505, 150, Size(500, 300), -35, "cdkey_title", this,
                           zybutton_selector(CDKeyLayer::onSubmit));
    m_codeInput = ui::EditBox::create(FIELD_SIZE, frameScale9Sprite("exchange_edit.png", FIELD_SIZE));
    if (m_codeInput != nullptr) {
        m_codeInput->setFontColor(exchangeform::INPUT_COLOUR);
        m_codeInput->setFont(shopkit::FONT, 24);
        m_codeInput->setPosition(Vec2(0, 50));
        m_contentNode->addChild(m_codeInput, 1);
    }
    if (Label* tip = exchangeform::text("cdkey_tip", 18, exchangeform::TEXT_GREY)) {
        tip->setPosition(Vec2(0, 0));
        m_contentNode->addChild(tip, 1);
    }
    exchangeform::addSubmitButton(m_contentNode, Vec2(0, -90), this, zybutton_selector(CDKeyLayer::onSubmit));
    runScaleBigAction();
    return true;
}

void CDKeyLayer::onEnter() {
    BaseDialogLayer::onEnter();
    addTouchListener(this, -1, true);
}

void CDKeyLayer::onExit() {
    BaseDialogLayer::onExit();
    removeTouchListener(this);
}

bool CDKeyLayer::onTouchBegan(Touch*, Event*) {
    return true;
}

void CDKeyLayer::onSubmit(ZyButton* sender) {
    if (!m_open) {
        return;
    }
    Zy_Utils* utils = Zy_Utils::getInstance();
    const std::uint32_t now = utils->getCurrentMillis();
    if (now - m_lastClickMillis < CLICK_GAP_MILLIS) {
        return;
    }
    m_lastClickMillis = now;
    if (sender == nullptr) {
        return;
    }
    if (sender->getTag() == CLOSE_TAG) {
        removeFromParent();
        return;
    }
    if (sender->getTag() != SUBMIT_TAG || m_codeInput == nullptr) {
        return;
    }
    if (utils->getToday() == 0) {
        screens::showToast("neterror");
        return;
    }
    m_code = m_codeInput->getText();
    if (m_code == ACCESS_CODE) {
        AppInfoLayer::show(AppInfoLayer::create());
        return;
    }
    if (m_code.empty()) {
        screens::showToast("cdkey_error");
        return;
    }
    if (!HeldFolder::stillHeld()) {
        // The receipt of an accepted code could not be kept: the server would use the code up and the
        // player would get nothing for it. The code is not sent.
        kelno::logTag("Shop", "the writable folder is no longer the one this game holds; the redeem code is not sent");
        screens::showToast("cdkey_error");
        return;
    }
    m_open = false;
    ShadeLayer* wait = ShadeLayer::create();
    wait->setOpacity(200);
    if (Label* label = exchangeform::text("cdkey_wait", 22, Color3B::WHITE)) {
        label->setPosition(Vec2(Director::getInstance()->getVisibleSize().width / 2, 320));
        wait->addChild(label);
    }
    addChild(wait, WAIT_Z, WAIT_TAG);
    schedule(CC_SCHEDULE_SELECTOR(CDKeyLayer::checkResult), POLL_SECONDS);
    m_request = std::make_shared<Request>();
    m_request->folder = FileUtils::getInstance()->getWritablePath();
    requestRedeem(m_request, m_code);
}

void CDKeyLayer::requestRedeem(const std::shared_ptr<Request>& request, const std::string& code) {
    // Made here, on the main thread: the worker reads nothing of the process's state, which may be
    // gone by the time a late answer arrives.
    const std::string address = kelno::exchangeAddress(code);
    // The worker touches only the shared request and the receipt's own file; the main thread's poll
    // takes the answer. A game that closes meanwhile waits for it, so that an accepted code's receipt
    // is on disk before the process ends.
    const bool started = kelno::startWorker(
        "a redeem code's answer",
        [request, code, address]() {
            kelno::exchangeAt(request->result, address);
            if (request->result.state == 1) {
                // The server has used the code up: kept on disk before anything else can stop the game.
                RedeemReceipt(code, request->result.price).write(request->folder);
                kelno::passKillPoint("redeem-answered");
            }
            request->ready.store(true, std::memory_order_release);
        },
        REDEEM_CARRY_BOUND);
    if (!started) {
        // Nothing was sent: the poll shows the code as failed.
        request->result.state = 4;
        request->ready.store(true, std::memory_order_release);
    }
}

void CDKeyLayer::checkResult(float) {
    if (!m_request || !m_request->ready.load(std::memory_order_acquire)) {
        return;
    }
    unschedule(CC_SCHEDULE_SELECTOR(CDKeyLayer::checkResult));
    removeChildByTag(WAIT_TAG);
    const kelno::ExchangeResult result = m_request->result;
    const std::string folder = m_request->folder;
    m_request.reset();
    m_open = true;
    if (result.state == 1) {
        grantReceipt(RedeemReceipt(m_code, result.price), folder, true);
    } else {
        shopkit::showToastText(Zy_Utils::getInstance()->getText("cdkey_error"), ERROR_SECONDS);
    }
}

void CDKeyLayer::grantRedeemed(int price) {
    std::string text;
    float seconds = 0;
    if (grantPrice(price, text, seconds)) {
        shopkit::showToastText(text, seconds);
    }
}

bool CDKeyLayer::grantPrice(int price, std::string& text, float& seconds) {
    const char* separator = ",";
    const std::vector<Grant> grants = grantsOf(price, &separator);
    if (grants.empty()) {
        if (price == 18) {
            return false; // an accepted code of this price grants nothing and says nothing
        }
        text = price <= 99 ? std::string(Zy_Utils::getInstance()->getText("cdkey_error")) : fillIn("cdkey_succ", "0");
        seconds = price <= 99 ? ERROR_SECONDS : SUCCESS_SECONDS;
        return true;
    }
    text.clear();
    for (const Grant& grant : grants) {
        text += (text.empty() ? "" : separator) + apply(grant);
    }
    seconds = SUCCESS_SECONDS;
    return true;
}

void CDKeyLayer::grantReceipt(const RedeemReceipt& receipt, const std::string& folder, bool show) {
    Zy_Utils* utils = Zy_Utils::getInstance();
    if (!receipt.isGrantable()) {
        // Not used up: the receipt stays, aside, for the player's code to be looked into.
        receipt.keepAside(folder);
        if (show) {
            shopkit::showToastText(utils->getText("cdkey_error"), ERROR_SECONDS);
        }
        return;
    }
    if (utils->isInSavedList(savekey::GRANTED_REDEEM_CODES, receipt.getId())) {
        // Its grant was saved before the game stopped; only the receipt was left.
        receipt.remove(folder);
        return;
    }
    std::string text;
    float seconds = 0;
    bool shown = false;
    bool kept = false;
    {
        Zy_Utils::SaveBatch batch;
        shown = grantPrice(receipt.getPrice(), text, seconds);
        utils->addToSavedList(savekey::GRANTED_REDEEM_CODES, receipt.getId(), savekey::GRANTED_REDEEM_CODES_KEPT);
        kept = batch.close();
    }
    if (kept) {
        receipt.remove(folder);
    } else {
        kelno::logTag("Shop", "the grant of a redeem code is not on disk; its receipt stays for the next start");
    }
    if (show && shown) {
        shopkit::showToastText(text, seconds);
    }
}

void CDKeyLayer::grantLeftBehind() {
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    for (const RedeemReceipt& receipt : RedeemReceipt::readAll(folder)) {
        kelno::logTag("Shop", "a redeem code accepted before the game stopped (price %d) is granted now",
                      receipt.getPrice());
        grantReceipt(receipt, folder, false);
    }
}
