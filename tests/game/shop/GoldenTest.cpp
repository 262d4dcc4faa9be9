// What a player sees of the shop, the lottery wheel, the level rewards, a gift pack and the login
// award: each dialog is opened on the built resources with a fixed save and compared with its golden
// image.
#include "ShopFixture.h"

#include "LevelRewardLayer.h"
#include "LoginAwardLayer.h"
#include "LotteryLayer.h"
#include "ShopLayer.h"
#include "TimeLimitGiftLayer.h"
#include "Zy_Utils.h"

#include "framework/GoldenImage.h"

USING_NS_CC;

namespace {

const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/shop/data/";

class GoldenTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // The same save for every picture.
        Zy_Utils* utils = Zy_Utils::getInstance();
        utils->setCoins(1280);
        utils->setPigCoins(36500);
        save("k21", 7);
        save("k367", 4);
        save("k10", 3);
        save("k11", 20260310);
        save("k24_1", 1);
        save("k24_5", 1);
        save("k24_9", 1);
        setVideoReady("store_mfzs");
    }
    void compareWith(const std::string& name) { fwtest::compareWithGolden(DATA, name); }
};

TEST_F(GoldenTest, TheShopsGemPage) {
    open(ShopLayer::create());
    runFor(1.0f);
    compareWith("shop_gems.png");
}

TEST_F(GoldenTest, TheLotteryWheel) {
    open(LotteryLayer::create());
    runFor(1.0f);
    compareWith("lottery_wheel.png");
}

// The first chapter's goals with eight stars won: the first goal to claim, the next ones to go for,
// and the header with the group's title and the count of goals claimed.
TEST_F(GoldenTest, TheLevelRewardsWithAGoalToClaim) {
    save("s101", 3);
    save("s102", 3);
    save("s103", 2);
    open(LevelRewardLayer::create());
    runFor(2.0f);
    compareWith("level_rewards.png");
}

// The King's pack laid out as the battle's pause menu, twice a day: each item's tile over its soft
// rays, its name and amount under it.
TEST_F(GoldenTest, TheKingsPackAsThePauseMenu) {
    save("k364", 2);
    setVideoReady("king_gift");
    open(TimeLimitGiftLayer::create(5));
    runFor(1.0f);
    compareWith("kings_pack_pause_menu.png");
}

TEST_F(GoldenTest, TheLoginAwardWithItsFourthDayToClaim) {
    open(LoginAwardLayer::create());
    runFor(1.0f);
    compareWith("login_award.png");
}

} // namespace
