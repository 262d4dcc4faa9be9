// The game's utility singleton and its one road to saved progress: currencies, power, level
// progress, stars, unlocks, tower research, daily video counters and today's date; the state the
// battle and its dialogs share; the text table; music and rate-limited effects; and the bridges to
// purchases, ads, statistics and score upload.
#pragma once

#include "cocos2d.h"

#include "kelno/pay/PayParams.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Zy_SoundUtil;

class Zy_Utils {
public:
    // Constructed on the first call (the new-day reset at start-up), destroyed at exit.
    static Zy_Utils* getInstance();
    // Drops the singleton; the next getInstance reads the save data again (tests, exit).
    static void destroyInstance();

    virtual ~Zy_Utils();

    // Properties, in this slot order.
    virtual int getCurLevel();
    virtual void setCurLevel(int level);
    virtual bool isBattlePause();
    virtual void setBattlePause(bool paused);
    virtual int getSkillFreeze();
    virtual void setSkillFreeze(int count);
    virtual bool isFreeLottery();
    virtual void setFreeLottery(bool free);
    virtual bool isLoginAward();
    virtual void setLoginAward(bool pending);
    // The level reward won and not yet paid out, saved (in the grouped write of the frame, or in
    // the caller's batch) so that a stop of the game does not lose it.
    virtual int getPendingReward();
    virtual void setPendingReward(int amount);
    virtual float getTowerBonus();
    virtual void setTowerBonus(float bonus);

    // Everything saved while a batch lives reaches the disk in one durable write when it closes (or
    // goes): what is paid and what it gives are kept together or not at all.
    class SaveBatch {
    public:
        SaveBatch();
        ~SaveBatch();
        SaveBatch(const SaveBatch&) = delete;
        SaveBatch& operator=(const SaveBatch&) = delete;
        // Ends the batch now; false when its durable write failed (the values stay pending and are
        // written again at the end of the frame).
        bool close();
        // Ends the batch now; false when its durable write failed, and then every value the batch
        // changed is set back as it was before (the cached balances are read again): what could not
        // be kept is neither shown nor spent.
        bool closeOrUndo();

    private:
        bool m_open;
    };

    // The currency of the pending reward: 1 pig coins, else gems.
    int getPendingRewardCurrency();
    void setPendingRewardCurrency(int currency);
    // Pays the pending reward in pig coins or gems (source 0) and clears it, in one durable write.
    void payPendingReward(bool pigCoins);
    // At start: pays a pending reward the after-win chain did not pay before the game stopped.
    void payOwedLevelReward();

    // Generic save access for the keys without a named accessor.
    int getIntegerForKey(const char* key, int defaultValue);
    void setIntegerForKey(const char* key, int value);
    std::string getStringForKey(const char* key, const std::string& defaultValue);
    void setStringForKey(const char* key, const std::string& value);
    // A saved list of ids ("a,b,c", the newest last): whether it holds the id, and adding one (the
    // oldest go beyond the newest keep).
    bool isInSavedList(const char* key, const std::string& id);
    void addToSavedList(const char* key, const std::string& id, int keep);

    // Currencies. amount is signed; source 1 means bought, anything else a gift. A spend below
    // zero opens the currency's shop on the running scene at z 222 and answers 0.
    int getCoins();
    void setCoins(int coins);
    int addCoins(int amount, int source);
    int getPigCoins();
    void setPigCoins(int pigCoins);
    int addPigCoins(int amount, int source);
    int getKeys();
    int addKeys(int amount, int source);
    int getKingCount();
    int addKing(int amount, int source);
    int getPower();
    int isPowerUnlimited();
    int addPower(int amount);
    cocos2d::Layer* createBuyKeyLayer();
    cocos2d::Layer* createPigCoinShop();

    // Progress and unlocks. The highest unlocked level and the new-level mark never pass these.
    static constexpr int FIRST_LEVEL = 101;
    static constexpr int MAX_UNLOCKED_LEVEL = 615;
    static constexpr int MAX_NEW_LEVEL_MARK = 513;
    static constexpr int MAX_LEVEL_STARS = 3;
    int getMaxLevel();
    void unlockLevel(int id);
    int getNewLevelMark();
    void setNewLevelMark(int id);
    int getLevelStars(int id);
    void setLevelStars(int id, int stars);
    int getTotalStars();
    int getChapterUnlockSeconds(int chapter);
    int getChapterUnlockStars(int chapter);
    void setChapterUnlocked(int chapter, int value);
    int isChapterUnlocked(int chapter);
    // The switch of the level choice's chapter unlock: off unless the run turns it on.
    int isChapterIntroOn();
    static void setChapterIntroSwitch(bool on);
    int isHeroUnlocked(int id);
    void setHeroUnlocked(int id, int value);
    int isHeroSlotOpen(int id);
    void setHeroSlotOpen(int id, int value);
    int getHeroDisplayState(int id);
    void setHeroDisplayState(int id, int value);
    int getHeroUnlockLevel(int id);
    int getTowerLevel(int type);
    void setTowerLevel(int type, int level);
    int getTowerGrade(int type);

    // Daily counters, date and clocks.
    int getVideoCount(const std::string& key);
    void useVideoCount(const std::string& key);
    // YYYYMMDD, or 0 while not yet known; on the first call of a new day it clears the plays-today
    // counters.
    int getToday();
    void loadToday();
    int getUptimeSeconds();
    std::uint32_t getCurrentMillis();

    // Battle state.
    void setBattleGold(int gold);
    int getBattleGold();
    // The gold of a kill, a sale or an offer added, and a price paid, through setBattleGold: the
    // count stops at the ends of int instead of wrapping round, whatever a table gives. A price the
    // gold cannot pay is refused (false) and nothing is taken, so a spend never takes the gold below 0.
    void addBattleGold(int amount);
    bool spendBattleGold(int price);
    void setUnlockPause(int flag);
    bool isUnlockPause();
    void setDialogPause(int flag);
    bool isDialogPause();
    void setGameSpeed(float speed);
    float getGameSpeed();

    // Texts of "strings/string.xml"; a missing key gives the empty text.
    const char* getText(const char* key);
    cocos2d::Color3B getTextColor();

    // Music and sound effects.
    void setMusicOn(int on);
    void playMusic(const char* file, bool force);
    void stopMusic();
    void pauseMusicForVideo();
    void resumeMusicAfterVideo();
    int playEffect(const char* file, int unused, bool loop, int minInterval, int maxCount);
    int playVoice(const char* file, bool loop, int minInterval, int maxCount);
    void stopEffectByFile(const char* file);
    void stopEffect(unsigned int id);
    void pauseEffect(unsigned int id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    static std::uint32_t getEffectId(const char* file);

    // Purchases. Each order keeps its own tag and callback until its answer: the order's number and
    // tag travel with the purchase as its user data ("NUMBER:TAG"), so that every answer reaches the
    // order it belongs to, however many orders wait. A successful answer is granted at once, by its
    // order's callback or, for a purchase the store delivers without its order (one an earlier run
    // did not keep), by PurchaseGoods; the goods and the transaction's id are written in one durable
    // write, and only then is the store told that the transaction is finished. A grant that cannot
    // be written is taken back and stays owed (the player is told that the game cannot save): it is
    // tried again every OWED_RETRY_SECONDS, and the store delivers its unfinished transaction again at
    // the next start. Goods whose amount does not read (the game's tables are damaged) are neither
    // granted nor finished: the store keeps the purchase for a later start.
    using PayCallback = std::function<void(int result, int tag, int payType)>;
    void pay(int payId, int tag, PayCallback callback);
    void payCallBack(kelno::pay::PayParams params);
    // The user data of an order; false when the text is not one.
    static std::string payOrderData(int number, int tag);
    static bool readPayOrderData(const std::string& userData, int& number, int& tag);
    // Whether the purchase of the store's transaction was granted (the transaction's id is on record).
    bool isPurchaseGranted(const std::string& transactionId);
    // The ids of the transactions paid for and owed: their grant could not be written yet.
    std::vector<std::string> getOwedPurchases() const;
    static constexpr float OWED_RETRY_SECONDS = 3.0f;
    float getPayPrice(int payId);
    int getPayPriceFen(int payId);
    float getHeroPrice(int heroId);
    int getDefaultPayType();
    int getGiftId(int position);
    cocos2d::Layer* createGiftLayer(int position);
    cocos2d::Layer* createPassLevelGift();

    // Ads.
    using AdCallback = std::function<void(int status, int result)>;
    void openAD(const std::string& position, AdCallback callback);
    void showAD(const std::string& position, bool checkLevel);
    bool isVideoReady(const std::string& position);

    // Statistics, score and other bridges.
    void submitScore();
    int isLotteryOn();
    int isFreeButtonOn();
    int hasActivity();
    int hasBonus();
    int showNotice();
    int openActivity();
    int openBonus();
    void onMenuExtra2();
    int onMenuExtra1();
    void platformLogin();
    void onSceneEnter();
    int isPlatformLogin();
    int isGiftHidden();
    void exitGame();
    void quitApp();

private:
    struct PayOrder {
        int number;
        int payId;
        int tag;
        PayCallback callback;
    };
    // A paid purchase whose grant could not be written.
    struct OwedGrant {
        kelno::pay::PayParams params;
        int tag;
        int payType;
    };

    Zy_Utils();

    // The balance stored and saved, without the change message (the callers post it once).
    void storeCoins(int coins);
    void storePigCoins(int pigCoins);
    void loadTextTable();
    Zy_SoundUtil* soundUtilFor(const std::string& file, int minInterval, int maxCount);
    static void reportCurrency(const char* item, int amount, int source);
    static void addToRunningScene(cocos2d::Node* dialog, int z);
    void rememberGrantedPurchase(const std::string& transactionId);
    // Whether every balance could take what the purchase gives (no int overflow).
    bool canCredit(int payId, int tag);
    // Grants a successful purchase and keeps it; false when the durable write failed (the grant is
    // then taken back).
    bool keepPurchase(const kelno::pay::PayParams& params, PayOrder& order, int payType);
    // After a grant was kept: statistics, and the store told that the transaction is finished.
    void finishKeptPurchase(const kelno::pay::PayParams& params);
    // A grant that could not be written: owed, retried, and the player told.
    void oweGrant(const kelno::pay::PayParams& params, int tag, int payType);
    void retryOwedGrants();
    // The cached coin and pig-coin balances read from the save data.
    void readBalances();
    // The cached balances read again, and every currency's message posted.
    void reloadBalances();
    void showToast(const char* textKey);

    int m_curLevel;
    bool m_battlePause;
    int m_skillFreeze;
    bool m_freeLottery;
    bool m_loginAward;
    int m_pendingReward;
    float m_towerBonus;
    int m_battleGold;
    int m_coins;
    int m_pigCoins;
    float m_gameSpeed;
    std::map<std::string, std::string> m_texts;
    bool m_unlockPause;
    bool m_dialogPause;
    int m_musicOn;
    bool m_musicPausedForVideo;
    std::string m_musicFile;
    std::vector<PayOrder> m_payOrders;
    std::vector<OwedGrant> m_owedGrants;
    int m_nextPayOrder;
    int m_payResult;
    int m_payType;
    std::atomic<int> m_today;
    int m_platformLoginState;
    std::map<std::string, std::unique_ptr<Zy_SoundUtil>> m_soundUtils;

    static std::unique_ptr<Zy_Utils> s_instance;
};
