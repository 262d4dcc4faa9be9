// Zy_Utils: the state the battle and its dialogs share, the text table, and the bridges to
// purchases, ads, statistics, score upload and the channel switches.
#include "Zy_Utils.h"

#include "GameRandom.h"
#include "LayerManager.h"
#include "MessageCenter.h"
#include "TwoPhaseCreate.h"

#include "PassLevelGiftLayer.h"
#include "PurchaseGoods.h"
#include "QuickShopLayer.h"
#include "SaveData.h"
#include "SaveKeys.h"
#include "ShopLayer.h"
#include "TimeLimitGiftLayer.h"
#include "Toast.h"
#include "UnlockHeroTowerLayer.h"

#include "kelno/ad/ADManager.h"
#include "kelno/ad/AdBridge.h"
#include "kelno/channel/MMChnlManager.h"
#include "kelno/core/KillPoint.h"
#include "kelno/core/Log.h"
#include "kelno/pay/PayManager.h"
#include "kelno/rank/Rank.h"
#include "kelno/stats/DataTJ.h"
#include "kelno/web/ChannelPages.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <memory>

USING_NS_CC;

namespace {

const char* const TEXT_TABLE_FILE = "strings/string.xml";
// The schedule that tries owed grants again.
const char* const OWED_RETRY_KEY = "owed-grants";
// How many tenths of a second a message waits for a screen before it is dropped.
constexpr unsigned int TOAST_WAIT_TRIES = 300;

std::string numberText(int value) {
    return std::to_string(value);
}

// rand() scaled to [0, n).
int randomBelow(int n) {
    return static_cast<int>(randomUnit() * n);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Battle state

void Zy_Utils::setBattleGold(int gold) {
    // Posts MSG_BATTLE_GOLD on every call, even when the value is unchanged, so every gold display
    // hears each kill, sale and spend.
    m_battleGold = gold;
    MessageCenter::getInstance()->postMessage(MSG_BATTLE_GOLD);
}

int Zy_Utils::getBattleGold() {
    return m_battleGold;
}

void Zy_Utils::setUnlockPause(int flag) {
    m_unlockPause = flag != 0;
    // Any nonzero flag sets the pause; the message tells the listeners whether it went on or off.
    MessageCenter::getInstance()->postMessage(flag == 1 ? MSG_UNLOCK_PAUSE_ON : MSG_UNLOCK_PAUSE_OFF);
}

bool Zy_Utils::isUnlockPause() {
    return m_unlockPause;
}

void Zy_Utils::setDialogPause(int flag) {
    m_dialogPause = flag != 0;
    MessageCenter::getInstance()->postMessage(flag == 1 ? MSG_DIALOG_PAUSE_ON : MSG_DIALOG_PAUSE_OFF);
}

bool Zy_Utils::isDialogPause() {
    return m_dialogPause;
}

void Zy_Utils::setGameSpeed(float speed) {
    m_gameSpeed = speed;
    // The Director's scheduler time scale stretches every scheduled update and action, so 2.0 runs
    // the battle at double speed and 0.5 at half; the stored value is only what getGameSpeed
    // reports.
    Director::getInstance()->getScheduler()->setTimeScale(speed);
}

float Zy_Utils::getGameSpeed() {
    return m_gameSpeed;
}

// ---------------------------------------------------------------------------------------------
// Texts

void Zy_Utils::loadTextTable() {
    // The file is read as a cocos2d ValueMap of key to value; a missing or unreadable file gives
    // an empty map and so no texts.
    const ValueMap table = FileUtils::getInstance()->getValueMapFromFile(TEXT_TABLE_FILE);
    for (const auto& entry : table) {
        // Only string values enter the table; any other type is skipped, so its key reads as the
        // empty text. A key loaded before is overwritten.
        if (entry.second.getType() == Value::Type::STRING) {
            m_texts[entry.first] = entry.second.asString();
        }
    }
}

const char* Zy_Utils::getText(const char* key) {
    auto found = m_texts.find(key);
    // The pointer points into the stored string, so it stays readable while that table entry is
    // not replaced.
    return found == m_texts.end() ? "" : found->second.c_str();
}

Color3B Zy_Utils::getTextColor() {
    // Every text is drawn in black, whatever its key.
    return Color3B(0, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Purchases

std::string Zy_Utils::payOrderData(int number, int tag) {
    // The order's number comes first, then its tag: number 7 and tag 3 give "7:3", which
    // readPayOrderData reads back.
    return std::to_string(number) + ":" + std::to_string(tag);
}

bool Zy_Utils::readPayOrderData(const std::string& userData, int& number, int& tag) {
    char rest = 0;
    // The trailing %c makes any extra text count as a third field, so only a full "NUMBER:TAG"
    // returns 2: "7:3" passes, "7:3x" gives 3 and "7" gives 1, and both fail.
    return std::sscanf(userData.c_str(), "%d:%d%c", &number, &tag, &rest) == 2;
}

bool Zy_Utils::canCredit(int payId, int tag) {
    PurchaseGoods::Goods goods;
    // Goods that are not found, or that give nothing, cannot overflow a balance, so they never
    // block an order.
    if (!PurchaseGoods::find(payId, tag, getDefaultPayType(), goods) || goods.amount <= 0) {
        return true;
    }
    int balance = 0;
    switch (goods.kind) {
    case PurchaseGoods::Kind::GEMS:
        balance = m_coins;
        break;
    case PurchaseGoods::Kind::PIG_COINS:
        balance = m_pigCoins;
        break;
    case PurchaseGoods::Kind::KING:
        balance = getKingCount();
        break;
    case PurchaseGoods::Kind::POWER:
        // Unlimited power counts as an empty balance, so any amount of power fits.
        balance = isPowerUnlimited() == 1 ? 0 : getPower();
        break;
    default:
        return true;
    }
    // INT_MAX - amount cannot overflow because amount is above 0 here. For example, a balance of
    // INT_MAX - 5 with an amount of 10 fails, since INT_MAX - 5 > INT_MAX - 10.
    return balance <= INT_MAX - goods.amount;
}

void Zy_Utils::pay(int payId, int tag, PayCallback callback) {
    if (!kelno::pay::PayManager::getDefaultFeeInfo()) {
        // No fee table: the pay manager orders nothing and no answer will come.
        kelno::logTag("Zy_Utils", "no fee table: pay id %d is not ordered", payId);
        return;
    }
    if (!canCredit(payId, tag)) {
        // Refused before the player pays: the balance could not take what it buys.
        kelno::logTag("Zy_Utils", "pay id %d is not ordered: the balance cannot take what it gives", payId);
        showToast("pay_balance_full");
        return;
    }
    // Numbers rise by one per order, so two orders of the same pay id and tag still tell their
    // answers apart.
    const int number = m_nextPayOrder++;
    // The order is stored before orderPay so that an answer given during orderPay already finds
    // it.
    m_payOrders.push_back({number, payId, tag, std::move(callback)});
    kelno::pay::PayManager::orderPay(payId, payOrderData(number, tag));
}

void Zy_Utils::payCallBack(kelno::pay::PayParams params) {
    m_payResult = params.getPayResult();
    m_payType = params.getPayType();
    const int payId = params.getPayId();
    // The order this answer belongs to; an answer that arrives again finds none.
    int number = 0;
    int tag = 0;
    // Without a matching order, this default keeps the answer's pay id, tag 0 and no callback, so
    // the goods are granted by PurchaseGoods.
    PayOrder order{0, payId, 0, nullptr};
    if (readPayOrderData(params.getUserData(), number, tag)) {
        // The tag is taken from the user data even when no order waits, so a purchase from an
        // earlier run is granted with the tag it was bought with.
        order.tag = tag;
        auto found = std::find_if(m_payOrders.begin(), m_payOrders.end(), [number, payId](const PayOrder& waiting) {
            return waiting.number == number && waiting.payId == payId;
        });
        if (found != m_payOrders.end()) {
            // The order is taken out of the list, so a second answer to the same order finds
            // nothing and cannot reach its callback twice.
            order = std::move(*found);
            m_payOrders.erase(found);
        }
    }
    // Pay type 1 is handed on as 11; every other type passes through unchanged.
    const int payType = m_payType == 1 ? 11 : m_payType;
    if (m_payResult != 0) {
        // Result 2 is counted as a cancel and any other nonzero result as a failure; either way
        // the store's reason is shown and nothing is granted.
        kelno::tj::event(m_payResult == 2 ? "paycancle" : "payfail", numberText(payId));
        kelno::makeText(params.getReason());
        if (order.callback) {
            order.callback(m_payResult, order.tag, payType);
        }
        return;
    }
    const std::string& transaction = params.getOrderId();
    // The saved list of granted transaction ids blocks a second grant when the store delivers a
    // kept purchase again.
    if (!transaction.empty() && isPurchaseGranted(transaction)) {
        // Kept before the game stopped, not yet finished at the store: finished now, not granted again.
        kelno::logTag("Zy_Utils", "the purchase of transaction %s was granted before; it is finished now",
                      transaction.c_str());
        kelno::pay::PayManager::finishTransaction(params);
        return;
    }
    PurchaseGoods::Goods goods;
    const bool sold = PurchaseGoods::find(payId, order.tag, payType, goods);
    // Without a callback or goods, nothing can grant the purchase; it stays with the store, which
    // is never told it is finished.
    if (!order.callback && !sold) {
        // Nothing here can grant it: it stays with the store, which delivers it again.
        kelno::logTag("Zy_Utils", "transaction %s paid for pay id %d, which is not sold here; it is not finished",
                      transaction.c_str(), payId);
        return;
    }
    if (sold && !goods.readable) {
        // A grant of nothing would use the purchase up: it waits with the store for tables that read.
        kelno::logTag("Zy_Utils",
                      "transaction %s paid for pay id %d, whose amount does not read from the game's tables; it is "
                      "neither granted nor finished, and the store delivers it again at the next start",
                      transaction.c_str(), payId);
        showToast("pay_goods_later");
        if (order.callback) {
            // The dialog gets result 1, a failure, so it shows no goods, and the transaction is
            // left unfinished.
            order.callback(1, order.tag, payType);
        }
        return;
    }
    // The grant is written first and the store is told only afterwards, so a stop between the two
    // steps still finds the id on record at the next start.
    if (!keepPurchase(params, order, payType)) {
        oweGrant(params, order.tag, payType);
        return;
    }
    // Reached only after the grant is on disk.
    finishKeptPurchase(params);
}

void Zy_Utils::finishKeptPurchase(const kelno::pay::PayParams& params) {
    const int payId = params.getPayId();
    const float price = getPayPrice(payId);
    // The price from the fee table is passed as both amounts, together with the answer's own pay
    // type rather than the mapped one.
    kelno::tj::pay(price, price, params.getPayType());
    kelno::tj::event("paysucc", numberText(payId));
    kelno::passKillPoint("purchase-kept");
    // After this, the store no longer delivers the transaction, so it must be the last step.
    kelno::pay::PayManager::finishTransaction(params);
}

bool Zy_Utils::keepPurchase(const kelno::pay::PayParams& params, PayOrder& order, int payType) {
    // The batch holds the transaction id and the goods together: if the write fails, closeOrUndo
    // takes both back, so no id is ever on record without its goods.
    SaveBatch batch;
    // The id is recorded before the grant but inside the same batch, so the order of the two steps
    // does not matter for the disk.
    rememberGrantedPurchase(params.getOrderId());
    if (order.callback) {
        // The dialog that ordered grants, and shows what it gave.
        order.callback(0, order.tag, payType);
    } else {
        // Without a dialog, PurchaseGoods applies the goods directly, for purchases delivered
        // again and for owed retries.
        PurchaseGoods::grant(params.getPayId(), order.tag, payType);
    }
    return batch.closeOrUndo();
}

void Zy_Utils::oweGrant(const kelno::pay::PayParams& params, int tag, int payType) {
    const std::string& transaction = params.getOrderId();
    // A transaction already owed is not added twice. An empty id never matches, so each failure
    // without an id adds its own entry.
    const bool known = std::any_of(m_owedGrants.begin(), m_owedGrants.end(), [&transaction](const OwedGrant& owed) {
        return !transaction.empty() && owed.params.getOrderId() == transaction;
    });
    if (!known) {
        m_owedGrants.push_back({params, tag, payType});
    }
    kelno::logTag("Zy_Utils",
                  "the grant of transaction %s (pay id %d) cannot be saved; it is taken back and owed: the game "
                  "tries again every %.0f s, and the store, which keeps the transaction unfinished, delivers it "
                  "again at the next start",
                  transaction.c_str(), params.getPayId(), static_cast<double>(OWED_RETRY_SECONDS));
    showToast("save_failed");
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    // Only one retry schedule runs however many grants are owed; retryOwedGrants removes it once
    // the list is empty.
    if (!scheduler->isScheduled(OWED_RETRY_KEY, this)) {
        scheduler->schedule(
            [](float) {
                // The schedule goes through s_instance instead of this, so after destroyInstance a
                // pending tick does nothing.
                if (s_instance) {
                    s_instance->retryOwedGrants();
                }
            },
            this, OWED_RETRY_SECONDS, false, OWED_RETRY_KEY);
    }
}

void Zy_Utils::retryOwedGrants() {
    std::vector<OwedGrant> owed;
    // The list is emptied first; whatever still fails is put back from the failing entry on, so
    // nothing is lost or retried twice in the same tick.
    owed.swap(m_owedGrants);
    for (std::size_t i = 0; i < owed.size(); ++i) {
        const kelno::pay::PayParams& params = owed[i].params;
        if (isPurchaseGranted(params.getOrderId())) {
            // The store delivered it again meanwhile and that grant was kept.
            kelno::pay::PayManager::finishTransaction(params);
            continue;
        }
        // The goods themselves, not the order's dialog: the player may have left it long ago.
        PayOrder order{0, params.getPayId(), owed[i].tag, nullptr};
        if (!keepPurchase(params, order, owed[i].payType)) {
            // Still no save: this one and the rest wait for the next try.
            m_owedGrants.insert(m_owedGrants.end(), owed.begin() + static_cast<std::ptrdiff_t>(i), owed.end());
            return;
        }
        kelno::logTag("Zy_Utils", "the owed grant of transaction %s (pay id %d) is saved now",
                      params.getOrderId().c_str(), params.getPayId());
        finishKeptPurchase(params);
    }
    // Reached only when every owed grant was kept or found granted, so the retry stops.
    Director::getInstance()->getScheduler()->unschedule(OWED_RETRY_KEY, this);
}

std::vector<std::string> Zy_Utils::getOwedPurchases() const {
    // Copies of the ids, in the order the grants became owed.
    std::vector<std::string> ids;
    for (const OwedGrant& owed : m_owedGrants) {
        ids.push_back(owed.params.getOrderId());
    }
    return ids;
}

void Zy_Utils::showToast(const char* textKey) {
    // A purchase delivered at start arrives before the first screen is in place: the message waits for
    // a screen (a toast on a scene being replaced is never seen).
    const std::string text = getText(textKey);
    static int s_waiting = 0;
    // Each message gets its own schedule key, so several waiting messages do not replace each
    // other's schedule.
    const std::string key = "toast-" + std::to_string(++s_waiting);
    // The text is copied into the closure, so the message outlives the caller's key text.
    auto tryShow = [text]() {
        Scene* scene = Director::getInstance()->getRunningScene();
        // A running scene is not enough: the message waits until the screen layer tagged
        // SCREEN_TAG is on it.
        if (scene == nullptr || scene->getChildByTag(LayerManager::SCREEN_TAG) == nullptr) {
            return false;
        }
        if (tower::Toast* toast = tower::Toast::create(text, 1.5f, 3, Vec2::ZERO)) {
            scene->addChild(toast, tower::Toast::Z_ORDER);
        }
        return true;
    };
    if (tryShow()) {
        return;
    }
    // The address of this static char is the scheduler target for every waiting message; only the
    // key tells them apart.
    static char s_target;
    Director::getInstance()->getScheduler()->schedule(
        [tryShow, key](float) {
            if (tryShow()) {
                Director::getInstance()->getScheduler()->unschedule(key, &s_target);
            }
        },
        &s_target, 0.1f, TOAST_WAIT_TRIES, 0.0f, false, key);
}

bool Zy_Utils::isPurchaseGranted(const std::string& transactionId) {
    return isInSavedList(savekey::GRANTED_PURCHASES, transactionId);
}

void Zy_Utils::rememberGrantedPurchase(const std::string& transactionId) {
    // Any transaction granted may come again, also long after it was finished: a copy of the store's
    // file taken then and put back delivers it anew.
    addToSavedList(savekey::GRANTED_PURCHASES, transactionId, savekey::GRANTED_PURCHASES_KEPT);
}

float Zy_Utils::getPayPrice(int payId) {
    const int fen = getPayPriceFen(payId);
    // The fee table holds prices in fen: 600 fen gives 6.0. A missing or non-positive price gives
    // -1.
    return fen > 0 ? static_cast<float>(fen / 100.0) : -1.0f;
}

int Zy_Utils::getPayPriceFen(int payId) {
    std::shared_ptr<kelno::pay::FeeInfo> fees = kelno::pay::PayManager::getDefaultFeeInfo();
    if (!fees) {
        return -1;
    }
    const int price = fees->getPrice(payId);
    // A price of 0 or below reads as -1, the same as no fee table, so callers check a single
    // value.
    return price > 0 ? price : -1;
}

float Zy_Utils::getHeroPrice(int heroId) {
    switch (heroId) {
    case 12:
        return getPayPrice(19);
    case 13:
        return getPayPrice(20);
    case 14:
        return getPayPrice(21);
    case 15:
        return getPayPrice(22);
    case 112:
        return getPayPrice(23);
    case 113:
        return getPayPrice(24);
    case 114:
        return getPayPrice(25);
    case 115:
        return getPayPrice(26);
    default:
        // A hero without a pay id costs 0, while a pay id without a price gives -1.
        return 0;
    }
}

int Zy_Utils::getDefaultPayType() {
    return kelno::pay::PayManager::getDefaultPayType();
}

int Zy_Utils::getGiftId(int position) {
    // Position 10 reads the gift sequence of position 1.
    return kelno::pay::PayManager::getGiftSequence(position == 10 ? 1 : position);
}

Layer* Zy_Utils::createGiftLayer(int position) {
    int gift = kelno::pay::PayManager::getGiftSequence(position == 10 ? 1 : position);
    if (position == 7 && (gift == 0 || gift == -1)) {
        // At position 7, a sequence of 0 or -1 falls back to gift 701.
        gift = 701;
    }
    // Gifts that are bought are offered only when their pay id has a price; otherwise no layer is
    // made and the caller gets null.
    auto priced = [this](int payId) { return getPayPriceFen(payId) != -1; };
    switch (gift) {
    case 1:
        return priced(10) && getIntegerForKey("k30", 0) == 0 ? TimeLimitGiftLayer::create(4) : nullptr;
    case 2:
        return priced(11) ? QuickShopLayer::create() : nullptr;
    case 3:
        return priced(12) ? TimeLimitGiftLayer::create(randomBelow(4)) : nullptr;
    case 4:
        return priced(13) ? createPassLevelGift() : nullptr;
    case 5:
        return priced(14) ? TimeLimitGiftLayer::create(5 + randomBelow(3)) : nullptr;
    case 6:
        return priced(15) ? TimeLimitGiftLayer::create(1) : nullptr;
    case 7:
        return UnlockHeroTowerLayer::create(-5);
    case 8:
        return ShopLayer::create();
    case 10:
    case 11:
    case 12:
        if (!priced(14)) {
            return nullptr;
        }
        // The layer index is gift - 10, plus 5 at position 5: gift 11 gives 1 elsewhere and 6 at
        // position 5.
        return TimeLimitGiftLayer::create((position == 5 ? 5 : 0) + gift - 10);
    case 99:
        return position != 5 && priced(14) ? TimeLimitGiftLayer::create(3) : nullptr;
    case 201:
        return priced(32) ? createPigCoinShop() : nullptr;
    case 701:
        return UnlockHeroTowerLayer::create(-10);
    case 702:
        return UnlockHeroTowerLayer::create(-3);
    default:
        return nullptr;
    }
}

Layer* Zy_Utils::createPassLevelGift() {
    return createAutoreleased<PassLevelGiftLayer>();
}

// ---------------------------------------------------------------------------------------------
// Ads

void Zy_Utils::openAD(const std::string& position, AdCallback callback) {
    // The callback is copied into the closure, so it lives until the ad answers.
    kelno::ad::ADManager::openAd(position, 0, [callback](kelno::ad::ADSourceItem* item, int result) {
        if (callback) {
            // Callers read only the result; with no item there is no status to hand on.
            callback(item != nullptr ? item->getStatus() : -1, result);
        }
    });
}

void Zy_Utils::showAD(const std::string& position, bool checkLevel) {
    // With checkLevel, no ad opens while the value saved under k17 (default 101) is below 106.
    if (checkLevel && getIntegerForKey("k17", 101) < 106) {
        return;
    }
    kelno::ad::ADManager::openAd(position);
}

bool Zy_Utils::isVideoReady(const std::string& position) {
    // Both the ad manager and the video bridge must report ready.
    return kelno::ad::ADManager::isAdReady(position) && AdBridge::isVungleCanPlay();
}

// ---------------------------------------------------------------------------------------------
// Statistics, score, channel switches, pages and menu hooks

void Zy_Utils::submitScore() {
    // The score sends the values saved under k17 and k33 together with the cached coin balance.
    kelno::rank::submit(getIntegerForKey("k17", 101), 0, getIntegerForKey("k33", 0), m_coins, nullptr);
}

int Zy_Utils::isLotteryOn() {
    kelno::MMChnl* channel = kelno::MMChnlManager::getInstance()->getMMChnl();
    // Without a channel, every channel switch reads as off.
    return channel == nullptr ? 0 : channel->lottery;
}

int Zy_Utils::isFreeButtonOn() {
    kelno::MMChnl* channel = kelno::MMChnlManager::getInstance()->getMMChnl();
    return channel == nullptr ? 0 : channel->freeBtn;
}

int Zy_Utils::hasActivity() {
    return kelno::getActivityUrl().empty() ? 0 : 1;
}

int Zy_Utils::hasBonus() {
    return kelno::getBonusUrl().empty() ? 0 : 1;
}

int Zy_Utils::showNotice() {
    return kelno::openNoticePage();
}

int Zy_Utils::openActivity() {
    return kelno::openActivityPage();
}

int Zy_Utils::openBonus() {
    return kelno::openBonusPage();
}

void Zy_Utils::onMenuExtra2() {
    kelno::pay::PayManager::openExtra();
}

int Zy_Utils::onMenuExtra1() {
    return 0;
}

void Zy_Utils::platformLogin() {}

void Zy_Utils::onSceneEnter() {}

int Zy_Utils::isPlatformLogin() {
    return m_platformLoginState == 1 ? 1 : 0;
}

int Zy_Utils::isGiftHidden() {
    return 0;
}

void Zy_Utils::exitGame() {
    if (kelno::pay::PayManager::hasExitDialog()) {
        // The listener is set before the dialog appears, so confirming it reaches quitApp through
        // the singleton.
        kelno::pay::PayManager::setGameExitListener([]() { Zy_Utils::getInstance()->quitApp(); });
        kelno::pay::PayManager::showExitDialog();
    } else {
        quitApp();
    }
}

void Zy_Utils::quitApp() {
    // What the frame wrote so far is on disk at once. The loop ends after this frame, and the host
    // closes the game as after any end of the loop (a redeem code's answer on its way is waited for).
    SaveData::getInstance()->flush();
    Director::getInstance()->end();
}
