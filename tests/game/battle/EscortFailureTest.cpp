// A real escort failure: level 110 with its own waves and no tower, run until the monsters have
// used up the princess's life. What the player sees over the battle, and the dialog's three ways out
// pressed where a finger would press them.
#include "BattleTestSupport.h"

#include "ConfigData.h"
#include "GameLayer.h"
#include "GameManager.h"
#include "GameOverLayer.h"
#include "Protege.h"
#include "ProtegeGameOverLayer.h"
#include "Zy_Utils.h"

#include "framework/GoldenImage.h"
#include "platform/HeadlessHarness.h"

USING_NS_CC;
using battletest::childOf;

namespace {

const std::string DATA = std::string(TDGAME_SOURCE_DIR) + "/tests/game/battle/data/";
constexpr int FAILURE_STEP_LIMIT = 6000;
constexpr int FRAMES_PER_SECOND = 50;

class EscortFailureTest : public battletest::BattleSceneTest {
protected:
    // The dialog the battle opened when the princess fell; null when she never did.
    ProtegeGameOverLayer* failEscort() {
        if (!start(110, std::nullopt)) {
            return nullptr;
        }
        int result = 0;
        for (int i = 0; i < FAILURE_STEP_LIMIT && result == 0; ++i) {
            result = runner->step();
        }
        EXPECT_EQ(result, -1) << runner->summary();
        return childOf<ProtegeGameOverLayer>(layer);
    }
    void tap(Node* button) {
        runner->getHarness()->tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    }
};

} // namespace

// The failure's picture over the battle: the dark screen dims the whole battle, HUD included, up to
// the screen's edges, with the message, the princess and the ring under the countdown on top.
TEST_F(EscortFailureTest, TheFailureDarkensTheWholeBattleUnderItsMessage) {
    ProtegeGameOverLayer* dialog = failEscort();
    ASSERT_NE(dialog, nullptr);
    frames(FRAMES_PER_SECOND + 10); // the picture has landed; the countdown shows 4
    ASSERT_EQ(dialog->getCountdown(), 4);
    fwtest::compareWithGolden(DATA, "escort_failure.png");
}

TEST_F(EscortFailureTest, TheCloseButtonComesAfterFiveSecondsAndLosesTheLevel) {
    ProtegeGameOverLayer* dialog = failEscort();
    ASSERT_NE(dialog, nullptr);
    Node* giveUp = dialog->getChildByTag(ProtegeGameOverLayer::TAG_GIVE_UP);
    EXPECT_EQ(dialog->getCountdown(), ProtegeGameOverLayer::COUNTDOWN_SECONDS);
    tap(giveUp);
    EXPECT_FALSE(resultScreenShown()) << "the hidden close button takes no tap";
    frames(5 * FRAMES_PER_SECOND - 5);
    EXPECT_EQ(dialog->getCountdown(), 1);
    EXPECT_FALSE(giveUp->isVisible());
    frames(10);
    EXPECT_EQ(dialog->getCountdown(), 0);
    ASSERT_TRUE(giveUp->isVisible());
    EXPECT_TRUE(Zy_Utils::getInstance()->isBattlePause()) << "the battle waits for the player";

    tap(giveUp);
    for (int i = 0; i < 5 * FRAMES_PER_SECOND && !resultScreenShown(); ++i) {
        frames(1);
    }
    ASSERT_TRUE(resultScreenShown());
    EXPECT_EQ(childOf<GameOverLayer>(Director::getInstance()->getRunningScene())->getResult(), 0) << "a loss";
}

TEST_F(EscortFailureTest, GemsReviveThePrincessAndTheBattleGoesOn) {
    ProtegeGameOverLayer* dialog = failEscort();
    ASSERT_NE(dialog, nullptr);
    const int price = ConfigData::getInstance()->getGameConfig().continuePrice;
    ASSERT_GT(price, 0);
    Node* gems = dialog->getChildByTag(ProtegeGameOverLayer::TAG_GEMS);
    bool priceShown = false;
    for (Node* child : gems->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        priceShown = priceShown || (label != nullptr && label->getString() == std::to_string(price));
    }
    EXPECT_TRUE(priceShown) << "the button shows the revive's price";

    Zy_Utils* utils = Zy_Utils::getInstance();
    utils->setCoins(price + 7);
    frames(FRAMES_PER_SECOND);
    tap(gems);
    EXPECT_EQ(utils->getCoins(), 7);
    EXPECT_EQ(childOf<ProtegeGameOverLayer>(layer), nullptr);
    Protege* protege = GameManager::getInstance()->getProtege();
    EXPECT_EQ(protege->getLife(), ProtegeGameOverLayer::LIFE_AFTER_GEMS);
    EXPECT_FALSE(utils->isBattlePause());
    EXPECT_EQ(runner->getAliveMonsters(), 0) << "the monsters around her are gone";

    const int ticks = layer->getTickCount();
    frames(FRAMES_PER_SECOND);
    EXPECT_GT(layer->getTickCount(), ticks) << "the battle runs again";
    EXPECT_FALSE(layer->isBattleOver());
    EXPECT_FALSE(resultScreenShown());
}
