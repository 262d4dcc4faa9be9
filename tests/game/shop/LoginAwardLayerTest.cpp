// The login award: the day cycle across runs (the first week, the week that repeats, a missed day
// skipping no reward), one claim a day, what each reward type grants, and the pop-up that closes
// the award with it.
#include "ShopFixture.h"

#include "ConfigData.h"
#include "LoginAwardLayer.h"
#include "LotteryTipLayer.h"
#include "ZyButton.h"
#include "Zy_Utils.h"

#include "framework/DrawnBox.h"

#include <algorithm>
#include <iterator>
#include <typeinfo>

USING_NS_CC;

namespace {

class LoginAwardLayerTest : public shoptest::ShopTest {
protected:
    void SetUp() override {
        ShopTest::SetUp();
        today = Zy_Utils::getInstance()->getToday();
        ASSERT_GT(today, 0);
    }
    LoginAwardLayer* openAward() {
        LoginAwardLayer* award = LoginAwardLayer::create();
        open(award, 165);
        return award;
    }
    void claim(LoginAwardLayer* award) {
        award->onButton(dynamic_cast<ZyButton*>(findByTag(award->getPanel(), LoginAwardLayer::CLAIM_TAG)));
    }
    // Days shown in the open dialog, by the holders' day slots (the live one carries its day as tag).
    int today = 0;
};

// After the last claim of day k (stored on an earlier date) the next opening offers day c.
TEST_F(LoginAwardLayerTest, TheNextIndexIsClaimableOnALaterDate) {
    struct Case {
        int lastDay;
        int lastDateBefore; // days before today of the last claim's date (0: today)
        int claimable;      // 0: none
        int shownCurrent;
    };
    const Case cases[] = {
        {0, -1, 1, 1},  // never claimed ("k11" 0)
        {1, 0, 0, 1},   // claimed today already
        {3, 5, 4, 4},   // days missed: the next reward, not a later one
        {7, 1, 11, 11}, // the first week done: the second week begins
        {13, 1, 14, 14},
        {17, 1, 11, 11}, // the second week repeats
    };
    for (const Case& c : cases) {
        save("k10", c.lastDay);
        save("k11", c.lastDateBefore < 0 ? 0 : (c.lastDateBefore == 0 ? today : today - c.lastDateBefore));
        LoginAwardLayer* award = openAward();
        EXPECT_EQ(award->getClaimableDay(), c.claimable) << c.lastDay;
        EXPECT_EQ(award->getCurrentDay(), c.shownCurrent) << c.lastDay;
        award->removeFromParent();
    }
}

TEST_F(LoginAwardLayerTest, AClaimGrantsSavesAndShowsThePopupThatClosesTheAward) {
    save("k10", 0);
    save("k11", 0);
    const LoginAwardInfo day1 = ConfigData::getInstance()->getLoginAwards().at(1);
    ASSERT_EQ(day1.type, 1);
    const int before = coins();
    LoginAwardLayer* award = openAward();
    Node* item = findByTag(award->getPanel()->getChildByTag(1), 1);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(award->getPanel()->getChildByTag(1)->getChildByTag(LoginAwardLayer::SPARK_TAG), nullptr);
    tapNode(item);
    EXPECT_EQ(coins(), before + day1.amount);
    EXPECT_EQ(saved("k10"), 1);
    EXPECT_EQ(saved("k11"), today);
    EXPECT_FALSE(Zy_Utils::getInstance()->isLoginAward());
    EXPECT_EQ(award->getClaimableDay(), 0);
    claim(award); // a claim is made once
    EXPECT_EQ(coins(), before + day1.amount);
    auto* popup = findKind<LotteryTipLayer>(award);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getType(), LotteryTipLayer::GEMS);
    EXPECT_TRUE(showsText(popup, std::to_string(day1.amount)));
    runFor(0.7f);
    tapNode(popup->getContentNode()->getChildByTag(LotteryTipLayer::OK_TAG));
    runFor(0.5f);
    EXPECT_EQ(findKind<LoginAwardLayer>(scene), nullptr) << "the pop-up takes the award dialog with it";

    // Reopened the same day: nothing to claim, and the claim says so.
    award = openAward();
    EXPECT_EQ(award->getClaimableDay(), 0);
    claim(award);
    EXPECT_TRUE(toasted("loginawardagain"));
    EXPECT_EQ(coins(), before + day1.amount);
}

// Each reward type through its own grant.
TEST_F(LoginAwardLayerTest, EachRewardTypeGrantsItsGoods) {
    const std::map<int, LoginAwardInfo> awards = ConfigData::getInstance()->getLoginAwards();
    for (const auto& [day, info] : awards) {
        if (day > 7) {
            continue;
        }
        save("k10", day - 1);
        save("k11", today - 1);
        const int before[] = {coins(), kings(), keys(), pigCoins()};
        LoginAwardLayer* award = openAward();
        ASSERT_EQ(award->getClaimableDay(), day);
        claim(award);
        const int gained[] = {coins() - before[0], kings() - before[1], keys() - before[2], pigCoins() - before[3]};
        for (int type = 1; type <= 5; ++type) {
            if (type == 4) {
                continue;
            }
            const int index = type == 5 ? 3 : type - 1;
            EXPECT_EQ(gained[index], info.type == type ? info.amount : 0) << "day " << day << " type " << type;
        }
        auto* popup = findKind<LotteryTipLayer>(award);
        ASSERT_NE(popup, nullptr) << day;
        const int popupType[] = {0, 1, 2, 7, 5, 6};
        EXPECT_EQ(popup->getType(), popupType[info.type]) << day;
        if (info.type == 4) {
            EXPECT_EQ(Zy_Utils::getInstance()->isHeroUnlocked(info.amount), 1);
            EXPECT_EQ(popup->getExtra(), info.amount);
        }
        award->removeFromParent();
    }
}

// A day whose row does not read (a cell that is no number, a type or amount the award does not know,
// no row at all) grants nothing and is not marked: the dialog closes, and the day is claimed once
// its row reads.
TEST_F(LoginAwardLayerTest, ADayWhoseRowDoesNotReadGrantsNothingAndStaysToClaim) {
    const std::string rest = "2,5,500\n3,3,2\n4,2,1\n5,1,20\n6,5,1000\n7,4,12\n";
    for (const char* day1 : {"1,x,10\n", "1,1,ten\n", "1,9,10\n", "1,1,0\n", "1,1,-5\n", ""}) {
        useBuiltBundleWith({{"Config/LoginAward.csv", "day,type,amount\n" + std::string(day1) + rest}});
        save("k10", 0);
        save("k11", 0);
        Zy_Utils::getInstance()->setLoginAward(true);
        const int before[] = {coins(), kings(), keys(), pigCoins()};
        LoginAwardLayer* award = openAward();
        EXPECT_EQ(award->getClaimableDay(), 0) << day1;
        claim(award);
        EXPECT_EQ(saved("k10"), 0) << day1;
        EXPECT_EQ(saved("k11"), 0) << day1;
        const int after[] = {coins(), kings(), keys(), pigCoins()};
        EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after))) << day1;
        EXPECT_EQ(findKind<LotteryTipLayer>(award), nullptr) << day1;
        EXPECT_TRUE(Zy_Utils::getInstance()->isLoginAward()) << day1;
        runFor(0.5f);
        EXPECT_FALSE(isShown(award)) << day1 << ": the dialog closes";
    }
    // Mended, the same day is claimed.
    useBuiltBundleWith({{"Config/LoginAward.csv", "day,type,amount\n1,1,10\n" + rest}});
    const int gems = coins();
    LoginAwardLayer* award = openAward();
    ASSERT_EQ(award->getClaimableDay(), 1);
    claim(award);
    EXPECT_EQ(coins(), gems + 10);
    EXPECT_EQ(saved("k10"), 1);
    EXPECT_EQ(saved("k11"), today);
}

TEST_F(LoginAwardLayerTest, GemItemsArePicturedByTheirAmount) {
    save("k10", 0);
    save("k11", today);
    LoginAwardLayer* award = openAward();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& [day, info] : ConfigData::getInstance()->getLoginAwards()) {
        if (day > 7 || info.type != 1) {
            continue;
        }
        const std::string frame = "login_item_1_" + std::to_string(info.amount < 31 ? info.amount / 11 + 1 : 4) + ".png";
        bool pictured = false;
        for (Sprite* sprite : allOf<Sprite>(award->getPanel())) {
            pictured = pictured || sprite->isFrameDisplayed(frames->getSpriteFrameByName(frame));
        }
        EXPECT_TRUE(pictured) << day << " " << frame;
    }
}

// The line under the claim button ("come back every day"), placed on the panel's bottom edge, shows
// its words on the panel, clear of its rim.
TEST_F(LoginAwardLayerTest, TheLineUnderTheClaimStandsOnThePanelClearOfItsRim) {
    // The panel's rim and a margin inside it.
    constexpr float RIM = 8;
    save("k10", 0);
    save("k11", today);
    LoginAwardLayer* award = openAward();
    runFor(1.0f);
    Node* panel = award->getPanel();
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("login_mess.png");
    ASSERT_NE(frame, nullptr);
    Sprite* line = nullptr;
    for (Sprite* sprite : allOf<Sprite>(panel)) {
        line = line != nullptr || !sprite->isFrameDisplayed(frame) ? line : sprite;
    }
    ASSERT_NE(line, nullptr);
    fwtest::Pictures pictures;
    const Rect words = fwtest::drawnBox(line, pictures), board = fwtest::screenBox(panel);
    ASSERT_GT(words.size.width, 0);
    EXPECT_GE(words.getMinY() - board.getMinY(), RIM) << "the words " << fwtest::describe(words) << " on the panel "
                                                      << fwtest::describe(board);
    EXPECT_GE(words.getMinX() - board.getMinX(), RIM);
    EXPECT_GE(board.getMaxX() - words.getMaxX(), RIM);
}

// Under each day's card its reward's label, and the amount right of it: every label stands on one line
// no larger than the words of the gems, king items and keys, and reaches no further past the left edge
// of its card than they do (the pair shifts left by the amount's digits), in both weeks.
TEST_F(LoginAwardLayerTest, EachDaysLabelIsOneLineSizedToItsCardLikeTheWordsBesideIt) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const int lastDay : {0, 10}) {
        SCOPED_TRACE(lastDay == 0 ? "the first week" : "the week that repeats");
        save("k10", lastDay);
        save("k11", today);
        LoginAwardLayer* award = openAward();
        runFor(1.0f);
        fwtest::Pictures pictures;
        std::vector<Rect> cards;
        SpriteFrame* card = frames->getSpriteFrameByName("login_item_bg.png");
        ASSERT_NE(card, nullptr);
        for (Sprite* sprite : allOf<Sprite>(award->getPanel())) {
            if (sprite->isFrameDisplayed(card)) {
                cards.push_back(fwtest::screenBox(sprite));
            }
        }
        ASSERT_EQ(cards.size(), 7u);
        // Each label with how far it reaches past the left edge of its card: the card whose width holds
        // the label's right end, where its amount begins.
        struct Label {
            int type;
            Rect words;
            float past;
        };
        std::vector<Label> labels;
        for (int type : {1, 2, 3, 5}) {
            SpriteFrame* frame = frames->getSpriteFrameByName("login_item_mess" + std::to_string(type) + ".png");
            ASSERT_NE(frame, nullptr) << type;
            for (Sprite* sprite : allOf<Sprite>(award->getPanel())) {
                if (!sprite->isFrameDisplayed(frame)) {
                    continue;
                }
                const Rect words = fwtest::drawnBox(sprite, pictures);
                const float end = fwtest::screenBox(sprite).getMaxX();
                const auto under = std::find_if(cards.begin(), cards.end(), [end](const Rect& c) {
                    return end > c.getMinX() && end < c.getMaxX();
                });
                ASSERT_NE(under, cards.end()) << "the label of type " << type << " ends under no card";
                labels.push_back({type, words, under->getMinX() - words.getMinX()});
            }
        }
        // The words of the gems, king items and keys: one line each, sized to their cards.
        Size words;
        float wordsPast = 0;
        for (const Label& label : labels) {
            if (label.type != 5) {
                words.width = std::max(words.width, label.words.size.width);
                words.height = std::max(words.height, label.words.size.height);
                wordsPast = std::max(wordsPast, label.past);
            }
        }
        ASSERT_GT(words.height, 0);
        for (const Label& label : labels) {
            SCOPED_TRACE("the label of type " + std::to_string(label.type) + " " + fwtest::describe(label.words));
            EXPECT_LE(label.words.size.height, words.height + 1) << "more than one line";
            EXPECT_LE(label.words.size.width, words.width + 1) << "wider than the words beside it";
            EXPECT_LE(label.past, wordsPast + 0.5f) << "further past the left edge of its card";
        }
        award->removeFromParent();
        runFrames(1);
    }
}

// Each day's item stands on its card and its reward's words (the label and amount, or the hero's name)
// wholly under it, each clear of the card's bottom edge, in both weeks: the edge ran through the words.
TEST_F(LoginAwardLayerTest, EachDaysItemStandsOnItsCardAndItsWordsUnderIt) {
    // The least room between the card's bottom edge and the words under it or the item over it.
    constexpr float GAP = 4;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const int lastDay : {0, 10}) {
        SCOPED_TRACE(lastDay == 0 ? "the first week" : "the week that repeats");
        save("k10", lastDay);
        save("k11", today - 1);
        LoginAwardLayer* award = openAward();
        runFor(1.0f);
        fwtest::Pictures pictures;
        SpriteFrame* card = frames->getSpriteFrameByName("login_item_bg.png");
        SpriteFrame* done = frames->getSpriteFrameByName("gameover_done.png");
        SpriteFrame* spark = frames->getSpriteFrameByName("login_spark_bg.png");
        ASSERT_TRUE(card != nullptr && done != nullptr && spark != nullptr);
        std::vector<Rect> cards;
        for (Sprite* sprite : allOf<Sprite>(award->getPanel())) {
            if (sprite->isFrameDisplayed(card)) {
                cards.push_back(fwtest::drawnBox(sprite, pictures));
            }
        }
        ASSERT_EQ(cards.size(), 7u);
        int days = 0;
        for (Node* holder : award->getPanel()->getChildren()) {
            // A day's holder is a plain node (the panel's other children are pictures, buttons and the hand).
            const Node& node = *holder;
            if (typeid(node) != typeid(Node)) {
                continue;
            }
            // The day's card: the one whose middle is nearest the day's middle.
            const Vec2 middle = holder->convertToWorldSpace(Vec2::ZERO);
            const Rect under = *std::min_element(cards.begin(), cards.end(), [&middle](const Rect& a, const Rect& b) {
                return Vec2(a.getMidX(), a.getMidY()).distance(middle) <
                       Vec2(b.getMidX(), b.getMidY()).distance(middle);
            });
            int words = 0;
            for (Node* child : holder->getChildren()) {
                auto* sprite = dynamic_cast<Sprite*>(child);
                Rect box;
                if (auto* item = dynamic_cast<ZyButton*>(child)) {
                    const Rect drawn = fwtest::drawnBox(item, pictures);
                    EXPECT_GE(drawn.getMinY(), under.getMinY() + GAP)
                        << "the item " << fwtest::describe(drawn) << " on the card " << fwtest::describe(under);
                    continue;
                }
                if (auto* count = dynamic_cast<Label*>(child)) {
                    box = fwtest::drawnCharMapBox(count, 17, 27, '/', pictures);
                } else if (sprite != nullptr && !sprite->isFrameDisplayed(done) && !sprite->isFrameDisplayed(spark)) {
                    box = fwtest::drawnBox(sprite, pictures);
                } else {
                    continue;
                }
                ASSERT_GT(box.size.height, 0);
                EXPECT_LE(box.getMaxY(), under.getMinY() - GAP)
                    << "words " << fwtest::describe(box) << " under the card " << fwtest::describe(under);
                ++words;
            }
            EXPECT_GE(words, 1);
            ++days;
        }
        EXPECT_EQ(days, 7);
        award->removeFromParent();
        runFrames(1);
    }
}

} // namespace
