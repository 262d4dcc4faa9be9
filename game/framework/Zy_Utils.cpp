/*
 * Keeps a lazily created singleton holding session flags, and routes persistent values through
 * SaveData: balances, keys, kings, power, progress, stars, unlocks and daily counters. Balance
 * changes saturate at the int ends and open the matching shop when the result would go negative.
 * On success they report to the stats service, post a MessageCenter message and flush. SaveBatch
 * groups writes, and closeOrUndo rereads cached balances when the grouped write is rolled back.
 * The constructor reads the sound switches, balances and owed reward, and seeds rand.
 */
#include "Zy_Utils.h"

#include "ConfigData.h"
#include "GameClock.h"
#include "LayerManager.h"
#include "MessageCenter.h"
#include "SaveData.h"
#include "SaveKeys.h"
#include "Zy_SoundUtil.h"

#include "BuyKeyLayer.h"
#include "BuyPowerLayer.h"
#include "QuickPigCoinShopLayer.h"
#include "QuickShopLayer.h"

#include "kelno/core/Log.h"
#include "kelno/core/SysConfig.h"
#include "kelno/stats/DataTJ.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <sstream>

USING_NS_CC;

std::unique_ptr<Zy_Utils> Zy_Utils::s_instance;

namespace {

// The z order given to every shop that a refused change opens on the running scene.
constexpr int SHOP_Z_ORDER = 222;
constexpr int REGENERATION_POWER_LIMIT = 4;

// Grants, unlocks and purchases' results are on disk before the operation returns; every other
// write waits for the one grouped write at the end of the frame.
void saveAtOnce() {
    SaveData::getInstance()->flush();
}

// Balances and counters stop at the ends of int instead of wrapping round: a grant to a balance
// near the maximum keeps the maximum, and no sum is undefined.
int saturatingAdd(int value, int amount) {
    const long long sum = static_cast<long long>(value) + amount;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, sum)));
}

int saturatingSubtract(int value, int amount) {
    const long long difference = static_cast<long long>(value) - amount;
    return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, difference)));
}

// The size of a spend; the most negative int has no positive counterpart and counts as the maximum.
int spendSize(int amount) {
    return amount == INT_MIN ? INT_MAX : -amount;
}

} // namespace

// Created on the first call and owned by s_instance; the returned pointer stays valid only until
// destroyInstance.
Zy_Utils* Zy_Utils::getInstance() {
    if (!s_instance) {
        s_instance.reset(new Zy_Utils());
    }
    return s_instance.get();
}

// Scheduler entries for this object are cleared only while owed grants remain. The reset then
// destroys the object, and the next getInstance builds a fresh one that rereads the save.
void Zy_Utils::destroyInstance() {
    if (s_instance && !s_instance->m_owedGrants.empty()) {
        Director::getInstance()->getScheduler()->unscheduleAllForTarget(s_instance.get());
    }
    s_instance.reset();
}

Zy_Utils::Zy_Utils()
    : m_curLevel(0), m_battlePause(false), m_skillFreeze(0), m_freeLottery(false), m_loginAward(false),
      m_pendingReward(0), m_towerBonus(0), m_battleGold(0), m_coins(0), m_pigCoins(0), m_gameSpeed(1.0f),
      m_unlockPause(false), m_dialogPause(false), m_musicOn(0), m_musicPausedForVideo(false), m_nextPayOrder(1),
      m_payResult(0), m_payType(0), m_today(-1), m_platformLoginState(-1) {
    // The sound switches are written back so that the keys exist from the first run.
    const int music = getIntegerForKey("k2", 1);
    const int voices = getIntegerForKey("k4", 1);
    const int effects = getIntegerForKey("k3", 1);
    setIntegerForKey("k4", voices);
    setIntegerForKey("k3", effects);
    setIntegerForKey("k2", music);
    m_musicOn = music;

    // The current level starts at the saved highest level, default 101, which is the same key
    // getMaxLevel reads.
    setCurLevel(getIntegerForKey("k17", 101));
    loadTextTable();
    readBalances();
    // A negative saved debt is read as none.
    m_pendingReward = std::max(getIntegerForKey(savekey::OWED_LEVEL_REWARD, 0), 0);
    setMusicOn(m_musicOn);

    const std::int64_t micros = GameClock::getWallMicros();
    // The seed is the wall clock in milliseconds. For example, 12,345,678 µs gives 12 × 1000 + 345
    // = 12345.
    std::srand(static_cast<unsigned>((micros / 1000000) * 1000 + (micros % 1000000) / 1000));
    // The date is only the local clock formatted, so it is known at once; no loader thread is needed.
    loadToday();
}

Zy_Utils::~Zy_Utils() = default;

// ---------------------------------------------------------------------------------------------
// Properties

int Zy_Utils::getCurLevel() {
    return m_curLevel;
}

void Zy_Utils::setCurLevel(int level) {
    m_curLevel = level;
}

bool Zy_Utils::isBattlePause() {
    return m_battlePause;
}

void Zy_Utils::setBattlePause(bool paused) {
    m_battlePause = paused;
}

int Zy_Utils::getSkillFreeze() {
    return m_skillFreeze;
}

void Zy_Utils::setSkillFreeze(int count) {
    m_skillFreeze = count;
}

bool Zy_Utils::isFreeLottery() {
    return m_freeLottery;
}

void Zy_Utils::setFreeLottery(bool free) {
    m_freeLottery = free;
}

bool Zy_Utils::isLoginAward() {
    return m_loginAward;
}

void Zy_Utils::setLoginAward(bool pending) {
    m_loginAward = pending;
}

int Zy_Utils::getPendingReward() {
    return m_pendingReward;
}

void Zy_Utils::setPendingReward(int amount) {
    m_pendingReward = amount;
    // Saved on every set, so payOwedLevelReward can still pay the amount after the game restarts.
    setIntegerForKey(savekey::OWED_LEVEL_REWARD, amount);
}

int Zy_Utils::getPendingRewardCurrency() {
    return getIntegerForKey(savekey::OWED_LEVEL_REWARD_CURRENCY, 0);
}

void Zy_Utils::setPendingRewardCurrency(int currency) {
    setIntegerForKey(savekey::OWED_LEVEL_REWARD_CURRENCY, currency);
}

void Zy_Utils::payPendingReward(bool pigCoins) {
    SaveBatch batch;
    // The amount is taken and zeroed before it is granted, and the batch groups the zeroing with
    // the grant's writes. The grant uses source 0, so it is reported as a bonus.
    const int amount = m_pendingReward;
    setPendingReward(0);
    if (pigCoins) {
        addPigCoins(amount, 0);
    } else {
        addCoins(amount, 0);
    }
}

void Zy_Utils::payOwedLevelReward() {
    if (m_pendingReward == 0) {
        return;
    }
    kelno::logTag("Zy_Utils", "the level reward of %d won before the game stopped is paid now", m_pendingReward);
    // Currency code 1 pays pig coins; any other saved value, including the default 0, pays coins.
    payPendingReward(getPendingRewardCurrency() == 1);
}

float Zy_Utils::getTowerBonus() {
    return m_towerBonus;
}

void Zy_Utils::setTowerBonus(float bonus) {
    m_towerBonus = bonus;
}

// ---------------------------------------------------------------------------------------------
// Generic save access

Zy_Utils::SaveBatch::SaveBatch() : m_open(true) {
    SaveData::getInstance()->beginBatch();
}

Zy_Utils::SaveBatch::~SaveBatch() {
    close();
}

// A second close returns true without touching SaveData, so the destructor after an explicit close
// does nothing.
bool Zy_Utils::SaveBatch::close() {
    if (!m_open) {
        return true;
    }
    m_open = false;
    return SaveData::getInstance()->endBatch();
}

bool Zy_Utils::SaveBatch::closeOrUndo() {
    if (!m_open) {
        return true;
    }
    m_open = false;
    // If the grouped write is undone, the cached m_coins and m_pigCoins no longer match the save.
    // They are reread below, and false reports the failure to the caller.
    if (SaveData::getInstance()->endBatchOrUndo()) {
        return true;
    }
    Zy_Utils::getInstance()->reloadBalances();
    return false;
}

void Zy_Utils::readBalances() {
    // Balances below zero are no state the game reaches; read as 0 so that a grant stays a grant.
    m_coins = std::max(getIntegerForKey("k1", 50), 0);
    m_pigCoins = std::max(getIntegerForKey("k42", 50), 0);
}

void Zy_Utils::reloadBalances() {
    readBalances();
    // One message per balance lets every listener refresh from the values just read.
    for (int message : {MSG_COINS, MSG_PIG_COINS, MSG_KING, MSG_POWER}) {
        MessageCenter::getInstance()->postMessage(message);
    }
}

int Zy_Utils::getIntegerForKey(const char* key, int defaultValue) {
    return SaveData::getInstance()->getIntegerForKey(key, defaultValue);
}

void Zy_Utils::setIntegerForKey(const char* key, int value) {
    SaveData::getInstance()->setIntegerForKey(key, value);
}

std::string Zy_Utils::getStringForKey(const char* key, const std::string& defaultValue) {
    return SaveData::getInstance()->getStringForKey(key, defaultValue);
}

void Zy_Utils::setStringForKey(const char* key, const std::string& value) {
    SaveData::getInstance()->setStringForKey(key, value);
}

bool Zy_Utils::isInSavedList(const char* key, const std::string& id) {
    // Commas are added at both ends so each id is matched as a whole field. For example, in "3,12"
    // the id "1" is looked for as ",1," and not found.
    const std::string list = "," + getStringForKey(key, "") + ",";
    return !id.empty() && list.find("," + id + ",") != std::string::npos;
}

void Zy_Utils::addToSavedList(const char* key, const std::string& id, int keep) {
    if (id.empty()) {
        return;
    }
    std::vector<std::string> ids;
    std::istringstream list(getStringForKey(key, ""));
    // Empty fields from doubled or trailing commas are skipped.
    for (std::string item; std::getline(list, item, ',');) {
        if (!item.empty()) {
            ids.push_back(item);
        }
    }
    // The id is appended even when it is already listed. Then only the newest keep entries, at
    // least one, are kept. For example, "a,b,c" plus "d" with keep 3 becomes "b,c,d".
    ids.push_back(id);
    const std::size_t kept = keep > 0 ? static_cast<std::size_t>(keep) : 1;
    const std::size_t first = ids.size() > kept ? ids.size() - kept : 0;
    std::string text;
    for (std::size_t i = first; i < ids.size(); ++i) {
        text += (text.empty() ? "" : ",") + ids[i];
    }
    setStringForKey(key, text);
}

// ---------------------------------------------------------------------------------------------
// Currencies

void Zy_Utils::reportCurrency(const char* item, int amount, int source) {
    // Spends are reported by their size with the sign dropped. Source 1 marks a purchase, and any
    // other source a bonus.
    if (amount < 0) {
        kelno::tj::use(item, spendSize(amount), 0);
    } else if (source == 1) {
        kelno::tj::buy(item, amount, 0);
    } else {
        kelno::tj::bonus(item, amount, 0, 0);
    }
}

void Zy_Utils::addToRunningScene(Node* dialog, int z) {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (dialog != nullptr && scene != nullptr) {
        scene->addChild(dialog, z);
    }
}

int Zy_Utils::getCoins() {
    return m_coins;
}

void Zy_Utils::setCoins(int coins) {
    storeCoins(coins);
    MessageCenter::getInstance()->postMessage(MSG_COINS);
}

void Zy_Utils::storeCoins(int coins) {
    m_coins = coins;
    setIntegerForKey("k1", coins);
    saveAtOnce();
}

// Returns 1 on success. It returns 0 when the balance would drop below zero; then nothing is
// stored and the coin shop opens instead.
int Zy_Utils::addCoins(int amount, int source) {
    if (amount < 0) {
        // Attempts count into the total spent, also the refused ones.
        setIntegerForKey("k33", saturatingAdd(getIntegerForKey("k33", 0), spendSize(amount)));
    }
    // With 30 coins, adding −50 gives −20, so the shop opens and the balance stays 30. Adding −30
    // gives 0 and is allowed.
    const int balance = saturatingAdd(m_coins, amount);
    if (balance < 0) {
        addToRunningScene(QuickShopLayer::create(), SHOP_Z_ORDER);
        return 0;
    }
    // One change, one message: the widgets redraw once and a listener counts the change once.
    storeCoins(balance);
    reportCurrency("coin", amount, source);
    MessageCenter::getInstance()->postMessage(MSG_COINS);
    return 1;
}

int Zy_Utils::getPigCoins() {
    return m_pigCoins;
}

void Zy_Utils::setPigCoins(int pigCoins) {
    storePigCoins(pigCoins);
    MessageCenter::getInstance()->postMessage(MSG_PIG_COINS);
}

void Zy_Utils::storePigCoins(int pigCoins) {
    m_pigCoins = pigCoins;
    setIntegerForKey("k42", pigCoins);
    saveAtOnce();
}

int Zy_Utils::addPigCoins(int amount, int source) {
    // Same rule as addCoins, but no spent total is kept for pig coins.
    const int balance = saturatingAdd(m_pigCoins, amount);
    if (balance < 0) {
        addToRunningScene(createPigCoinShop(), SHOP_Z_ORDER);
        return 0;
    }
    storePigCoins(balance);
    reportCurrency("pig_coin", amount, source);
    MessageCenter::getInstance()->postMessage(MSG_PIG_COINS);
    return 1;
}

int Zy_Utils::getKeys() {
    return std::max(getIntegerForKey("k21", 6), 0);
}

int Zy_Utils::addKeys(int amount, int source) {
    // A zero change returns at once, so it neither writes, reports nor posts MSG_KEYS.
    if (amount == 0) {
        return 1;
    }
    // Keys are read from the save each time, defaulting to 6 for a new save and never below 0.
    const int keys = saturatingAdd(getKeys(), amount);
    if (keys < 0) {
        addToRunningScene(createBuyKeyLayer(), SHOP_Z_ORDER);
        return 0;
    }
    setIntegerForKey("k21", keys);
    saveAtOnce();
    reportCurrency("key", amount, source);
    MessageCenter::getInstance()->postMessage(MSG_KEYS);
    return 1;
}

int Zy_Utils::getKingCount() {
    return getIntegerForKey("k23", 2);
}

int Zy_Utils::addKing(int amount, int source) {
    // Kings have no floor: the count is stored even below zero, and the call always returns 1.
    setIntegerForKey("k23", saturatingAdd(getKingCount(), amount));
    saveAtOnce();
    MessageCenter::getInstance()->postMessage(MSG_KING);
    reportCurrency("king", amount, source);
    return 1;
}

int Zy_Utils::getPower() {
    // Power below zero is no state the game reaches (the start-up holds the saved values to their
    // ranges). Read as 0, every grant leaves power at 0 or above, so only a spend ever opens the power
    // shop: a grant from the shop's own refill, at its opening, would open it again without end.
    return std::max(getIntegerForKey("k18", 10), 0);
}

int Zy_Utils::isPowerUnlimited() {
    return getIntegerForKey("k20", 0);
}

void Zy_Utils::addBattleGold(int amount) {
    setBattleGold(saturatingAdd(getBattleGold(), amount));
}

bool Zy_Utils::spendBattleGold(int price) {
    // A price above the gold is refused without change; an equal price leaves exactly 0.
    if (price > getBattleGold()) {
        return false;
    }
    setBattleGold(saturatingSubtract(getBattleGold(), price));
    return true;
}

int Zy_Utils::addPower(int amount) {
    // With k20 equal to 1, every change succeeds without touching the stored power.
    if (isPowerUnlimited() == 1) {
        return 1;
    }
    const int power = saturatingAdd(getPower(), amount);
    if (power < 0) {
        addToRunningScene(BuyPowerLayer::create(), SHOP_Z_ORDER);
        return 0;
    }
    setIntegerForKey("k18", power);
    MessageCenter::getInstance()->postMessage(MSG_POWER);
    // The refill clock runs while power is low and stops once it is above the refill limit.
    if (power > REGENERATION_POWER_LIMIT) {
        setIntegerForKey("k28", 0);
    } else if (getIntegerForKey("k28", 0) == 0) {
        // The start time is written only when no clock runs (0), so repeated small spends do not
        // restart it. With the limit 4, dropping from 6 to 4 starts the clock and rising to 5
        // clears it.
        setIntegerForKey("k28", getUptimeSeconds());
    }
    saveAtOnce();
    return 1;
}

Layer* Zy_Utils::createBuyKeyLayer() {
    return BuyKeyLayer::create();
}

Layer* Zy_Utils::createPigCoinShop() {
    return QuickPigCoinShopLayer::create();
}

// ---------------------------------------------------------------------------------------------
// Progress and unlocks

int Zy_Utils::getMaxLevel() {
    return getIntegerForKey("k17", 101);
}

void Zy_Utils::unlockLevel(int id) {
    // Ids above MAX_UNLOCKED_LEVEL are clamped. The highest level only rises, but the current
    // level is set even when it does not.
    const int level = id > MAX_UNLOCKED_LEVEL ? MAX_UNLOCKED_LEVEL : id;
    if (level > getMaxLevel()) {
        setIntegerForKey("k17", level);
        saveAtOnce();
    }
    setCurLevel(level);
}

int Zy_Utils::getNewLevelMark() {
    return getIntegerForKey("k41", 102);
}

void Zy_Utils::setNewLevelMark(int id) {
    const int level = id > MAX_NEW_LEVEL_MARK ? MAX_NEW_LEVEL_MARK : id;
    // Clamped to MAX_NEW_LEVEL_MARK and only ever raised.
    if (level > getNewLevelMark()) {
        setIntegerForKey("k41", level);
    }
}

int Zy_Utils::getLevelStars(int id) {
    return getIntegerForKey(savekey::format("s%d", id).c_str(), 0);
}

void Zy_Utils::setLevelStars(int id, int stars) {
    // Stars only rise: a replay with fewer stars keeps the best and skips the write.
    if (stars > getLevelStars(id)) {
        setIntegerForKey(savekey::format("s%d", id).c_str(), stars);
        saveAtOnce();
    }
}

int Zy_Utils::getTotalStars() {
    int total = 0;
    // Reads the save once per configured level; a level never played adds 0.
    for (const LevelInfo& level : ConfigData::getInstance()->getAllLevelInfo()) {
        total += getLevelStars(level.id);
    }
    return total;
}

int Zy_Utils::getChapterUnlockSeconds(int chapter) {
    switch (chapter) {
    case 2:
        return 3600;
    case 3:
        return 7200;
    case 4:
        return 21600;
    case 5:
        return 43200;
    default:
        return 0;
    }
}

int Zy_Utils::getChapterUnlockStars(int chapter) {
    switch (chapter) {
    case 2:
        return 18;
    case 3:
        return 30;
    case 4:
        return 54;
    case 5:
        return 80;
    default:
        return 0;
    }
}

void Zy_Utils::setChapterUnlocked(int chapter, int value) {
    setIntegerForKey(savekey::format("tl%d", chapter).c_str(), value);
    saveAtOnce();
}

int Zy_Utils::isChapterUnlocked(int) {
    return 1;
}

namespace {
// Lives only in memory, so it starts off on each launch and survives destroyInstance.
bool s_chapterIntroOn = false;
}

int Zy_Utils::isChapterIntroOn() {
    return s_chapterIntroOn ? 1 : 0;
}

void Zy_Utils::setChapterIntroSwitch(bool on) {
    s_chapterIntroOn = on;
}

int Zy_Utils::isHeroUnlocked(int id) {
    // Hero 11 is always unlocked.
    if (id == 11) {
        return 1;
    }
    if (id == 111) {
        const int guide = getIntegerForKey("k6", 0);
        // For hero 111 the guide step in k6 decides. Above 13 or below 11 it is unlocked; during
        // steps 11 to 13 it is unlocked only on the battle screen.
        if (guide > 13) {
            return 1;
        }
        if (guide >= 11) {
            // During the hero guidance the partner form exists only inside the battle.
            return LayerManager::getInstance()->getLayerType() == LayerManager::SCREEN_BATTLE ? 1 : 0;
        }
        return 1;
    }
    // Other heroes read their hl flag, defaulting to 0.
    return getIntegerForKey(savekey::format("hl%d", id).c_str(), 0);
}

void Zy_Utils::setHeroUnlocked(int id, int value) {
    setIntegerForKey(savekey::format("hl%d", id).c_str(), value);
    saveAtOnce();
}

int Zy_Utils::isHeroSlotOpen(int id) {
    // Slot 11 is always open; other slots read their saved flag, defaulting to 0.
    if (id == 11) {
        return 1;
    }
    return getIntegerForKey(savekey::format("k__%d", id).c_str(), 0);
}

void Zy_Utils::setHeroSlotOpen(int id, int value) {
    setIntegerForKey(savekey::format("k__%d", id).c_str(), value);
    saveAtOnce();
}

int Zy_Utils::getHeroDisplayState(int id) {
    return getIntegerForKey(savekey::format("HeroTowerDisplayState%d", id).c_str(), 0);
}

void Zy_Utils::setHeroDisplayState(int id, int value) {
    setIntegerForKey(savekey::format("HeroTowerDisplayState%d", id).c_str(), value);
}

int Zy_Utils::getHeroUnlockLevel(int id) {
    // Heroes 12 to 15 share an unlock level with 112 to 115. Id 111 returns 100, and any other id
    // returns 101.
    switch (id) {
    case 12:
    case 112:
        return 104;
    case 13:
    case 113:
        return 110;
    case 14:
    case 114:
        return 106;
    case 15:
    case 115:
        return 113;
    case 111:
        return 100;
    default:
        return 101;
    }
}

int Zy_Utils::getTowerLevel(int type) {
    return getIntegerForKey(savekey::format("t%d", type).c_str(), 0);
}

void Zy_Utils::setTowerLevel(int type, int level) {
    setIntegerForKey(savekey::format("t%d", type).c_str(), level);
    saveAtOnce();
}

int Zy_Utils::getTowerGrade(int type) {
    const int level = getTowerLevel(type);
    // Levels 0 to 3, and negative levels, give grade 0; 4 to 7 give grade 1; 8 and above give
    // grade 2.
    if (level < 4) {
        return 0;
    }
    return level < 8 ? 1 : 2;
}

// ---------------------------------------------------------------------------------------------
// Daily counters, date and clocks

int Zy_Utils::getVideoCount(const std::string& key) {
    // k370 is one budget shared by every video key: at 0 or below, each key reports 0 whatever its
    // own count.
    if (getIntegerForKey("k370", 1) <= 0) {
        return 0;
    }
    return getIntegerForKey(key.c_str(), 0);
}

void Zy_Utils::useVideoCount(const std::string& key) {
    // The shared budget drops by one, and the key's count drops with a floor of 0 while the budget
    // has none. When this use takes the budget to 0, getVideoCount already returns 0, so the key
    // is written as 0.
    setIntegerForKey("k370", getIntegerForKey("k370", 1) - 1);
    const int left = getVideoCount(key) - 1;
    setIntegerForKey(key.c_str(), left > 0 ? left : 0);
}

int Zy_Utils::getToday() {
    // Until a date is known (below 1) this returns 0, and with a network present it reads the date
    // again.
    if (m_today.load() < 1) {
        if (kelno::SysConfig::getInstance()->getNetworkType() > 0) {
            loadToday();
        }
        return 0;
    }
    const int today = m_today.load();
    // The first call of a new day raises k46 and resets every nonzero per-level k45 counter, so
    // the reset runs once a day. A date older than the saved one changes nothing.
    if (getIntegerForKey("k46", 0) < today) {
        setIntegerForKey("k46", today);
        for (const std::string& key : savekey::everyLevel("k45_%d")) {
            if (getIntegerForKey(key.c_str(), 0) != 0) {
                setIntegerForKey(key.c_str(), 0);
            }
        }
    }
    return today;
}

void Zy_Utils::loadToday() {
    // atoi yields 0 for text that is not a number, which getToday treats as not yet known.
    m_today.store(std::atoi(GameClock::getToday().c_str()));
}

int Zy_Utils::getUptimeSeconds() {
    // Measured from boot rather than from the wall clock, so the refill start stored in k28 uses
    // the same clock as later readings.
    return static_cast<int>(GameClock::getBootMillis() / 1000);
}

std::uint32_t Zy_Utils::getCurrentMillis() {
    // This 32-bit count wraps; Zy_SoundUtil::playEffect meets a smaller reading by restarting its
    // bookkeeping.
    return GameClock::getWallMillis32();
}
